// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle's data written out a second time, by hand, for the tests to check the game against.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

namespace BookLists {

// The books in canonical order: the text slot N shows when the board is complete.
extern const std::vector<std::string> CanonicalOrder;

// The board as the player first sees it, row by row from the top, six texts to a row.
extern const std::array<const char *, 11> StartingRows;

// The buttons whose press can never complete a step.
extern const std::set<int> InertButtons;

// The starting board by button number; index 0 is unused.
std::vector<std::string> startingBoard();

} // namespace BookLists
