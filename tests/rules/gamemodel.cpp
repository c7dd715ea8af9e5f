// SPDX-License-Identifier: GPL-3.0-or-later
// The second, independent statement of the rules.
#include "gamemodel.h"

#include "booklists.h"

#include <algorithm>
#include <cctype>
#include <utility>

using BookLists::CanonicalOrder;

GameModel::GameModel() : texts(BookLists::startingBoard()), filled(67, false) { }

void GameModel::boardPress(int button)
{
    if (BookLists::InertButtons.count(button))
        return;
    // The due book is wherever it shows; only the press on it moves it.
    if (step <= 66
        && texts[static_cast<std::size_t>(button)] == CanonicalOrder[static_cast<std::size_t>(step - 1)]) {
        std::swap(texts[static_cast<std::size_t>(step)], texts[static_cast<std::size_t>(button)]);
        filled[static_cast<std::size_t>(step)] = true;
        ++step;
        addToScore(15);
        hintLabel = "   ";
    }
    addToScore(-5);
    scoreLabel = std::to_string(score);
}

void GameModel::hintPress()
{
    if (step <= 66) {
        // Every abbreviation begins with its book's initial, after the number of a numbered book.
        const std::string &book = CanonicalOrder[static_cast<std::size_t>(step - 1)];
        hintLabel = std::isdigit(static_cast<unsigned char>(book[0])) ? std::string { book[0], ' ', book[1] }
                                                                      : std::string(1, book[0]);
    }
    addToScore(-1);
}

void GameModel::resetPress()
{
    texts = BookLists::startingBoard();
    filled.assign(67, false);
    step = 1;
    score = 0;
    hintLabel = "   ";
    scoreLabel = "0";
}

int GameModel::dueButton() const
{
    if (step > 66)
        return 0;
    const auto found
        = std::find(texts.begin() + 1, texts.end(), CanonicalOrder[static_cast<std::size_t>(step - 1)]);
    return static_cast<int>(found - texts.begin());
}

void GameModel::addToScore(int amount)
{
    score = std::clamp(score + amount, -32768, 32767);
}
