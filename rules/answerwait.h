// SPDX-License-Identifier: GPL-3.0-or-later
// When a spoken answer waits, on every screen alike: a press that rewrites much of the board
// (a reset after a long game) floods a screen reader with changed buttons, and Orca drops a
// message that comes while it works through them.
#pragma once

#include <chrono>
#include <string>

class AnswerWait {
public:
    // A correct move changes two buttons' descriptions; more than that is a flood.
    static constexpr int QuietRedescriptions = 2;
    // How long an answer after a flood waits for the screen reader to take in the new board.
    static constexpr std::chrono::milliseconds HoldTime { 600 };

    // The answer to a press that changed `redescribed` buttons' descriptions: what to say now,
    // which is empty where it is held. An answer still held leads it, joined into one message,
    // so that the presses are heard in order and none is lost to the next.
    std::string answer(const std::string &answer, int redescribed);
    // The held answer, once its time is up: what to say, and nothing is held any more.
    std::string release();
    // True while an answer waits; the screen's timer is then running for HoldTime.
    bool holds() const { return !held.empty(); }

private:
    std::string held;
};
