// SPDX-License-Identifier: GPL-3.0-or-later
// The second, independent statement of the rules.
#include "gamemodel.h"

#include "booklists.h"

#include <algorithm>
#include <cctype>
#include <utility>

GameModel::GameModel()
    : texts(BookLists::startingBoard()), filled(67, false), inert(BookLists::InertButtons),
      canonical(BookLists::CanonicalOrder), startingTexts(texts)
{
}

GameModel::GameModel(const Edition &edition)
    : filled(67, false), canonical(edition.abbreviations), names(edition.names)
{
    startingTexts.assign(1, std::string());
    startingTexts.insert(startingTexts.end(), edition.start.begin(), edition.start.end());
    texts = startingTexts;
    // The buttons a game ever fetches a book from, playing every step by text; the rest are inert.
    std::vector<std::string> board = startingTexts;
    std::set<int> sources;
    for (std::size_t slot = 1; slot <= canonical.size() && board.size() == 67; ++slot) {
        const auto found
            = std::find(board.begin() + static_cast<std::ptrdiff_t>(slot), board.end(), canonical[slot - 1]);
        if (found == board.end())
            break;
        sources.insert(static_cast<int>(found - board.begin()));
        std::swap(board[slot], *found);
    }
    for (int button = 1; button <= 66; ++button) {
        if (!sources.count(button))
            inert.insert(button);
    }
}

void GameModel::boardPress(int button)
{
    if (inert.count(button))
        return;
    // The due book is wherever it shows; only the press on it moves it.
    if (step <= 66
        && texts[static_cast<std::size_t>(button)] == canonical[static_cast<std::size_t>(step - 1)]) {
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
    if (step <= 66)
        hintLabel = hintFor(step);
    addToScore(-1);
}

std::string GameModel::hintFor(int due) const
{
    if (names.empty()) {
        // Every English abbreviation begins with its book's initial, after the number of a
        // numbered book.
        const std::string &book = canonical[static_cast<std::size_t>(due - 1)];
        return std::isdigit(static_cast<unsigned char>(book[0])) ? std::string { book[0], ' ', book[1] }
                                                                 : std::string(1, book[0]);
    }
    // Elsewhere the name's: its number as written ("1", "1."), a space, then its first character,
    // a letter, a Hangul syllable or a Han character, whole (every byte of its UTF-8).
    const std::string &name = names[static_cast<std::size_t>(due - 1)];
    std::size_t at = 0;
    std::string hint;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])))
        ++at;
    if (at > 0) {
        if (at < name.size() && name[at] == '.')
            ++at;
        hint = name.substr(0, at) + ' ';
        while (at < name.size() && name[at] == ' ')
            ++at;
    }
    std::size_t end = at + 1;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        ++end;
    return hint + name.substr(at, end - at);
}

void GameModel::resetPress()
{
    texts = startingTexts;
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
        = std::find(texts.begin() + 1, texts.end(), canonical[static_cast<std::size_t>(step - 1)]);
    return static_cast<int>(found - texts.begin());
}

void GameModel::addToScore(int amount)
{
    score = std::clamp(score + amount, -32768, 32767);
}
