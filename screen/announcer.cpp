// SPDX-License-Identifier: GPL-3.0-or-later
// The phrases a player hears: the most important word first, the score last.
#include "announcer.h"

#include "announcementbar.h"
#include "booktable.h"
#include "puzzle.h"

#include <QAccessible>
#include <QLabel>
#include <QWidget>

#include <utility>

namespace {

QString fromAscii(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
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
    const int step = rules.step();
    if (step == stepBefore) {
        say(tr("Wrong, score %1.").arg(shownScore()));
        return;
    }
    const QString placed = fromAscii(BookTable::fullName(stepBefore));
    say(BookTable::isStep(step)
            ? tr("%1, slot %2. Score %3.").arg(placed).arg(stepBefore).arg(shownScore())
            : tr("%1, slot %2. Score %3. Board complete.").arg(placed).arg(stepBefore).arg(shownScore()));
}

void Announcer::hintPressed()
{
    if (!listening())
        return;
    say(BookTable::isStep(rules.step()) ? tr("Hint: %1.").arg(hintLabel->text().trimmed())
                                        : tr("No hint: the board is complete."));
}

void Announcer::resetPressed()
{
    if (!listening())
        return;
    // A reset after a long game renames and redescribes most of the board at once, and Orca 43
    // drops whatever is not about the focused button until it has worked through that flood: the
    // notice waits a moment, unless another press comes first.
    say(QString());
    heldBack = tr("New game. Score %1.").arg(shownScore());
    holdTimer.start();
}

void Announcer::scoreAsked()
{
    if (!listening())
        return;
    say(tr("Score %1. %2 of %3 placed.").arg(shownScore()).arg(rules.step() - 1).arg(BookTable::StepCount));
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
