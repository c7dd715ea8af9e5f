// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the screen operations (domboard.cpp), which the link puts into the glue:
// plain JavaScript, no eval, which the page's policy forbids. Each function sits under the C++
// declaration it answers, written as a function rather than an arrow, which emscripten 3.1.6's
// library reader cannot take.
"use strict";

mergeInto(LibraryManager.library, {
    // The timer of the answer that domboard.cpp holds, if one is running.
    $answerTimer: 0,

    // int domReadText(const char *id, char *out, int capacity);
    domReadText: function (id, out, capacity) {
        return stringToUTF8(document.getElementById(UTF8ToString(id)).textContent, out, capacity);
    },

    // void domWriteLabel(const char *id, const char *text, int length);
    domWriteLabel: function (id, text, length) {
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
    },

    // The captions drawn smaller than the board's size, or lower in their button, by their text:
    // the page's build measured them (web/languagepage.py), and a caption takes its classes
    // wherever it moves.
    $captionClasses: null,

    // void domWriteCaption(const char *id, const char *text, int length);
    domWriteCaption__deps: ["$captionClasses"],
    domWriteCaption: function (id, text, length) {
        const button = document.getElementById(UTF8ToString(id));
        const caption = UTF8ToString(text, length);
        if (button.textContent === caption)
            return;
        if (!captionClasses)
            captionClasses = JSON.parse(document.getElementById("Board").dataset.captionClasses || "{}");
        const classes = Object.hasOwn(captionClasses, caption) ? captionClasses[caption] : "";
        if (button !== document.activeElement) {
            button.textContent = caption;
            button.className = classes;
            return;
        }
        // A screen reader hears a focused button's new name and its new description as two
        // changes, and some (Orca 48) speak both, naming the book twice. A new button in its
        // place, focused, is read once, as any focus move is, and looks no different.
        const fresh = document.createElement("button");
        fresh.type = "button";
        fresh.textContent = caption;
        fresh.className = classes;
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
        // The old button leaves the board at once but the page only later: gone in the same
        // update as the focus move, a screen reader (Orca 48) may take its going first, follow
        // the focus to the new button silently and then say nothing of it.
        button.tabIndex = -1;
        button.style.position = "absolute";
        button.style.left = "-10000px";
        button.style.pointerEvents = "none";
        button.before(fresh);
        fresh.focus({ preventScroll: true, focusVisible: markShown });
        setTimeout(() => button.remove(), 500);
    },

    // The fill the rules wrote, named by its light colour: the style sheet draws it in the light or
    // the dark style's colour, and a colour it does not know as it is.
    $fillStyle: function (red, green, blue) {
        const hex = [red, green, blue].map((value) => value.toString(16).padStart(2, "0")).join("");
        return "var(--fill-" + hex + ", rgb(" + red + ", " + green + ", " + blue + "))";
    },

    // void domWriteFill(const char *id, int red, int green, int blue, bool placed);
    domWriteFill__deps: ["$fillStyle"],
    domWriteFill: function (id, red, green, blue, placed) {
        const button = document.getElementById(UTF8ToString(id));
        button.style.backgroundColor = fillStyle(red, green, blue);
        // A contrast theme puts its own colours in place of the fill; the style sheet shows a
        // placed slot in the theme's colours by this mark.
        button.toggleAttribute("data-placed", placed);
    },

    // bool domIsFilled(const char *id, int red, int green, int blue);
    // The rules' colour as written, never the style's drawing of it.
    domIsFilled__deps: ["$fillStyle"],
    domIsFilled: function (id, red, green, blue) {
        return document.getElementById(UTF8ToString(id)).style.backgroundColor === fillStyle(red, green, blue);
    },

    // bool domDescribe(const char *id, const char *text, int length);
    domDescribe: function (id, text, length) {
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
        // Each change is an event a screen reader must weigh; a reset rewrites every button,
        // mostly with what it already says.
        if (about.textContent === description)
            return false;
        about.textContent = description;
        // A button's first description is no change a screen reader has to take in.
        return !first;
    },

    // void domAnnounce(const char *text, int length);
    domAnnounce: function (text, length) {
        const region = document.getElementById("Answer");
        let answer = UTF8ToString(text, length);
        // A screen reader drops a live text equal to the last one: a repeat gets a trailing
        // no-break space, every other time, which it does not speak.
        if (region.textContent === answer)
            answer += String.fromCharCode(160);
        region.textContent = answer;
    },

    // void domHoldAnswer(int milliseconds);
    domHoldAnswer__deps: ["$answerTimer"],
    domHoldAnswer: function (milliseconds) {
        clearTimeout(answerTimer);
        answerTimer = setTimeout(() => _answerDue(), milliseconds);
    },
});
