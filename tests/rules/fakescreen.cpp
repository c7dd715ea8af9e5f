// SPDX-License-Identifier: GPL-3.0-or-later
// A screen with no window, for testing the rules.
#include "fakescreen.h"

#include "booktable.h"
#include "puzzle.h"

#include <cstdio>
#include <stdexcept>

namespace {

std::size_t checkedIndex(int button)
{
    // A rule that strays off the board is a fault the tests must see, not a silent no-op.
    if (!BookTable::isBoardButton(button))
        throw std::out_of_range("board button " + std::to_string(button) + " does not exist");
    return static_cast<std::size_t>(button);
}

std::string hex(Color color)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color));
    return text;
}

} // namespace

FakeScreen::FakeScreen()
{
    for (int button = 1; button <= BookTable::ButtonCount; ++button) {
        texts[checkedIndex(button)] = std::string(BookTable::startingAbbreviation(button));
        colors[checkedIndex(button)] = OpenColor;
    }
}

std::string FakeScreen::boardText(int button) const
{
    const std::size_t index = checkedIndex(button);
    operations.push_back("text " + std::to_string(button));
    return texts[index];
}

void FakeScreen::setBoardText(int button, std::string_view text)
{
    texts[checkedIndex(button)] = std::string(text);
    operations.push_back("setText " + std::to_string(button) + " " + std::string(text));
}

void FakeScreen::setBoardFillColor(int button, Color color)
{
    colors[checkedIndex(button)] = color;
    operations.push_back("setColor " + std::to_string(button) + " " + hex(color));
}

void FakeScreen::setLabelText(BoardLabel label, std::string_view text)
{
    const bool isHint = label == BoardLabel::AFLabel1;
    (isHint ? hint : score) = std::string(text);
    operations.push_back(std::string("setLabel ") + (isHint ? "AFLabel1 " : "AFLabel3 ") + std::string(text));
}

Color FakeScreen::fillColor(int button) const
{
    return colors[checkedIndex(button)];
}

FakeScreen::Snapshot FakeScreen::snapshot() const
{
    return { .texts = texts, .colors = colors, .hint = hint, .score = score };
}
