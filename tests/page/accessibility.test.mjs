// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology gets from the page: Chromium's accessibility tree, with the desktop's
// names and descriptions, the answer after each kind of press in the live region, and axe-core's
// verdict.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { withSiteAndBrowser, openPage, gotoBoard, Oracle, clickOn, ProjectRoot } from './harness.mjs';

const session = withSiteAndBrowser({ before, after });
const HintDescription = 'Shows the initial of the book that is due, for one point (H)';
const ResetDescription = 'Starts a new game (Ctrl+R)';

// The buttons of Chromium's accessibility tree, in tree order, with their names and descriptions.
async function axButtons(page) {
    const cdp = await page.context().newCDPSession(page);
    try {
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        const shown = nodes.filter((node) => !node.ignored);
        return {
            buttons: shown.filter((node) => node.role?.value === 'button')
                .map((node) => ({ name: node.name?.value ?? '', description: node.description?.value ?? '' })),
            live: shown.filter((node) => node.properties?.some((property) => property.name === 'live' && property.value.value === 'polite')).length,
        };
    } finally {
        await cdp.detach();
    }
}

function expectedButtons(board) {
    return [
        ...board.texts.map((text, index) => ({
            name: text,
            description: `${board.names[index]}, slot ${index + 1}${board.fills[index] === 'grey' ? ', placed' : ''}`,
        })),
        { name: 'Hint', description: HintDescription },
        { name: 'Reset', description: ResetDescription },
    ];
}

async function checkTree(page, board, when) {
    // A focused button whose book changed gave its place to a new one; the old one, off the board
    // and out of the tab order, leaves the page half a second later. The descriptions of the
    // start come in a task after the rules take presses.
    await page.waitForFunction(() => document.querySelectorAll('#Board > button:not([id])').length === 0
        && [...document.querySelectorAll('#Board > button')].every((button) => button.hasAttribute('aria-describedby')),
        null, { timeout: 5000 });
    const { buttons, live } = await axButtons(page);
    assert.equal(buttons.length, 68, `${when}: ${buttons.length} buttons in the accessibility tree, expected 68`);
    const expected = expectedButtons(board);
    const wrong = buttons.map((button, index) => [button, expected[index], index])
        .filter(([seen, want]) => seen.name !== want.name || seen.description !== want.description)
        .map(([seen, want, index]) => `button ${index + 1}: ${JSON.stringify(seen)}, expected ${JSON.stringify(want)}`);
    assert.deepEqual(wrong.slice(0, 4), [], `${when}: names and descriptions`);
    assert.ok(live >= 1, `${when}: no polite live region in the accessibility tree`);
}

const answer = (page) => page.evaluate(() => document.getElementById('Answer')?.textContent ?? null);

test('the accessibility tree has the desktop\'s 68 buttons, and the live region answers each kind of press', async () => {
    const { page, close } = await openPage(session.browser, { viewport: { width: 480, height: 480 } });
    const oracle = await Oracle.start('--rules');
    try {
        await gotoBoard(page, session.server.url);
        await checkTree(page, oracle.board, 'at the start');

        let last = await answer(page);
        // Waits for the answer, up to the reset notice's hold and more; `twice` is an answer equal to
        // the one before, which must still differ in its raw text, so that a screen reader hears it.
        const expectAnswer = async (what, words, { twice = false, same = false } = {}) => {
            let seen;
            const deadline = Date.now() + 2000;
            do {
                seen = await answer(page);
                const stripped = seen?.replaceAll('\u00a0', '');
                if (stripped === words && (same ? seen === last : seen !== last || !twice))
                    break;
                await page.waitForTimeout(20);
            } while (Date.now() < deadline);
            assert.equal(seen?.replaceAll('\u00a0', ''), words, `after ${what}, the live region`);
            if (twice)
                assert.notEqual(seen, last, `after ${what}, the same answer again must differ from the last (a trailing U+00A0)`);
            if (same)
                assert.equal(seen, last, `after ${what}, the live region must not change`);
            last = seen;
        };
        const press = async (button) => {
            const stepBefore = oracle.board.step;
            await clickOn(page, `AFButton${button}`);
            await oracle.apply({ kind: 'press', button });
            return stepBefore;
        };

        await press(30);
        await expectAnswer('a correct move', `Genesis, slot 1. Score ${oracle.board.score}.`);
        await checkTree(page, oracle.board, 'after Genesis is placed');
        await press(1);
        await expectAnswer('an inert press', `Genesis, slot 1. Score ${oracle.board.score}.`, { same: true });
        await press(27);
        await expectAnswer('a wrong press', `Wrong, score ${oracle.board.score}.`);
        await press(27);
        await expectAnswer('a second wrong press', `Wrong, score ${oracle.board.score}.`);
        await clickOn(page, 'AFButton67');
        await oracle.apply({ kind: 'hint' });
        await expectAnswer('Hint', 'Hint: E.');
        await page.keyboard.press('h');
        await oracle.apply({ kind: 'hint' });
        await expectAnswer('H again', 'Hint: E.', { twice: true });
        await page.keyboard.press('s');
        await expectAnswer('S', `Score ${oracle.board.score}. 1 of 66 placed.`);
        await page.keyboard.press('s');
        await expectAnswer('S again', `Score ${oracle.board.score}. 1 of 66 placed.`, { twice: true });
        await clickOn(page, 'Reset');
        await oracle.apply({ kind: 'reset' });
        await expectAnswer('Reset', 'New game. Score 0.');
        await checkTree(page, oracle.board, 'after Reset');

        while (oracle.board.step < 66)
            await press(oracle.board.due);
        await checkTree(page, oracle.board, 'before the last move');
        const slot = await press(oracle.board.due);
        await expectAnswer('the last move', `${oracle.board.names[slot - 1]}, slot 66. Score ${oracle.board.score}. Board complete.`);
        await clickOn(page, 'AFButton67');
        await expectAnswer('Hint on the complete board', 'No hint: the board is complete.');
        await checkTree(page, oracle.board, 'on the complete board');
        console.log('accessibility tree: 68 buttons named and described as on the desktop; the live region answered every kind of press');
    } finally {
        oracle.stop();
        await close();
    }
});

// In the browser's light scheme and its dark one, where axe judges the dark style's colour contrast.
for (const scheme of ['light', 'dark']) test(`axe-core finds no violation, at the start and in a game, on a phone, in the ${scheme} scheme`, async () => {
    const axe = join(ProjectRoot, 'node_modules', 'axe-core', 'axe.min.js');
    const Phone = { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true, colorScheme: scheme };

    // The policy refuses a script tag a test adds; that is the policy working, and is said so.
    const probe = await openPage(session.browser, Phone);
    let refused;
    try {
        await gotoBoard(probe.page, session.server.url);
        await probe.page.addScriptTag({ path: axe }).catch(() => {});
        refused = !(await probe.page.evaluate(() => typeof window.axe === 'object'));
    } finally {
        await probe.close(/Content Security Policy/);
    }

    // axe comes in as the browser's own script before the page's, which the page's policy leaves be.
    const { page, close } = await openPage(session.browser, Phone);
    try {
        await page.addInitScript({ path: axe });
        await gotoBoard(page, session.server.url);
        const run = () => page.evaluate(async () => {
            const result = await window.axe.run(document, {
                runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
            });
            return {
                version: window.axe.version,
                passes: result.passes.length,
                incomplete: result.incomplete.map((rule) => rule.id),
                violations: result.violations.map((rule) => ({
                    id: rule.id, impact: rule.impact, help: rule.help, nodes: rule.nodes.slice(0, 3).map((node) => node.target.join(' ')),
                })),
            };
        });
        assert.ok(await page.evaluate((name) => matchMedia(`(prefers-color-scheme: ${name})`).matches, scheme),
            `the page does not see prefers-color-scheme: ${scheme}`);
        const start = await run();
        for (const button of [30, 26, 27])
            await clickOn(page, `AFButton${button}`);
        await clickOn(page, 'AFButton67');
        const playing = await run();
        for (const [when, result] of [['at the start', start], ['in a game', playing]]) {
            console.log(`axe-core ${result.version} ${when}, ${scheme} scheme: ${result.passes} rules passed, ${result.violations.length} violations${result.violations.length ? `: ${JSON.stringify(result.violations)}` : ''}, incomplete: ${result.incomplete.join(', ') || 'none'}`);
        }
        console.log(`axe-core injected by addInitScript: the page's policy ${refused ? 'refused it as a script tag, as it should' : 'let a script tag in'}`);
        assert.ok(refused, 'the page\'s Content-Security-Policy let an injected inline script tag run');
        assert.deepEqual(start.violations, [], 'axe-core violations at the start');
        assert.deepEqual(playing.violations, [], 'axe-core violations in a game');
    } finally {
        await close();
    }
});

test('the instructions come after the board for a screen reader, with the rules\' scores and the page\'s keys', async () => {
    const { page, close } = await openPage(session.browser, { viewport: { width: 360, height: 740 } });
    const oracle = await Oracle.start('--rules');
    try {
        await gotoBoard(page, session.server.url);
        const cdp = await page.context().newCDPSession(page);
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        await cdp.detach();
        // The tree in reading order, as a screen reader walks it.
        const byId = new Map(nodes.map((node) => [node.nodeId, node]));
        const order = [];
        const walk = (node) => {
            if (!node.ignored)
                order.push(node);
            for (const child of node.childIds ?? [])
                walk(byId.get(child));
        };
        walk(nodes.find((node) => !node.parentId));
        const at = (test) => order.findIndex(test);
        const lastButton = order.map((node) => node.role?.value).lastIndexOf('button');
        const heading = at((node) => node.role?.value === 'heading' && node.name?.value === 'How to play');
        assert.ok(heading >= 0, 'no heading "How to play" in the accessibility tree');
        assert.ok(heading > lastButton, `"How to play" comes at ${heading} in reading order, before the board's last button at ${lastButton}`);
        const region = order[at((node) => node.role?.value === 'region' && node.name?.value === 'How to play')];
        assert.ok(region, 'the instructions are no region named "How to play"');

        // What a correct press, a wrong one and a hint do to the score, by the desktop's rules.
        const score = (board) => Number(board.score);
        const afterMove = score(await oracle.apply({ kind: 'press', button: 30 }));
        const afterWrong = score(await oracle.apply({ kind: 'press', button: 27 }));
        await oracle.apply({ kind: 'hint' });
        const afterHint = score(await oracle.apply({ kind: 'press', button: 27 }));
        const signed = (value) => (value > 0 ? `\\+${value}` : `[−-]${-value}`);
        const amounts = { 'a correct press': afterMove, 'a wrong press': afterWrong - afterMove, 'a hint': afterHint - afterWrong - (afterWrong - afterMove) };
        const text = await page.evaluate(() => document.getElementById('HowToPlay').textContent.replace(/\s+/g, ' '));
        for (const [what, amount] of Object.entries(amounts))
            assert.match(text, new RegExp(`${signed(amount)}\\b`), `the instructions do not give ${what}'s ${amount}`);
        // The keys that Hint's and Reset's descriptions name.
        const keys = await page.evaluate(() => ['AFButton67-about', 'Reset-about']
            .map((id) => /\(([^()]+)\)\s*$/.exec(document.getElementById(id).textContent)?.[1]));
        for (const key of keys)
            assert.ok(key && text.includes(key), `the instructions do not name the key ${key}`);
        console.log(`instructions: "How to play" at ${heading} in reading order, after the board's last button at ${lastButton}; `
            + `they give ${Object.entries(amounts).map(([what, amount]) => `${amount} for ${what}`).join(', ')} and the keys ${keys.join(', ')}`);
    } finally {
        oracle.stop();
        await close();
    }
});
