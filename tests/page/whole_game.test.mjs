// SPDX-License-Identifier: GPL-3.0-or-later
// The seed's whole game played on the page by mouse, by touch on a phone and by keyboard, with
// wrong, inert, hint and reset presses among the moves: after every press the page shows what the
// desktop's rules show. Then the same game on every language's page, by mouse and by keyboard,
// held to the tests' own model of that language, whose books are its transcription's, not the
// build's table: a wrong table cannot pass.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
    withSiteAndBrowser, openPage, gotoBoard, Oracle, settledBoard, clickOn, tapOn, Keyboard, resetKey,
    HintId, ResetId,
} from './harness.mjs';

const session = withSiteAndBrowser({ before, after });

// Presses made before the move of a step, the first time the game reaches it: an inert button and
// a wrong one at the start, hints (twice, so that the second costs again), a reset part way, two
// wrong presses in a row.
const Extras = [
    [1, ['inert 1', 'wrong', 'hint', 'hint']],
    [6, ['wrong', 'inert 60']],
    [12, ['hint']],
    [21, ['reset']],
    [40, ['wrong', 'wrong']],
];

function resolve(extra, board) {
    if (extra === 'hint' || extra === 'reset')
        return { kind: extra };
    if (extra === 'wrong')
        return { kind: 'press', button: board.due === 26 ? 27 : 26 };
    return { kind: 'press', button: Number(extra.split(' ')[1]) };
}

function describe(press) {
    return press.kind === 'press' ? `AFButton${press.button}` : press.kind;
}

// Plays the game through `player` and holds the page to the rules after each press, or, for a
// `language`, to the model of its transcription.
async function playWholeGame(page, player, language, extraPresses = Extras) {
    const oracle = await (language ? Oracle.start('--model', language) : Oracle.start('--rules'));
    try {
        const extras = new Map(extraPresses);
        const played = [];
        const apply = async (press) => {
            played.push(describe(press));
            await player(press);
            const expected = await oracle.apply(press);
            const differences = await settledBoard(page, expected);
            if (differences.length)
                throw new Error(`press ${played.length} (${describe(press)}), after ${played.slice(-6, -1).join(', ') || 'nothing'}: ${differences.join('; ')}`);
        };
        for (;;) {
            const board = oracle.board;
            if (board.step > 66)
                break;
            const before = extras.get(board.step) || [];
            extras.delete(board.step);
            for (const extra of before)
                await apply(resolve(extra, oracle.board));
            if (before.includes('reset'))
                continue;
            await apply({ kind: 'press', button: oracle.board.due });
        }
        const completed = oracle.board.score;
        // The finished board: a hint has nothing to show, a press is only a cost.
        await apply({ kind: 'hint' });
        await apply({ kind: 'press', button: 26 });
        return { presses: played.length, completed };
    } finally {
        oracle.stop();
    }
}

// Alternates each kind of press between its key and the focused button.
function keyboardPlayer(keyboard, reset) {
    let count = 0;
    return async (press) => {
        ++count;
        if (press.kind === 'hint' && count % 2)
            return keyboard.key('h');
        if (press.kind === 'reset' && count % 2)
            return keyboard.key(reset);
        return keyboard.pressOn(targetOf(press), count % 2 === 0);
    };
}

const targetOf = (press) => (press.kind === 'hint' ? HintId : press.kind === 'reset' ? ResetId : `AFButton${press.button}`);

test('the whole game by mouse, a click at a point inside each button', async () => {
    const { page, close } = await openPage(session.browser, { viewport: { width: 640, height: 480 } });
    try {
        await gotoBoard(page, session.server.url);
        const { presses } = await playWholeGame(page, (press) => clickOn(page, targetOf(press)));
        console.log(`mouse: ${presses} presses, the page's board matched the rules after each`);
    } finally {
        await close();
    }
});

test('the whole game by touch on a 360 by 740 phone', async () => {
    const { page, close } = await openPage(session.browser, {
        viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2,
    });
    try {
        await gotoBoard(page, session.server.url);
        const { presses } = await playWholeGame(page, (press) => tapOn(page, targetOf(press)));
        console.log(`touch: ${presses} taps, the page's board matched the rules after each`);
    } finally {
        await close();
    }
});

test('the whole game by keyboard: arrows and Tab to each button, Space and Enter, H and the reset key', async () => {
    const { page, close } = await openPage(session.browser, { viewport: { width: 320, height: 320 } });
    try {
        await gotoBoard(page, session.server.url);
        const keyboard = new Keyboard(page);
        const reset = await resetKey(page);
        const { presses } = await playWholeGame(page, keyboardPlayer(keyboard, reset));
        console.log(`keyboard: ${presses} presses in ${keyboard.keys} keys (reset key ${reset}), the board matched the rules after each`);
    } finally {
        await close();
    }
});

// Every language of the build, English's own included, from the tables the rules were built from.
const Languages = Object.keys(JSON.parse(readFileSync(process.env.BOOKORDER_BOOK_TABLES, 'utf8')));

for (const language of Languages) {
    test(`the whole game on the page in ${language}, by mouse with the extra presses, and by keyboard to 660`, async () => {
        const { page, close } = await openPage(session.browser, { viewport: { width: 480, height: 480 } });
        try {
            // Asked for in the address, from the page every link shares.
            await gotoBoard(page, `${session.server.url}?lang=${language}`);
            assert.equal(await page.evaluate(() => document.documentElement.lang), language);
            const mouse = await playWholeGame(page, (press) => clickOn(page, targetOf(press)), language);
            await gotoBoard(page, page.url());
            const keyboard = new Keyboard(page);
            // The moves alone, and the last hint and press that cost nothing and five.
            const byKeys = await playWholeGame(page, keyboardPlayer(keyboard, await resetKey(page)), language, []);
            assert.equal(byKeys.completed, '660', `the board by keyboard in ${language}, every move right, completed at another score`);
            console.log(`${language}: ${mouse.presses} clicks and ${byKeys.presses} keyboard presses, each matched the model; 660 with every move right`);
        } finally {
            await close();
        }
    });
}
