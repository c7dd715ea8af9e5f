// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken answers, built from the book table and what the labels show.
#include "spokenanswers.h"

#include "booktable.h"

namespace {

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
        return "Wrong, score " + std::string(shownScore) + ".";
    std::string answer = std::string(BookTable::fullName(stepBefore)) + ", slot " + std::to_string(stepBefore)
        + ". Score " + std::string(shownScore) + ".";
    if (!BookTable::isStep(stepAfter))
        answer += " Board complete.";
    return answer;
}

std::string SpokenAnswers::hintPress(int step, std::string_view shownHint)
{
    if (!BookTable::isStep(step))
        return "No hint: the board is complete.";
    return "Hint: " + std::string(trimmed(shownHint)) + ".";
}

std::string SpokenAnswers::resetPress(std::string_view shownScore)
{
    return "New game. Score " + std::string(shownScore) + ".";
}

std::string SpokenAnswers::scoreAsked(int step, std::string_view shownScore)
{
    return "Score " + std::string(shownScore) + ". " + std::to_string(step - 1) + " of "
        + std::to_string(BookTable::StepCount) + " placed.";
}

std::string SpokenAnswers::buttonDescription(int button, std::string_view shownText, bool placed)
{
    std::string description
        = std::string(BookTable::fullNameOf(shownText)) + ", slot " + std::to_string(button);
    if (placed)
        description += ", placed";
    return description;
}
