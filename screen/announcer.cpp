// SPDX-License-Identifier: GPL-3.0-or-later
// When a screen reader hears the spoken answers, and how they reach it through Qt.
#include "announcer.h"

#include "announcementbar.h"
#include "booktable.h"
#include "puzzle.h"
#include "sentence.h"
#include "spokenanswers.h"

#include <QAccessible>
#include <QLabel>
#include <QWidget>

namespace {

// The rules' words are UTF-8, as every language's books and sentences need.
QString fromRules(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toRules(const QString &text)
{
    return text.toStdString();
}

} // namespace

Announcer::Announcer(const Puzzle &puzzle, const QLabel *hint, const QLabel *score, QWidget *speaker)
    : QObject(speaker), rules(puzzle), hintLabel(hint), scoreLabel(score), window(speaker)
{
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(AnswerWait::HoldTime);
    connect(&holdTimer, &QTimer::timeout, this, [this] {
        const QString held = fromRules(wait.release());
        if (!held.isEmpty())
            speak(held);
    });
}

void Announcer::boardPressed(int button, int stepBefore, int redescribed)
{
    // Nothing is built while no screen reader listens: a press costs what it did before.
    if (!listening() || rules.language().isInert(button))
        return;
    say(SpokenAnswers::boardPress(rules.language(), button, stepBefore, rules.step(), toRules(shownScore())),
        redescribed);
}

void Announcer::hintPressed()
{
    if (!listening())
        return;
    say(SpokenAnswers::hintPress(rules.language(), rules.step(), toRules(hintLabel->text())), 0);
}

void Announcer::resetPressed(int redescribed)
{
    if (!listening())
        return;
    say(SpokenAnswers::resetPress(rules.language(), toRules(shownScore())), redescribed);
}

void Announcer::scoreAsked()
{
    if (!listening())
        return;
    say(SpokenAnswers::scoreAsked(rules.language(), rules.step(), toRules(shownScore())), 0);
}

void Announcer::boardZoomed(int times, bool mostThatFits)
{
    if (!listening())
        return;
    const Word words[2][2]
        = { { Word::OwnSize, Word::OwnSizeMost }, { Word::TimesSize, Word::TimesSizeMost } };
    const std::string shownTimes = std::to_string(times);
    say(Sentence::fill(rules.language().word(words[times == 1 ? 0 : 1][mostThatFits ? 1 : 0]),
            { { "times", shownTimes } }),
        0);
}

QString Announcer::shownScore() const
{
    // What the label shows: a hint's cost appears only with the next score.
    return scoreLabel->text();
}

void Announcer::say(const std::string &answer, int redescribed)
{
    const QString message = fromRules(wait.answer(answer, redescribed));
    if (wait.holds())
        holdTimer.start();
    else
        holdTimer.stop();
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
