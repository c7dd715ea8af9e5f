// SPDX-License-Identifier: GPL-3.0-or-later
// Reaches the page's elements by the desktop controls' names: AFButton1 to AFButton66 and the
// labels AFLabel1 and AFLabel3.
#include "domboard.h"

#include "booktable.h"
#include "spokenanswers.h"

#include <array>
#include <utility>

// The page's side, in domboard.js, which the link puts into the glue.
extern "C" {
int domReadText(const char *id, char *out, int capacity);
void domWriteLabel(const char *id, const char *text, int length);
void domWriteCaption(const char *id, const char *text, int length);
void domWriteFill(const char *id, int red, int green, int blue, bool placed);
bool domIsFilled(const char *id, int red, int green, int blue);
bool domDescribe(const char *id, const char *text, int length);
void domAnnounce(const char *text, int length);
void domHoldAnswer(int milliseconds);
}

namespace {

std::string buttonId(int button)
{
    return "AFButton" + std::to_string(button);
}

const char *labelId(BoardLabel label)
{
    return label == BoardLabel::AFLabel1 ? "AFLabel1" : "AFLabel3";
}

std::string readText(const char *id)
{
    // Captions are a few characters; a longer one is cut, never overrun.
    std::array<char, 64> text {};
    domReadText(id, text.data(), static_cast<int>(text.size()));
    return text.data();
}

} // namespace

std::string DomBoard::boardText(int button) const
{
    return BookTable::isBoardButton(button) ? readText(buttonId(button).c_str()) : std::string();
}

void DomBoard::setBoardText(int button, std::string_view text)
{
    if (!BookTable::isBoardButton(button))
        return;
    // Every abbreviation fits its button: no caption is measured, which would cost a layout for
    // each of a reset's 66 writes.
    domWriteCaption(buttonId(button).c_str(), text.data(), static_cast<int>(text.size()));
    describeBoardButton(button);
}

void DomBoard::setBoardFillColor(int button, Color color)
{
    if (!BookTable::isBoardButton(button))
        return;
    const Rgb drawn = drawnFill(color);
    domWriteFill(buttonId(button).c_str(), drawn.red, drawn.green, drawn.blue, color == FilledColor);
    describeBoardButton(button);
}

void DomBoard::setLabelText(BoardLabel label, std::string_view text)
{
    // A score of -1000 and below is wider than its label.
    domWriteLabel(labelId(label), text.data(), static_cast<int>(text.size()));
}

std::string DomBoard::labelText(BoardLabel label) const
{
    return readText(labelId(label));
}

bool DomBoard::isPlaced(int button) const
{
    const Rgb filled = drawnFill(FilledColor);
    return domIsFilled(buttonId(button).c_str(), filled.red, filled.green, filled.blue);
}

void DomBoard::describeBoardButton(int button)
{
    const std::string id = buttonId(button);
    const std::string description
        = SpokenAnswers::buttonDescription(books, button, readText(id.c_str()), isPlaced(button));
    if (domDescribe(id.c_str(), description.data(), static_cast<int>(description.size())))
        redescribed[static_cast<std::size_t>(button - 1)] = true;
}

void DomBoard::announce(const std::string &answer)
{
    int changed = 0;
    for (bool &button : redescribed)
        changed += std::exchange(button, false) ? 1 : 0;
    const std::string message = wait.answer(answer, changed);
    if (wait.holds())
        domHoldAnswer(static_cast<int>(AnswerWait::HoldTime.count()));
    if (!message.empty())
        domAnnounce(message.data(), static_cast<int>(message.size()));
}

void DomBoard::answerDue()
{
    const std::string held = wait.release();
    if (!held.empty())
        domAnnounce(held.data(), static_cast<int>(held.size()));
}
