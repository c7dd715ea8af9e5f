// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle's state and rules: start, board presses, hint and reset.
#pragma once

#include "boardscreen.h"
#include "booklanguage.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int MoveReward = 15;
inline constexpr int PressCost = 5;
inline constexpr int HintCost = 1;
// Written to the hint label once a hint has served its move.
inline constexpr std::string_view ClearedHint = "   ";

class Puzzle {
public:
    // The screen must outlive the puzzle; the board is read back from it, never copied. The game is
    // played with `language`'s books: its starting board, its steps' sources and its hints.
    explicit Puzzle(BoardScreen &screen, const BookLanguage &language = BookLanguage::english());

    void start();
    // Takes up a game that the screen already shows as it stood when it was put away, at `step`
    // with `score` and the swap text of its last move. Values outside their range are refused:
    // false, and nothing changes.
    bool resume(int step, int score, std::string_view swapText);
    void boardPress(int button);
    void hintPress();
    void resetPress();

    int step() const { return Step; }
    int score() const { return Score; }
    std::string_view swapText() const { return SwapText; }
    const BookLanguage &language() const { return books; }

private:
    // The score holds 16 bits and stops at its limits rather than wrapping.
    void addToScore(int amount);
    void showScore();

    BoardScreen &screen;
    const BookLanguage &books;
    std::int16_t Step = 1;
    std::int16_t Score = 0;
    std::string SwapText;
};
