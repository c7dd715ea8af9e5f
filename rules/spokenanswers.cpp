// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken answers, built from the language's book table and words and what the labels show:
// whole sentences with named places, so that a translation may put them in its own order.
#include "spokenanswers.h"

#include "booklanguage.h"
#include "sentence.h"

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string SpokenAnswers::boardPress(
    const BookLanguage &language, int button, int stepBefore, int stepAfter, std::string_view shownScore)
{
    if (!BookTable::isBoardButton(button) || language.isInert(button))
        return {};
    if (stepAfter == stepBefore)
        return Sentence::fill(language.word(Word::WrongPress), { { "score", shownScore } });
    const std::string slot = std::to_string(stepBefore);
    return Sentence::fill(language.word(BookTable::isStep(stepAfter) ? Word::MovePress : Word::LastMovePress),
        { { "book", language.fullName(stepBefore) }, { "slot", slot }, { "score", shownScore } });
}

std::string SpokenAnswers::hintPress(const BookLanguage &language, int step, std::string_view shownHint)
{
    if (!BookTable::isStep(step))
        return std::string(language.word(Word::NoHint));
    return Sentence::fill(language.word(Word::HintShown), { { "hint", trimmed(shownHint) } });
}

std::string SpokenAnswers::resetPress(const BookLanguage &language, std::string_view shownScore)
{
    return Sentence::fill(language.word(Word::NewGame), { { "score", shownScore } });
}

std::string SpokenAnswers::scoreAsked(const BookLanguage &language, int step, std::string_view shownScore)
{
    const std::string placed = std::to_string(step - 1);
    const std::string books = std::to_string(BookTable::StepCount);
    return Sentence::fill(language.word(Word::ScoreAndPlaced),
        { { "score", shownScore }, { "placed", placed }, { "books", books } });
}

std::string SpokenAnswers::buttonDescription(
    const BookLanguage &language, int button, std::string_view shownText, bool placed)
{
    const std::string slot = std::to_string(button);
    return Sentence::fill(language.word(placed ? Word::PlacedButton : Word::OpenButton),
        { { "book", language.fullNameOf(shownText) }, { "slot", slot } });
}
