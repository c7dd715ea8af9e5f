// SPDX-License-Identifier: GPL-3.0-or-later
// The rules, each a straight run of screen operations as the game defines them.
#include "puzzle.h"

#include "booktable.h"

#include <algorithm>
#include <limits>

Puzzle::Puzzle(BoardScreen &boardScreen, const BookLanguage &language) : screen(boardScreen), books(language)
{
}

void Puzzle::start()
{
    // The screen already shows the starting board; nothing is written.
    Step = 1;
    Score = 0;
}

bool Puzzle::resume(int step, int score, std::string_view swapText)
{
    if (step < 1 || step > BookTable::CompleteStep || score < std::numeric_limits<std::int16_t>::min()
        || score > std::numeric_limits<std::int16_t>::max())
        return false;
    // The screen already shows the board; nothing is written.
    Step = static_cast<std::int16_t>(step);
    Score = static_cast<std::int16_t>(score);
    SwapText = swapText;
    return true;
}

void Puzzle::boardPress(int button)
{
    if (!BookTable::isBoardButton(button) || books.isInert(button))
        return;

    if (BookTable::isStep(Step) && button == books.sourceButton(Step)) {
        const int slot = Step;
        SwapText = screen.boardText(slot);
        screen.setBoardText(slot, screen.boardText(button));
        screen.setBoardText(button, SwapText);
        Step = static_cast<std::int16_t>(slot + 1);
        addToScore(MoveReward);
        screen.setBoardFillColor(slot, FilledColor);
        screen.setLabelText(BoardLabel::AFLabel1, ClearedHint);
    }
    addToScore(-PressCost);
    showScore();
}

void Puzzle::hintPress()
{
    if (BookTable::isStep(Step))
        screen.setLabelText(BoardLabel::AFLabel1, books.hintText(Step));
    // The cost shows with the next write of the score label.
    addToScore(-HintCost);
}

void Puzzle::resetPress()
{
    for (int button = 1; button <= BookTable::ButtonCount; ++button)
        screen.setBoardText(button, books.startingAbbreviation(button));
    for (int button = 1; button <= BookTable::ButtonCount; ++button)
        screen.setBoardFillColor(button, OpenColor);
    Step = 1;
    Score = 0;
    screen.setLabelText(BoardLabel::AFLabel1, ClearedHint);
    showScore();
}

void Puzzle::addToScore(int amount)
{
    constexpr int lowest = std::numeric_limits<std::int16_t>::min();
    constexpr int highest = std::numeric_limits<std::int16_t>::max();
    Score = static_cast<std::int16_t>(std::clamp(Score + amount, lowest, highest));
}

void Puzzle::showScore()
{
    screen.setLabelText(BoardLabel::AFLabel3, std::to_string(Score));
}
