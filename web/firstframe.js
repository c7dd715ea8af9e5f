// SPDX-License-Identifier: GPL-3.0-or-later
// The page's second script, which web/inlinepage.py writes into each page's head with that
// language's cut of the captions' font: it readies the board's first frame, and says when it has
// been drawn.
"use strict";
(() => {
    // Made from its bytes, a face is loaded at once, before the body is parsed, so the first
    // frame draws the captions in it. From the style sheet's data: address Chromium loads it in a
    // task of its own, which the first frame often comes before: a frame of invisible captions.
    const Face = "@CAPTION_FACE@";
    try {
        const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(Face)
            : Uint8Array.from(atob(Face), (letter) => letter.charCodeAt(0));
        document.fonts.add(new FontFace("DejaVu Sans Condensed", bytes));
    } catch { // The captions are then drawn in the system's fallbacks; the game plays.
    }
    // The first frame drawn with the whole document in it, once a task after it runs: the rules
    // start then (web/board.js), which only a script that runs before that frame can see. A page
    // that arrives in parts draws frames of part of it first.
    window.boardDrawn = new Promise((drawn) => requestAnimationFrame(function frame() {
        if (document.readyState === "loading")
            requestAnimationFrame(frame);
        else
            setTimeout(drawn);
    }));
})();
