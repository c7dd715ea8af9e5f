// SPDX-License-Identifier: GPL-3.0-or-later
// The game's rules written a second time, by text rather than by button number, with no use of
// the rules library: the reference the random play test holds the real window to.
#pragma once

#include <string>
#include <vector>

class GameModel {
public:
    // The board as the window first shows it.
    GameModel();

    void boardPress(int button);
    void hintPress();
    void resetPress();

    // The button that shows the book due now, or 0 once the board is complete.
    int dueButton() const;

    std::vector<std::string> texts; // by button number; index 0 unused
    std::vector<bool> filled; // likewise
    int step = 1;
    int score = 0;
    std::string hintLabel = "?";
    std::string scoreLabel = "0";

private:
    void addToScore(int amount);
};
