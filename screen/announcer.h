// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says after each press, and when: only while one is listening.
#pragma once

#include "answerwait.h"

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QTimer>

class AnnouncementBar;
class Puzzle;
class QLabel;
class QWidget;

class Announcer : public QObject {
    Q_OBJECT

public:
    // Reads what a press did from `rules` and the two labels, and speaks through `window`'s
    // accessible tree. The labels and the window must outlive the announcer.
    Announcer(const Puzzle &rules, const QLabel *hintLabel, const QLabel *scoreLabel, QWidget *window);

    // Called right after the rules have handled a press of board button `button`, made at step
    // `stepBefore`, which changed `redescribed` board buttons' descriptions.
    void boardPressed(int button, int stepBefore, int redescribed);
    // Called right after the rules have handled a press of Hint.
    void hintPressed();
    // Called right after the rules have reset the board, which changed `redescribed` board
    // buttons' descriptions.
    void resetPressed(int redescribed);
    // The score and how far the board has come, asked for by the player.
    void scoreAsked();
    // Called right after the board has been zoomed to `times` its size; `mostThatFits` when the
    // player asked for more than the screen holds.
    void boardZoomed(int times, bool mostThatFits);

    // True while an answer waits, as AnswerWait decides.
    bool holdsNotice() const { return wait.holds(); }

    // What tells whether a screen reader listens: the platform, unless a test stands in for it.
    using ListeningCheck = bool (*)();
    void setListeningCheck(ListeningCheck check) { listening = check; }

signals:
    // Each message as it goes to the screen reader.
    void announced(const QString &message);

private:
    // Speaks `answer` to a press that changed `redescribed` descriptions, or holds it, as
    // AnswerWait decides.
    void say(const std::string &answer, int redescribed);
    void speak(const QString &message);
    QString shownScore() const;

    const Puzzle &rules;
    const QLabel *hintLabel;
    const QLabel *scoreLabel;
    QWidget *window;
    ListeningCheck listening = &QAccessible::isActive;
    AnswerWait wait;
    QTimer holdTimer;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    AnnouncementBar *bar = nullptr;
#endif
};
