// SPDX-License-Identifier: GPL-3.0-or-later
// A tab put away: the page in the background, discarded by the browser to save memory, and loaded
// again when the player comes back to it, has the game as the player left it (the board, the
// score, the hint shown, the focus) and plays on by the rules to the end; a reload and a new tab
// start a new game, in English and in Spanish alike; where storage is refused or full, the game
// plays as ever, with nothing on the console.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    launchTabbedChromium, startServer, siteFolder, watchProblems, gotoBoard, Oracle, settledBoard, clickOn,
    Keyboard, focusedId,
} from './harness.mjs';

let server;
before(async () => {
    server = await startServer(siteFolder());
});
after(async () => {
    await server?.stopped();
});

// A browser of its own for each test, closed when it ends; its pages' problems fail the test.
async function withTabs(body, initScript = null) {
    const tabs = await launchTabbedChromium();
    const problems = [];
    tabs.context.on('page', (page) => watchProblems(page, problems));
    try {
        if (initScript)
            await tabs.context.addInitScript(initScript);
        const page = tabs.context.pages()[0];
        watchProblems(page, problems);
        await body(tabs, page);
    } finally {
        await tabs.close();
    }
    assert.deepEqual(problems, [], 'what the pages printed');
}

// Presses on the page and in the rules, the page's board held to the rules' after each.
async function play(page, oracle, press, player = (id) => clickOn(page, id)) {
    await player(press.kind === 'hint' ? 'AFButton67' : `AFButton${press.button}`);
    const differences = await settledBoard(page, await oracle.apply(press));
    if (differences.length)
        throw new Error(`at step ${oracle.board.step}, after ${JSON.stringify(press)}: ${differences.join('; ')}`);
}

// Plays from where the rules stand to the end of the game, with a wrong press and a hint every
// tenth step; returns the presses made.
async function playToTheEnd(page, oracle) {
    let presses = 0;
    while (oracle.board.step <= 66) {
        if (oracle.board.step % 10 === 0) {
            await play(page, oracle, { kind: 'press', button: oracle.board.due === 26 ? 27 : 26 });
            await play(page, oracle, { kind: 'hint' });
            presses += 2;
        }
        await play(page, oracle, { kind: 'press', button: oracle.board.due });
        ++presses;
    }
    return presses;
}

// The page's tab put in the background, discarded, and brought back: the page it loads again.
async function discardAndReturn(tabs, page, url) {
    await tabs.toBackground(url);
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden', 'the tab in the background is not hidden');
    assert.equal(await tabs.discard(url), true, 'Chromium did not discard the tab');
    const again = await tabs.toFront(url, true);
    await again.waitForSelector('#BoardForm[data-ready]', { timeout: 10000 });
    assert.equal(await again.evaluate(() => document.wasDiscarded), true, 'the page loaded again does not know it was discarded');
    return again;
}

const startingBoard = async (language) => {
    const oracle = await Oracle.start('--rules', language);
    oracle.stop();
    return oracle.board;
};

// English at the site's address, and another language at its page's, with its own rules and
// board: a game kept by one language's page is restored by that page only.
const Languages = [{ language: 'en', path: '' }, { language: 'es', path: 'index.es.html?lang=es' }];

for (const { language, path } of Languages) {
    test(`a discarded tab comes back as the player left it and plays on to the end; a reload and a new tab start anew (${language})`, async () => {
        await withTabs(async (tabs, first) => {
            const url = `${server.url}${path}`;
            await gotoBoard(first, url);
            const oracle = await Oracle.start('--rules', language);
            try {
                // Moves, a wrong press and a hint by keyboard, then the focus taken elsewhere.
                const keyboard = new Keyboard(first);
                const byKey = (id) => keyboard.pressOn(id);
                for (let move = 0; move < 4; ++move)
                    await play(first, oracle, { kind: 'press', button: oracle.board.due }, byKey);
                await play(first, oracle, { kind: 'press', button: oracle.board.due === 26 ? 27 : 26 }, byKey);
                await play(first, oracle, { kind: 'press', button: oracle.board.due }, byKey);
                await play(first, oracle, { kind: 'hint' }, byKey);
                await keyboard.focusOn('AFButton20');
                const left = { ...oracle.board };
                assert.notEqual(left.hint.trim(), '', 'no hint shown before the tab went away');

                const again = await discardAndReturn(tabs, first, url);
                assert.deepEqual(await settledBoard(again, left), [], 'the board as it came back');
                const focus = await again.evaluate(() => ({ id: document.activeElement?.id ?? '',
                    marked: document.activeElement?.matches(':focus-visible') ?? false }));
                assert.deepEqual(focus, { id: 'AFButton20', marked: true }, 'the focus as it came back');
                const presses = await playToTheEnd(again, oracle);
                console.log(`discarded tab (${language}): came back at step ${left.step}, score ${left.score}, hint "${left.hint}", `
                    + `focus on #${focus.id} with its mark; ${presses} presses on to the end, score ${oracle.board.score}, the rules' board after each`);

                // The player's own reload starts a new game.
                await again.reload();
                await again.waitForSelector('#BoardForm[data-ready]');
                const start = await startingBoard(language);
                assert.deepEqual(await settledBoard(again, start), [], 'the board after a reload');

                // A new tab, and a copy of the tab made while it kept a game, start anew too.
                await clickOn(again, 'AFButton30');
                await tabs.toBackground(url);
                const copy = await tabs.duplicate(url);
                await copy.waitForSelector('#BoardForm[data-ready]', { timeout: 10000 });
                const copied = await copy.evaluate(() => sessionStorage.length);
                assert.deepEqual(await settledBoard(copy, start), [], 'the board in a copy of the tab');
                const fresh = await tabs.context.newPage();
                await gotoBoard(fresh, url);
                assert.deepEqual(await settledBoard(fresh, start), [], 'the board in a new tab');
                console.log(`discarded tab (${language}): a reload, a new tab, and a copy of the tab (${copied} item of session storage copied with it) start at score ${start.score}`);
                // A new page puts the focus on the board's toolbar, not on a control a kept game had.
                assert.equal(await focusedId(fresh), 'Board', 'the focus in a new tab');
            } finally {
                oracle.stop();
            }
        });
    });
}

// As a browser that refuses a site its storage (a private window, a blocked site), and one
// whose storage is full.
const Refusals = [
    { name: 'refused', script: () => Object.defineProperty(window, 'sessionStorage', {
        get: () => { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    }) },
    { name: 'full', script: () => {
        Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    } },
];

for (const { name, script } of Refusals) {
    test(`storage ${name}: the page plays on through hides, and after a discard a new game to its end`, async () => {
        await withTabs(async (tabs, first) => {
            const url = server.url;
            await gotoBoard(first, url);
            let oracle = await Oracle.start('--rules');
            try {
                for (let hide = 0; hide < 3; ++hide) {
                    for (let move = 0; move < 5; ++move)
                        await play(first, oracle, { kind: 'press', button: oracle.board.due });
                    await tabs.toBackground(url);
                    await tabs.toFront(url, false);
                }
                await play(first, oracle, { kind: 'hint' });
                const again = await discardAndReturn(tabs, first, url);
                oracle.stop();
                oracle = await Oracle.start('--rules');
                assert.deepEqual(await settledBoard(again, oracle.board), [], 'the board after the discard');
                const presses = await playToTheEnd(again, oracle);
                console.log(`storage ${name}: three hides played on; after the discard a new game, ${presses} presses to the score ${oracle.board.score}, with nothing on the console`);
            } finally {
                oracle.stop();
            }
        }, script);
    });
}
