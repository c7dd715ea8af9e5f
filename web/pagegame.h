// SPDX-License-Identifier: GPL-3.0-or-later
// The game in the page: the rules on the page's board, and after each press the spoken answer.
#pragma once

#include "domboard.h"
#include "puzzle.h"

class PageGame {
public:
    // The page shows the starting board; the rules start, and every button is described.
    PageGame();

    void boardPress(int button);
    void hintPress();
    void resetPress();
    // The score and how far the board has come, asked for by the player; the game does not change.
    void scoreAsked();

private:
    DomBoard board;
    Puzzle rules { board };
};
