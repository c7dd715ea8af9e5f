// SPDX-License-Identifier: GPL-3.0-or-later
// Wires the page's buttons and keys to the rules compiled from C++, and moves the focus over the
// board with the arrow keys by the rules' walk, as the desktop does.
"use strict";

(() => {
    const form = document.getElementById("BoardForm");
    const hintButton = document.getElementById("AFButton67");
    const resetButton = document.getElementById("Reset");

    // The page opens with the focus on the board, so that a screen reader starts in the game
    // rather than reading the page aloud (Orca leaves a toolbar that has the focus in its focus
    // mode). It is given here, as the script runs before the page's load, which the screen reader
    // acts on: an autofocus waits for a rendering update, which on a slow first frame comes later.
    if (!document.activeElement || document.activeElement === document.body)
        document.getElementById("Board").focus({ preventScroll: true });

    // Presses made before the rules are loaded are kept, in order, rather than lost; if the rules
    // never start, they are dropped, and the player is told.
    let game = null;
    let failed = false;
    const waiting = [];
    const press = (action) => {
        if (game)
            action(game);
        else if (!failed)
            waiting.push(action);
    };

    // The number of the board button `element` is (1 to 66), or 0.
    const boardNumber = (element) => {
        const match = /^AFButton(\d+)$/.exec(element ? element.id : "");
        const button = match ? Number(match[1]) : 0;
        return button >= 1 && button < ArrowHint ? button : 0;
    };

    // One listener for the whole form: the page puts a new button in the place of a focused one
    // whose book changes (see domboard.js), and a listener on the old one would be lost.
    form.addEventListener("click", (event) => {
        const control = event.target.closest("button");
        const button = boardNumber(control);
        if (button)
            press((rules) => rules._boardPress(button));
        else if (control === hintButton)
            press((rules) => rules._hintPress());
        else if (control === resetButton)
            press((rules) => rules._resetPress());
    });

    // The arrow keys' walk is the rules', which the build writes ahead of this script as
    // ArrowMoves and ArrowColumns (web/arrowmovewriter.cpp says how). Its controls are the board
    // buttons, then ArrowHint and ArrowReset, the last, so that it counts them; its keys these.
    const ArrowKeys = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"];
    const controlNumber = (element) => (element === hintButton ? ArrowHint
        : element === resetButton ? ArrowReset : boardNumber(element));
    // The bottom-row column last left downwards, so that Up from Hint or Reset goes back there.
    let columnLeftDown = 0;

    // The control the focus goes to from `from` with arrow key `key`, or null to stay.
    const arrowTarget = (from, key) => {
        const number = controlNumber(from);
        const at = (columnLeftDown * ArrowReset + number - 1) * ArrowKeys.length + ArrowKeys.indexOf(key);
        if (!number || !ArrowKeys.includes(key))
            return null;
        columnLeftDown = Number(ArrowColumns[at]);
        if (ArrowMoves[at] === ArrowStay)
            return null;
        const to = number + ArrowMoves.charCodeAt(at) - ArrowMoveBase;
        return to === ArrowReset ? resetButton : document.getElementById("AFButton" + to);
    };

    document.addEventListener("keydown", (event) => {
        // A board out of play leaves every key to the browser: Ctrl+R reloads. So does the list
        // of languages, below the board.
        if (failed || event.target.closest?.("#Languages"))
            return;
        const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
        if (plain && event.key.startsWith("Arrow")) {
            // The arrows belong to the board: they never scroll the page.
            event.preventDefault();
            const target = arrowTarget(document.activeElement, event.key);
            if (target)
                target.focus();
        } else if (plain && (event.key === "h" || event.key === "H") && !event.repeat) {
            event.preventDefault();
            hintButton.click();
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
                resetButton.click();
        }
    });

    // The instructions below the board come with the rules, once they have started or failed:
    // laid out earlier, their text in the system's face would hold back the frames in which the
    // rules start. Rules still loading a second after the board show them all the same.
    const instructions = document.getElementById("HowToPlay");
    const showInstructions = () => {
        instructions.hidden = false;
    };

    // What the player is told when the rules do not start, in the page's language: what happened,
    // and what to do. The page holds the words (index.html).
    const failure = document.getElementById("Failure");

    // The board stays in view but out of play: every control disabled, so that neither a press
    // nor a screen reader takes it for a live game, and the words in an alert.
    const fail = (kind) => {
        if (game || failed)
            return;
        failed = true;
        showInstructions();
        const lost = waiting.splice(0).length;
        const focused = form.contains(document.activeElement);
        form.setAttribute("data-failed", "");
        for (const control of document.querySelectorAll("#Board button"))
            control.disabled = true;
        document.getElementById("FailureText").textContent = failure.dataset[kind]
            + (lost ? ` ${failure.dataset.lost}` : "");
        // An installed app has no reload button of its own.
        const reload = document.createElement("button");
        reload.type = "button";
        reload.id = "Reload";
        reload.textContent = failure.dataset.reload;
        reload.addEventListener("click", () => window.location.reload());
        failure.append(reload);
        if (focused)
            reload.focus();
    };

    // The rules' WebAssembly, fetched and compiled here rather than by the glue, so that whatever
    // stops it reaches the player: the file refused or cut short (not loaded), or the rules not
    // starting once compiled. A host that serves it with another type still sends the same bytes.
    // It is compiled from the moment this script runs, while the board is painted, and only
    // started once it is; what stops it is told when the rules start.
    // At the address the page names it by, with its digest: a worker then gives the bytes of the
    // page's own build.
    const rulesAddress = document.querySelector('link[rel="preload"][as="fetch"]')?.getAttribute("href") || "bookorder.wasm";
    const compileRules = () => fetch(rulesAddress)
        .then((response) => {
            if (!response.ok)
                throw new Error(`bookorder.wasm: ${response.status}`);
            return /^application\/wasm\b/i.test(response.headers.get("Content-Type") || "")
                ? WebAssembly.compileStreaming(response)
                : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
        });
    const compiledRules = typeof WebAssembly === "object" ? compileRules() : null;
    // Told when the rules start, not as an unhandled rejection before then.
    compiledRules?.catch(() => undefined);
    // Once the board is painted: the first frame drawn with the whole document in it, which the
    // page's first-frame script, inline in every page, watches for (web/firstframe.js), captions
    // and all, as the face is loaded before the body. That frame has often been drawn by the
    // time this script runs.
    const painted = window.boardDrawn;

    const instantiateRules = (imports, receive) => {
        let received = false;
        compiledRules
            .then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
                received = true;
                receive(instance, module);
            }))
            // A WebAssembly that compiles but does not link or start, or gives the glue nothing
            // it knows, is of another build, or broken; anything else did not arrive whole.
            .catch((error) => painted.then(() => fail(received || error instanceof WebAssembly.LinkError
                || error instanceof WebAssembly.RuntimeError ? "start" : "load")));
        return {};
    };

    // The game as the player left it, for a tab that the browser discarded in the background (a
    // phone does, to save memory) and loads again when the player comes back to it. It is kept in
    // the tab's session storage while the page is hidden, and only then: shown again, or gone (a
    // reload, a link, the tab closed), the page lets it go, and a new tab and a reload start a new
    // game. Storage refused (a private window) or full: nothing is kept, and the game plays as ever.
    const KeptGame = "bookorder-game";
    // From the page's going away (which hides it, too) until it is shown again from the back-forward
    // cache: nothing to keep.
    let leaving = false;
    const keepGame = (event) => {
        if (event.type === "pagehide" || event.type === "pageshow")
            leaving = event.type === "pagehide";
        try {
            if (leaving || document.visibilityState !== "hidden") {
                window.sessionStorage.removeItem(KeptGame);
                return;
            }
            const focused = form.contains(document.activeElement) ? document.activeElement : null;
            window.sessionStorage.setItem(KeptGame, JSON.stringify({
                game: game.UTF8ToString(game._savedGame()),
                focus: focused ? focused.id : "",
                marked: focused ? focused.matches(":focus-visible") : false,
            }));
        } catch { // Not kept: the game goes on.
        }
    };
    const takeKeptGame = () => {
        if (!document.wasDiscarded)
            return null;
        try {
            const kept = JSON.parse(window.sessionStorage.getItem(KeptGame));
            window.sessionStorage.removeItem(KeptGame);
            return kept && typeof kept.game === "string" ? kept : null;
        } catch {
            return null;
        }
    };
    // The rules take up the kept game through the page's board and their own state; the focus
    // goes back where it was, its mark shown as it was.
    const resumeKeptGame = (rules) => {
        const kept = takeKeptGame();
        if (!kept)
            return;
        // UTF-8 takes at most three bytes for each of a text's UTF-16 units.
        const bytes = kept.game.length * 3 + 1;
        const room = rules._resumeRoom(bytes);
        if (room)
            rules.stringToUTF8(kept.game, room, bytes);
        const resumed = room !== 0 && rules._resumeGame(room) === 1;
        const focused = resumed && kept.focus ? document.getElementById(kept.focus) : null;
        if (focused && form.contains(focused))
            focused.focus({ preventScroll: true, focusVisible: kept.marked === true });
    };

    // The glue takes the rules as soon as they are compiled; they start, and what stopped them is
    // told, once the board is painted.
    let loading = null;
    if (compiledRules && typeof createBookOrder === "function") {
        try {
            loading = createBookOrder({ instantiateWasm: instantiateRules });
        } catch (error) {
            loading = Promise.reject(error);
        }
        loading.catch(() => undefined);
    }

    const startRules = () => {
        if (typeof WebAssembly !== "object")
            return fail("unsupported");
        // The glue itself did not arrive.
        if (!loading)
            return fail("load");
        loading.then((rules) => {
            try {
                rules._startGame();
                resumeKeptGame(rules);
            } catch {
                return fail("start");
            }
            game = rules;
            document.addEventListener("visibilitychange", keepGame);
            window.addEventListener("pagehide", keepGame);
            window.addEventListener("pageshow", keepGame);
            showInstructions();
            form.setAttribute("data-ready", "");
            waiting.splice(0).forEach((action) => action(rules));
            // The buttons' descriptions, for a screen reader, follow in a task of their own, so
            // that a press need not wait for them.
            setTimeout(() => rules._describeBoard());
            return undefined;
        }, () => fail("start"));
        return undefined;
    };

    // The page already shows the starting board: the rules start once it is painted, so that
    // starting them does not hold back the first frame. A press before then waits for the rules.
    painted.then(() => {
        startRules();
        setTimeout(showInstructions, 1000);
    });

    // After one visit the page plays offline; the worker never keeps a copy once the network has
    // a newer one. It is registered once the page has loaded, so that its own fetches never
    // compete with the page's first frame.
    // A visit after the first, which the worker was already in charge of, then asks it to keep
    // every language, once the page is idle: a first visit fetches its own language only.
    if ("serviceWorker" in navigator) {
        const keptBefore = navigator.serviceWorker.controller !== null;
        window.addEventListener("load", () => {
            navigator.serviceWorker.register("sw.js", { updateViaCache: "none" });
            if (keptBefore) {
                const whenIdle = window.requestIdleCallback || ((then) => setTimeout(then, 1000));
                whenIdle(() => navigator.serviceWorker.controller?.postMessage("keep every language"));
            }
        });
    }
})();
