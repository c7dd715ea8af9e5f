// SPDX-License-Identifier: GPL-3.0-or-later
// When a screen reader hears the spoken answers, and how they reach it through Qt.
#include "announcer.h"

#include "announcementbar.h"
#include "booktable.h"
#include "puzzle.h"
#include "spokenanswers.h"

#include <QAccessible>
#include <QLabel>
#include <QWidget>

#include <utility>

namespace {

QString fromAscii(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toAscii(const QString &text)
{
    return text.toLatin1().toStdString();
}

} // namespace

Announcer::Announcer(const Puzzle &puzzle, const QLabel *hint, const QLabel *score, QWidget *speaker)
    : QObject(speaker), rules(puzzle), hintLabel(hint), scoreLabel(score), window(speaker)
{
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(ResetNoticeDelay);
    connect(&holdTimer, &QTimer::timeout, this, [this] { say(QString()); });
}

void Announcer::boardPressed(int button, int stepBefore)
{
    // Nothing is built while no screen reader listens: a press costs what it did before.
    if (!listening() || BookTable::isInert(button))
        return;
    say(fromAscii(SpokenAnswers::boardPress(button, stepBefore, rules.step(), toAscii(shownScore()))));
}

void Announcer::hintPressed()
{
    if (!listening())
        return;
    say(fromAscii(SpokenAnswers::hintPress(rules.step(), toAscii(hintLabel->text()))));
}

void Announcer::resetPressed()
{
    if (!listening())
        return;
    // A reset after a long game renames and redescribes most of the board at once, and Orca 43
    // drops whatever is not about the focused button until it has worked through that flood: the
    // notice waits a moment, unless another press comes first.
    say(QString());
    heldBack = fromAscii(SpokenAnswers::resetPress(toAscii(shownScore())));
    holdTimer.start();
}

void Announcer::scoreAsked()
{
    if (!listening())
        return;
    say(fromAscii(SpokenAnswers::scoreAsked(rules.step(), toAscii(shownScore()))));
}

void Announcer::boardZoomed(int times, bool mostThatFits)
{
    if (!listening())
        return;
    QString message = times == 1 ? tr("Board at its own size") : tr("Board at %1 times").arg(times);
    if (mostThatFits)
        message += tr(", the most this screen holds");
    say(message);
}

QString Announcer::shownScore() const
{
    // What the label shows: a hint's cost appears only with the next score.
    return scoreLabel->text();
}

void Announcer::say(const QString &message)
{
    // What a reset held back goes first, so that the player hears the presses in order.
    holdTimer.stop();
    if (!heldBack.isEmpty())
        speak(std::exchange(heldBack, QString()));
    if (!message.isEmpty())
        speak(message);
}

void Announcer::speak(const QString &message)
{
    emit announced(message);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window, message);
    QAccessible::updateAccessibility(&event);
#else
    if (!bar)
        bar = new AnnouncementBar(window);
    bar->show(message);
#endif
}
