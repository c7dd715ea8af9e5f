// SPDX-License-Identifier: GPL-3.0-or-later
// The page when its rules do not load: the WebAssembly refused, cut off or cut short, the glue
// refused, a WebAssembly that does not start, and WebAssembly turned off. Each ends in words the
// player understands, in an alert a screen reader speaks, with the board out of play and a press
// made before the failure not counted; the Reload it offers plays once the file comes. A
// WebAssembly served with another type plays as it is.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
    launchChromium, startServer, siteFolder, openPage, Oracle, settledBoard, readBoard, clickOn, ProjectRoot,
} from './harness.mjs';

const Words = {
    load: 'The game could not be loaded: part of it did not arrive, or arrived damaged. '
        + 'Check your connection, then reload the page.',
    unsupported: 'The game cannot run in this browser: it needs WebAssembly, which is turned off or missing here. '
        + 'Turn it on, or open the page in another browser.',
    start: 'The game could not start. Reload the page; if that does not help, try again later.',
};
const NotCounted = ' What you pressed was not counted.';

// Two WebAssembly modules of another program: one with nothing in it, which compiles and
// instantiates but gives the rules nothing to start; one that asks for a function the page's
// glue does not have, as a glue and a WebAssembly of two builds would.
const EmptyModule = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
const ForeignModule = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
    0x02, 0x08, 0x01, 0x01, 0x61, 0x02, 0x7a, 0x7a, 0x00, 0x00]);

let site;
let server;
let browser;
let noWasmBrowser;
before(async () => {
    site = siteFolder();
    server = await startServer(site);
    browser = await launchChromium();
    // As a browser whose JavaScript optimizer is turned off (Chrome's setting and policy, Edge's
    // enhanced security): V8 runs without its compilers and has no WebAssembly at all.
    noWasmBrowser = await launchChromium({ args: ['--js-flags=--jitless'] });
});
after(async () => {
    await browser?.close();
    await noWasmBrowser?.close();
    await server?.stopped();
});

const wasm = () => readFileSync(join(site, 'bookorder.wasm'));
// A request for `file`, whatever its query: the page names each file with its digest.
const fileNamed = (file) => (url) => url.pathname.endsWith(`/${file}`);

// Runs `body` on a page, then closes the page; a failure of the body comes first, with what the
// page printed after it, rather than hidden by it.
async function onPage(opened, expected, body) {
    let failure = null;
    try {
        await body(opened.page);
    } catch (error) {
        failure = error;
    }
    try {
        await opened.close(expected);
    } catch (error) {
        if (!failure)
            throw error;
        failure.message += `; and ${error.message}`;
    }
    if (failure)
        throw failure;
}

// Chromium's own lines for a refused file and for a preloaded file the page never used, and
// Playwright's for the worker it keeps out, so that its routes see every request.
const Expected = /Failed to load resource|net::ERR_|was preloaded using link preload but not used|^console warning: Service Worker registration blocked by Playwright$/;
const Phone = { viewport: { width: 360, height: 740 }, serviceWorkers: 'block' };

// How each failure is made: which file, and what comes instead. `held` answers only once the
// player has pressed, so that the press comes before the failure.
const Cases = [
    { name: 'the WebAssembly refused (403)', file: 'bookorder.wasm', held: true, words: Words.load,
        answer: (route) => route.fulfill({ status: 403, contentType: 'text/plain', body: 'Forbidden\n' }) },
    { name: 'the connection reset during the WebAssembly', file: 'bookorder.wasm', held: true, words: Words.load,
        answer: (route) => route.abort('connectionreset') },
    { name: 'the WebAssembly cut short', file: 'bookorder.wasm', held: true, words: Words.load,
        answer: (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: wasm().subarray(0, wasm().length >> 1) }) },
    { name: 'a captive portal\'s page instead of the WebAssembly', file: 'bookorder.wasm', held: true, words: Words.load,
        answer: (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<!DOCTYPE html><title>Sign in</title>' }) },
    { name: 'the glue refused (404)', file: 'bookorder.js', held: false, words: Words.load,
        answer: (route) => route.fulfill({ status: 404, contentType: 'text/plain', body: 'Not found\n' }) },
    { name: 'a WebAssembly with nothing in it', file: 'bookorder.wasm', held: true, words: Words.start,
        answer: (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: EmptyModule }) },
    { name: 'a WebAssembly of another build', file: 'bookorder.wasm', held: true, words: Words.start,
        answer: (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: ForeignModule }) },
    { name: 'WebAssembly turned off', noWasm: true, held: false, words: Words.unsupported },
];

// What Chromium's accessibility tree holds: the alert's text, and the board's controls that are
// not disabled.
async function accessibleFailure(page) {
    const cdp = await page.context().newCDPSession(page);
    try {
        const { nodes } = await cdp.send('Accessibility.getFullAXTree');
        const byId = new Map(nodes.map((node) => [node.nodeId, node]));
        const text = (node) => (node.role?.value === 'StaticText' ? node.name?.value ?? ''
            : (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(text).join(''));
        const alerts = nodes.filter((node) => !node.ignored && node.role?.value === 'alert');
        const property = (node, name) => node.properties?.find((entry) => entry.name === name)?.value.value;
        const enabled = nodes.filter((node) => !node.ignored && node.role?.value === 'button'
            && node.name?.value !== 'Reload' && property(node, 'disabled') !== true);
        return {
            alerts: alerts.map((node) => ({ text: text(node), live: property(node, 'live') })),
            enabled: enabled.map((node) => node.name?.value),
        };
    } finally {
        await cdp.detach();
    }
}

// The board as the page shows it once the rules have failed: read, then pressed, then read again.
async function failedBoard(page) {
    const before = await readBoard(page);
    await clickOn(page, 'AFButton30');
    await page.keyboard.press('h');
    const after = await readBoard(page);
    return page.evaluate(({ before, after }) => ({
        changedByAPress: JSON.stringify(before) !== JSON.stringify(after),
        board: after,
        ready: document.getElementById('BoardForm').hasAttribute('data-ready'),
        answer: document.getElementById('Answer').textContent,
        shown: document.getElementById('FailureText').textContent,
        disabled: [...document.querySelectorAll('#Board button')].filter((button) => button.disabled).length,
        controls: document.querySelectorAll('#Board button').length,
        dimmed: Number(getComputedStyle(document.getElementById('AFButton30')).opacity),
        reloadShown: document.getElementById('Reload')?.checkVisibility() ?? false,
    }), { before, after });
}

for (const failure of Cases) {
    test(`the rules do not load, ${failure.name}: the player is told, in an alert, and the board is out of play`, async () => {
        await onPage(await openPage(failure.noWasm ? noWasmBrowser : browser, Phone), Expected, async (page) => {
        let release = () => {};
        const pressed = new Promise((resolve) => { release = resolve; });
        const failing = failure.file ? fileNamed(failure.file) : null;
        if (failing) {
            await page.route(failing, async (route) => {
                if (failure.held)
                    await pressed;
                await failure.answer(route);
            });
        }
        await page.goto(server.url, { waitUntil: 'commit' });
        if (failure.held) {
            // The page's script listens; the rules wait for their file.
            await page.waitForFunction(() => document.readyState !== 'loading');
            await clickOn(page, 'AFButton30');
            release();
        }
        await page.waitForSelector('#BoardForm[data-failed]', { timeout: 10000 }).catch(async () => {
            const state = await page.evaluate(() => ({
                ready: document.getElementById('BoardForm').hasAttribute('data-ready'),
                told: document.getElementById('FailureText')?.textContent ?? null,
            }));
            throw new Error(`expected the page to show the failure within 10 s; it shows none (takes presses: ${state.ready}, words: ${JSON.stringify(state.told)})`);
        });
        const expected = failure.words + (failure.held ? NotCounted : '');
        const seen = await failedBoard(page);
        const heard = await accessibleFailure(page);
        console.log(`failed load, ${failure.name}: shown "${seen.shown}"; announced ${JSON.stringify(heard.alerts)}; ${seen.disabled} of ${seen.controls} controls disabled, at opacity ${seen.dimmed}`);

        assert.equal(seen.shown, expected, 'the words shown');
        assert.deepEqual(heard.alerts, [{ text: expected, live: 'assertive' }], 'the alerts in the accessibility tree');
        assert.deepEqual(heard.enabled, [], 'controls of the board a screen reader finds enabled');
        assert.equal(seen.disabled, 68, `${seen.disabled} of the board's ${seen.controls} controls disabled`);
        assert.ok(seen.dimmed < 0.5, `the board's buttons at opacity ${seen.dimmed}, expected dimmed`);
        assert.equal(seen.ready, false, 'the page says it takes presses');
        assert.equal(seen.changedByAPress, false, 'a press on the failed board changed it');
        assert.equal(seen.answer, '', 'the live region reported a press');
        assert.equal(seen.board.score, '0', 'the score after the failure');
        assert.ok(seen.board.fills.every((fill) => fill === 'white'), `a slot was placed: ${seen.board.fills.join(' ')}`);
        assert.ok(seen.reloadShown, 'no Reload shown');

        if (failure.file) {
            // The file comes again: Reload, as the page says, plays.
            await page.unroute(failing);
            await page.click('#Reload');
            await page.waitForSelector('#BoardForm[data-ready]', { timeout: 10000 });
            const oracle = await Oracle.start('--rules');
            try {
                const button = oracle.board.due;
                await clickOn(page, `AFButton${button}`);
                assert.deepEqual(await settledBoard(page, await oracle.apply({ kind: 'press', button })), [], 'a move after Reload');
            } finally {
                oracle.stop();
            }
        }
        });
    });
}

test('a WebAssembly served with another type plays as it is, and the page prints nothing', async () => {
    await onPage(await openPage(browser, Phone), /^console warning: Service Worker registration blocked by Playwright$/, async (page) => {
        let served = '';
        await page.route(fileNamed('bookorder.wasm'), async (route) => {
            const response = await route.fetch();
            served = 'application/octet-stream';
            await route.fulfill({ response, headers: { ...response.headers(), 'content-type': served } });
        });
        await page.goto(server.url);
        await page.waitForSelector('#BoardForm[data-ready]', { timeout: 10000 });
        assert.equal(served, 'application/octet-stream', 'the WebAssembly was not served through the route');
        const oracle = await Oracle.start('--rules');
        try {
            for (const button of [oracle.board.due, 1]) {
                await clickOn(page, `AFButton${button}`);
                assert.deepEqual(await settledBoard(page, await oracle.apply({ kind: 'press', button })), [], `the press on AFButton${button}`);
            }
        } finally {
            oracle.stop();
        }
        const failed = await page.evaluate(() => document.getElementById('BoardForm').hasAttribute('data-failed'));
        assert.equal(failed, false, 'the page shows a failure');
        console.log(`failed load: the WebAssembly served as ${served} played two presses, with nothing on the console`);
    });
});

test('axe-core finds no violation on the page whose rules did not load', async () => {
    await onPage(await openPage(browser, Phone), Expected, async (page) => {
        await page.addInitScript({ path: join(ProjectRoot, 'node_modules', 'axe-core', 'axe.min.js') });
        await page.route(fileNamed('bookorder.wasm'), (route) => route.fulfill({ status: 403, contentType: 'text/plain', body: 'Forbidden\n' }));
        await page.goto(server.url);
        await page.waitForSelector('#BoardForm[data-failed]', { timeout: 10000 });
        const result = await page.evaluate(async () => {
            const outcome = await window.axe.run(document, {
                runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
            });
            return {
                version: window.axe.version,
                passes: outcome.passes.length,
                violations: outcome.violations.map((rule) => ({ id: rule.id, help: rule.help, nodes: rule.nodes.slice(0, 3).map((node) => node.target.join(' ')) })),
            };
        });
        console.log(`axe-core ${result.version} on the failed page: ${result.passes} rules passed, ${result.violations.length} violations${result.violations.length ? `: ${JSON.stringify(result.violations)}` : ''}`);
        assert.deepEqual(result.violations, [], 'axe-core violations on the failed page');
        if (process.env.BOOKORDER_SHOT_DIR)
            await page.screenshot({ path: join(process.env.BOOKORDER_SHOT_DIR, 'failed-load.png') });
    });
});
