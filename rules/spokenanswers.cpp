// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken answers, built from the book table and what the labels show.
#include "spokenanswers.h"

#include "booktable.h"
#include "sentence.h"

namespace {

// Whole sentences, each with its places named, as a translator will see them.
constexpr std::string_view WrongPress = "Wrong, score {score}.";
constexpr std::string_view MovePress = "{book}, slot {slot}. Score {score}.";
constexpr std::string_view LastMovePress = "{book}, slot {slot}. Score {score}. Board complete.";
constexpr std::string_view HintShown = "Hint: {hint}.";
constexpr std::string_view NoHint = "No hint: the board is complete.";
constexpr std::string_view NewGame = "New game. Score {score}.";
constexpr std::string_view ScoreAndPlaced = "Score {score}. {placed} of {books} placed.";
constexpr std::string_view OpenButton = "{book}, slot {slot}";
constexpr std::string_view PlacedButton = "{book}, slot {slot}, placed";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string SpokenAnswers::boardPress(int button, int stepBefore, int stepAfter, std::string_view shownScore)
{
    if (!BookTable::isBoardButton(button) || BookTable::isInert(button))
        return {};
    if (stepAfter == stepBefore)
        return Sentence::fill(WrongPress, { { "score", shownScore } });
    const std::string slot = std::to_string(stepBefore);
    return Sentence::fill(BookTable::isStep(stepAfter) ? MovePress : LastMovePress,
        { { "book", BookTable::fullName(stepBefore) }, { "slot", slot }, { "score", shownScore } });
}

std::string SpokenAnswers::hintPress(int step, std::string_view shownHint)
{
    if (!BookTable::isStep(step))
        return std::string(NoHint);
    return Sentence::fill(HintShown, { { "hint", trimmed(shownHint) } });
}

std::string SpokenAnswers::resetPress(std::string_view shownScore)
{
    return Sentence::fill(NewGame, { { "score", shownScore } });
}

std::string SpokenAnswers::scoreAsked(int step, std::string_view shownScore)
{
    const std::string placed = std::to_string(step - 1);
    const std::string books = std::to_string(BookTable::StepCount);
    return Sentence::fill(
        ScoreAndPlaced, { { "score", shownScore }, { "placed", placed }, { "books", books } });
}

std::string SpokenAnswers::buttonDescription(int button, std::string_view shownText, bool placed)
{
    const std::string slot = std::to_string(button);
    return Sentence::fill(placed ? PlacedButton : OpenButton,
        { { "book", BookTable::fullNameOf(shownText) }, { "slot", slot } });
}
