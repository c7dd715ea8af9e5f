// SPDX-License-Identifier: GPL-3.0-or-later
// Each press runs its rule, then the page's live region gets the words the desktop would speak.
#include "pagegame.h"

#include "booktable.h"
#include "spokenanswers.h"

#include <algorithm>
#include <array>

namespace {

// The first line of a saved game; another one is of another page, or none.
constexpr std::string_view SavedHeader = "Book Order game 1";
// No label the game writes is longer.
constexpr std::size_t LongestLabel = 16;

// The text up to the next line's start, taken off `text`.
std::string_view nextLine(std::string_view &text)
{
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

// A whole number of at most five digits and a sign, as the score and the step are written.
bool readNumber(std::string_view text, int &number)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 5)
        return false;
    number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            return false;
        number = number * 10 + (digit - '0');
    }
    number = negative ? -number : number;
    return true;
}

} // namespace

PageGame::PageGame()
{
    rules.start();
}

void PageGame::describeBoard()
{
    for (int button = 1; button <= BookTable::ButtonCount; ++button)
        board.describeBoardButton(button);
}

void PageGame::boardPress(int button)
{
    const int stepBefore = rules.step();
    rules.boardPress(button);
    // A button that can never be right does nothing, and says nothing more.
    const std::string answer = SpokenAnswers::boardPress(
        rules.language(), button, stepBefore, rules.step(), board.labelText(BoardLabel::AFLabel3));
    if (!answer.empty())
        board.announce(answer);
}

void PageGame::hintPress()
{
    rules.hintPress();
    board.announce(
        SpokenAnswers::hintPress(rules.language(), rules.step(), board.labelText(BoardLabel::AFLabel1)));
}

void PageGame::resetPress()
{
    rules.resetPress();
    board.announce(SpokenAnswers::resetPress(rules.language(), board.labelText(BoardLabel::AFLabel3)));
}

void PageGame::scoreAsked()
{
    board.announce(
        SpokenAnswers::scoreAsked(rules.language(), rules.step(), board.labelText(BoardLabel::AFLabel3)));
}

void PageGame::answerDue()
{
    board.answerDue();
}

std::string PageGame::saved() const
{
    // One field a line, each written with the same append: the page's code stays small.
    std::string text(SavedHeader);
    const auto line = [&text](std::string_view field) {
        text += '\n';
        text += field;
    };
    line(std::to_string(rules.step()));
    line(std::to_string(rules.score()));
    line(rules.swapText());
    line(board.labelText(BoardLabel::AFLabel1));
    line(board.labelText(BoardLabel::AFLabel3));
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        line(board.isPlaced(button) ? "1 " : "0 ");
        text += board.boardText(button);
    }
    return text;
}

bool PageGame::resume(std::string_view saved)
{
    int step = 0;
    int score = 0;
    int shownScore = 0;
    if (nextLine(saved) != SavedHeader || !readNumber(nextLine(saved), step)
        || !readNumber(nextLine(saved), score))
        return false;
    const std::string_view swapText = nextLine(saved);
    const std::string_view hint = nextLine(saved);
    const std::string_view shown = nextLine(saved);
    if ((!swapText.empty() && rules.language().fullNameOf(swapText).empty()) || hint.size() > LongestLabel
        || !readNumber(shown, shownScore))
        return false;
    std::array<std::string_view, BookTable::ButtonCount> texts;
    std::array<bool, BookTable::ButtonCount> placed {};
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const std::string_view entry = nextLine(saved);
        if (entry.size() < 3 || (entry[0] != '0' && entry[0] != '1') || entry[1] != ' ')
            return false;
        placed[index] = entry[0] == '1';
        texts[index] = entry.substr(2);
    }
    // The board holds every book once, and nothing follows it.
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        const std::string_view book = rules.language().startingAbbreviation(button);
        if (std::count(texts.begin(), texts.end(), book) != 1)
            return false;
    }
    if (!saved.empty() || !rules.resume(step, score, swapText))
        return false;

    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        const auto index = static_cast<std::size_t>(button - 1);
        board.setBoardText(button, texts[index]);
        board.setBoardFillColor(button, placed[index] ? FilledColor : OpenColor);
    }
    board.setLabelText(BoardLabel::AFLabel1, hint);
    board.setLabelText(BoardLabel::AFLabel3, shown);
    return true;
}
