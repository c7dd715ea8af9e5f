// SPDX-License-Identifier: GPL-3.0-or-later
// Wires the page's buttons and keys to the rules compiled from C++, and moves the focus over the
// board with the arrow keys as the desktop does.
"use strict";

(() => {
    const Columns = 6;
    const Rows = 11;
    const form = document.getElementById("BoardForm");
    const boardButton = (button) => document.getElementById("AFButton" + button);
    const hint = document.getElementById("AFButton67");
    const reset = document.getElementById("Reset");

    // Presses made before the rules are loaded are kept, in order, rather than lost.
    let game = null;
    const waiting = [];
    const press = (action) => (game ? action(game) : waiting.push(action));

    // The number of the board button `element` is (1 to 66), or 0.
    const boardNumber = (element) => {
        const match = /^AFButton(\d+)$/.exec(element ? element.id : "");
        const button = match ? Number(match[1]) : 0;
        return button >= 1 && button <= Columns * Rows ? button : 0;
    };

    // One listener for the whole form: the page puts a new button in the place of a focused one
    // whose book changes (see domboard.cpp), and a listener on the old one would be lost.
    form.addEventListener("click", (event) => {
        const control = event.target.closest("button");
        const button = boardNumber(control);
        if (button)
            press((rules) => rules._boardPress(button));
        else if (control === hint)
            press((rules) => rules._hintPress());
        else if (control === reset)
            press((rules) => rules._resetPress());
    });

    // The bottom-row column last left downwards, so that Up from Hint or Reset goes back there.
    let columnLeftDown = 0;

    // The control the focus goes to from `from` with arrow key `key`, or null to stay.
    const arrowTarget = (from, key) => {
        if (from === hint || from === reset) {
            switch (key) {
            case "ArrowLeft":
                return from === reset ? hint : null;
            case "ArrowRight":
                return from === hint ? reset : null;
            case "ArrowUp": {
                const cameFromAbove = from === hint ? columnLeftDown >= 1 && columnLeftDown <= 3
                                                    : columnLeftDown >= 4 && columnLeftDown <= Columns;
                const column = cameFromAbove ? columnLeftDown : (from === hint ? 1 : 4);
                return boardButton((Rows - 1) * Columns + column);
            }
            default:
                return null;
            }
        }
        const button = boardNumber(from);
        if (!button)
            return null;
        const row = Math.floor((button - 1) / Columns) + 1;
        const column = ((button - 1) % Columns) + 1;
        switch (key) {
        case "ArrowLeft":
            return column > 1 ? boardButton(button - 1) : null;
        case "ArrowRight":
            return column < Columns ? boardButton(button + 1) : null;
        case "ArrowUp":
            return row > 1 ? boardButton(button - Columns) : null;
        case "ArrowDown":
            if (row < Rows)
                return boardButton(button + Columns);
            columnLeftDown = column;
            return column <= 3 ? hint : reset;
        default:
            return null;
        }
    };

    document.addEventListener("keydown", (event) => {
        const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
        if (plain && event.key.startsWith("Arrow")) {
            // The arrows belong to the board: they never scroll the page.
            event.preventDefault();
            const target = arrowTarget(document.activeElement, event.key);
            if (target)
                target.focus();
        } else if (plain && (event.key === "h" || event.key === "H") && !event.repeat) {
            event.preventDefault();
            hint.click();
        } else if (plain && (event.key === "s" || event.key === "S") && !event.repeat) {
            // Only a screen reader answers it; the game does not change.
            event.preventDefault();
            press((rules) => rules._scoreAsked());
        } else if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey
            && (event.key === "r" || event.key === "R")) {
            // Reset takes a modifier, so that a stray key cannot wipe a game; in the page it is
            // the game's, not the browser's reload.
            event.preventDefault();
            if (!event.repeat)
                reset.click();
        }
    });

    // The page already shows the starting board: the rules start once it is painted, so that
    // compiling them never holds back the first frame. A press before then waits for them.
    requestAnimationFrame(() => setTimeout(() => createBookOrder().then((rules) => {
        rules._startGame();
        game = rules;
        form.setAttribute("data-ready", "");
        waiting.splice(0).forEach((action) => action(rules));
    })));

    // After one visit the page plays offline; the worker never keeps a copy once the network has
    // a newer one. It is registered once the page has loaded, so that its own fetches never
    // compete with the page's first frame.
    if ("serviceWorker" in navigator)
        window.addEventListener("load", () => navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }));
})();
