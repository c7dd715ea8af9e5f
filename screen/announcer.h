// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says after each press, and when: only while one is listening.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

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
    // `stepBefore`.
    void boardPressed(int button, int stepBefore);
    // Called right after the rules have handled a press of Hint.
    void hintPressed();
    // Called right after the rules have reset the board.
    void resetPressed();
    // The score and how far the board has come, asked for by the player.
    void scoreAsked();
    // Called right after the board has been zoomed to `times` its size; `mostThatFits` when the
    // player asked for more than the screen holds.
    void boardZoomed(int times, bool mostThatFits);

    // True while a reset's notice waits.
    bool holdsNotice() const { return !heldBack.isEmpty(); }

    // How long the notice of a reset waits for the screen reader to take in the new board.
    static constexpr std::chrono::milliseconds ResetNoticeDelay { 600 };

    // What tells whether a screen reader listens: the platform, unless a test stands in for it.
    using ListeningCheck = bool (*)();
    void setListeningCheck(ListeningCheck check) { listening = check; }

signals:
    // Each message as it goes to the screen reader.
    void announced(const QString &message);

private:
    // Speaks what a reset held back, if anything, then `message`, if not empty.
    void say(const QString &message);
    void speak(const QString &message);
    QString shownScore() const;

    const Puzzle &rules;
    const QLabel *hintLabel;
    const QLabel *scoreLabel;
    QWidget *window;
    ListeningCheck listening = &QAccessible::isActive;
    QString heldBack;
    QTimer holdTimer;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    AnnouncementBar *bar = nullptr;
#endif
};
