// SPDX-License-Identifier: GPL-3.0-or-later
// The game in the page: the rules on the page's board, and after each press the spoken answer.
#pragma once

#include "domboard.h"
#include "puzzle.h"

#include <string>
#include <string_view>

class PageGame {
public:
    // The page shows the starting board; the rules start.
    PageGame();
    // Describes every button as it shows now. The page asks for it once the rules take presses, in
    // a task of its own: the first press need not wait for 66 descriptions, and a button that a
    // press has changed since is described already.
    void describeBoard();

    void boardPress(int button);
    void hintPress();
    void resetPress();
    // The score and how far the board has come, asked for by the player; the game does not change.
    void scoreAsked();
    // The page's timer for a held answer has run out: it is said now.
    void answerDue();

    // The game as it stands, as text the page keeps for its tab: what the page's board shows and
    // the rules' own state, read from each.
    std::string saved() const;
    // Takes up the game that `saved` holds: the board and labels written to the page, the rules'
    // state given back to them. False, and nothing changes, where it holds no game of this page.
    bool resume(std::string_view saved);

private:
    // The page is built for one language: its table follows English's, the last of the build's.
    DomBoard board { BookLanguage::all().back() };
    // The rules play the board's language.
    Puzzle rules { board, board.language() };
};
