// SPDX-License-Identifier: GPL-3.0-or-later
// Reaches the page's elements by the desktop controls' names: AFButton1 to AFButton66 and the
// labels AFLabel1 and AFLabel3.
#include "domboard.h"

#include "booktable.h"
#include "puzzle.h"
#include "spokenanswers.h"

#include <emscripten/emscripten.h>

#include <array>

// The page's side, in plain JavaScript compiled into the glue: no eval, which the page's policy
// forbids.
// clang-format off
EM_JS(int, domReadText, (const char *id, char *out, int capacity), {
    return stringToUTF8(document.getElementById(UTF8ToString(id)).textContent, out, capacity);
});

EM_JS(void, domWriteLabel, (const char *id, const char *text, int length), {
    const element = document.getElementById(UTF8ToString(id));
    element.textContent = UTF8ToString(text, length);
    // A caption too wide for its control shrinks a board pixel at a time, as on the desktop.
    element.style.fontSize = "";
    const style = getComputedStyle(element);
    const room = element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const caption = document.createRange();
    caption.selectNodeContents(element);
    for (let size = 10; size > 5 && caption.getBoundingClientRect().width > room; --size)
        element.style.fontSize = "calc(var(--px) * " + (size - 1) + ")";
});

EM_JS(void, domWriteCaption, (const char *id, const char *text, int length), {
    const button = document.getElementById(UTF8ToString(id));
    const caption = UTF8ToString(text, length);
    if (button.textContent === caption)
        return;
    if (button !== document.activeElement) {
        button.textContent = caption;
        return;
    }
    // A screen reader hears a focused button's new name and its new description as two changes,
    // and some (Orca 48) speak both, naming the book twice. A new button in its place, focused,
    // is read once, as any focus move is, and looks no different.
    const fresh = document.createElement("button");
    fresh.type = "button";
    fresh.textContent = caption;
    fresh.style.backgroundColor = button.style.backgroundColor;
    fresh.toggleAttribute("data-placed", button.hasAttribute("data-placed"));
    const about = button.getAttribute("aria-describedby");
    if (about) {
        button.removeAttribute("aria-describedby");
        fresh.setAttribute("aria-describedby", about);
    }
    const markShown = button.matches(":focus-visible");
    fresh.id = button.id;
    button.removeAttribute("id");
    // The old button leaves the board at once but the page only later: gone in the same update as
    // the focus move, a screen reader (Orca 48) may take its going first, follow the focus to the
    // new button silently and then say nothing of it.
    button.tabIndex = -1;
    button.style.position = "absolute";
    button.style.left = "-10000px";
    button.style.pointerEvents = "none";
    button.before(fresh);
    fresh.focus({ preventScroll: true, focusVisible: markShown });
    setTimeout(() => button.remove(), 500);
});

EM_JS(void, domWriteFill, (const char *id, int red, int green, int blue, bool placed), {
    const button = document.getElementById(UTF8ToString(id));
    button.style.backgroundColor = "rgb(" + red + ", " + green + ", " + blue + ")";
    // A contrast theme puts its own colours in place of the fill; the style sheet shows a placed
    // slot in the theme's colours by this mark.
    button.toggleAttribute("data-placed", placed);
});

EM_JS(bool, domIsFilled, (const char *id, int red, int green, int blue), {
    return document.getElementById(UTF8ToString(id)).style.backgroundColor
        === "rgb(" + red + ", " + green + ", " + blue + ")";
});

EM_JS(void, domDescribe, (const char *id, const char *text, int length), {
    const button = document.getElementById(UTF8ToString(id));
    const aboutId = button.id + "-about";
    let about = document.getElementById(aboutId);
    const first = !about;
    if (first) {
        about = document.createElement("span");
        about.id = aboutId;
        document.getElementById("Descriptions").appendChild(about);
        button.setAttribute("aria-describedby", aboutId);
    }
    const description = UTF8ToString(text, length);
    // Each change is an event a screen reader must weigh; a reset rewrites every button, mostly
    // with what it already says.
    if (about.textContent !== description) {
        about.textContent = description;
        if (!first) {
            Module.redescribed = Module.redescribed || new Set();
            Module.redescribed.add(button.id);
        }
    }
});

EM_JS(void, domAnnounce, (const char *text, int length), {
    const region = document.getElementById("Answer");
    const say = (answer) => {
        // A screen reader drops a live text equal to the last one: a repeat gets a trailing
        // no-break space, every other time, which it does not speak.
        if (region.textContent === answer)
            answer += String.fromCharCode(160);
        region.textContent = answer;
    };
    let answer = UTF8ToString(text, length);
    // An answer still held leads the next one, so that the order holds.
    const held = Module.heldAnswer;
    if (held) {
        clearTimeout(held.timer);
        Module.heldAnswer = null;
        answer = held.answer + " " + answer;
    }
    // Orca drops a live text that comes while it works through many changed buttons (a reset
    // after a long game rewrites most of the board): after a press that changed more buttons
    // than a move does (two), the answer waits 600 ms, as on the desktop, or until the next
    // answer.
    const busy = Module.redescribed !== undefined && Module.redescribed.size > 2;
    Module.redescribed = new Set();
    if (!busy) {
        say(answer);
        return;
    }
    Module.heldAnswer = { answer, timer: setTimeout(() => { Module.heldAnswer = null; say(answer); }, 600) };
});
// clang-format on

namespace {

std::string buttonId(int button)
{
    return "AFButton" + std::to_string(button);
}

const char *labelId(BoardLabel label)
{
    return label == BoardLabel::AFLabel1 ? "AFLabel1" : "AFLabel3";
}

// Colours are written 0x00BBGGRR.
int red(Color color)
{
    return static_cast<int>(color & 0xFFU);
}

int green(Color color)
{
    return static_cast<int>((color >> 8U) & 0xFFU);
}

int blue(Color color)
{
    return static_cast<int>((color >> 16U) & 0xFFU);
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
    domWriteFill(buttonId(button).c_str(), red(color), green(color), blue(color), color == FilledColor);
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
    return domIsFilled(buttonId(button).c_str(), red(FilledColor), green(FilledColor), blue(FilledColor));
}

void DomBoard::describeBoardButton(int button)
{
    const std::string id = buttonId(button);
    const std::string description
        = SpokenAnswers::buttonDescription(button, readText(id.c_str()), isPlaced(button));
    domDescribe(id.c_str(), description.data(), static_cast<int>(description.size()));
}

void DomBoard::announce(std::string_view answer)
{
    domAnnounce(answer.data(), static_cast<int>(answer.size()));
}
