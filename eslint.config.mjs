// SPDX-License-Identifier: GPL-3.0-or-later
// ESLint's recommended rules on every script the project writes (scripts/lint.sh eslint), each
// file with the globals of where it runs. Not emscripten's glue, which is generated.
import js from "@eslint/js";
import globals from "globals";

export default [
    { ignores: ["node_modules/", "build*/**/*", "!build*/site/", "!build*/site/board.js", "!build*/site/sw.js"] },
    js.configs.recommended,
    {
        // The page's script; it runs after emscripten's glue, and the build writes the arrow
        // keys' walk (web/arrowmovewriter.cpp) ahead of it.
        files: ["web/board.js"],
        languageOptions: {
            sourceType: "script",
            globals: { ...globals.browser, createBookOrder: "readonly", ArrowMoves: "readonly", ArrowColumns: "readonly",
                ArrowHint: "readonly", ArrowReset: "readonly", ArrowMoveBase: "readonly", ArrowStay: "readonly" },
        },
    },
    {
        // The page's script as the build writes it, the walk in it.
        files: ["**/site/board.js"],
        languageOptions: { sourceType: "script", globals: { ...globals.browser, createBookOrder: "readonly" } },
    },
    {
        // The first-frame script, which the build writes into each page's head.
        files: ["web/firstframe.js"],
        languageOptions: { sourceType: "script", globals: globals.browser },
    },
    {
        // The page's screen operations, an emscripten library: its names are the glue's.
        files: ["web/domboard.js"],
        languageOptions: {
            sourceType: "script",
            globals: {
                ...globals.browser, mergeInto: "readonly", LibraryManager: "readonly", UTF8ToString: "readonly",
                stringToUTF8: "readonly", _answerDue: "readonly",
                // The library's own state and helper, which the glue declares from "$answerTimer"
                // and "$fillStyle".
                answerTimer: "writable", captionClasses: "writable", fillStyle: "readonly",
            },
        },
    },
    { files: ["**/site/sw.js"], languageOptions: { sourceType: "script", globals: globals.serviceworker } },
    {
        // Node's, and the page's too: they hand functions to the page to run there.
        files: ["**/*.mjs"],
        languageOptions: { sourceType: "module", globals: { ...globals.node, ...globals.browser } },
    },
    {
        // Chromium's extension API, in the code the page's tests hand to an extension's worker.
        files: ["tests/**/*.mjs"],
        languageOptions: { globals: { chrome: "readonly" } },
    },
];
