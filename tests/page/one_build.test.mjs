// SPDX-License-Identifier: GPL-3.0-or-later
// A returning visitor after an update: two sites built from the same sources but for the name of
// the function that starts the rules (a rename any refactoring makes, so that neither build's page
// script can start the other's rules), A visited, then the server switched to B and the page
// reloaded with one file answered late, or two: every load plays a whole build, A or B, never the
// failure message, and the visit once the network has answered plays B. The same with the worker
// stopped while the page waits for its late file, as the browser stops a worker whenever it likes:
// Chromium sends the request again to the worker it starts anew.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    ProjectRoot, launchChromium, startServer, openPage, gotoBoard, Oracle, settledBoard, clickOn, workerInCharge,
    onlyCache, startFront, siteVersion,
} from './harness.mjs';

const Late = 2500;
// The start function's name in A and in B, in every file that names it.
const Rename = { from: 'startGame', to: 'beginGame', files: ['web/pageentry.cpp', 'web/CMakeLists.txt', 'web/board.js'] };

let browser;
const closing = [];
const sites = {};
before(async () => {
    const work = mkdtempSync(join(tmpdir(), 'bookorder-two builds-'));
    closing.push(() => rmSync(work, { recursive: true, force: true }));
    sites.A = buildSite(work, 'A', () => {});
    sites.B = buildSite(work, 'B', (sources) => {
        for (const file of Rename.files) {
            const path = join(sources, file);
            const text = readFileSync(path, 'utf8');
            if (!text.includes(Rename.from))
                throw new Error(`${file} does not name ${Rename.from}: the test's rename no longer makes build B`);
            writeFileSync(path, text.replaceAll(Rename.from, Rename.to));
        }
        // So that the test can tell which build's page script runs.
        const script = join(sources, 'web', 'board.js');
        writeFileSync(script, `${readFileSync(script, 'utf8')}\ndocument.documentElement.dataset.build = "B";\n`);
    });
    browser = await launchChromium();
});
after(async () => {
    await browser?.close();
    for (const close of closing.reverse())
        await close();
});

// The page's build from a copy of the sources that `change` edits, by scripts/web.sh's commands;
// returns its site folder.
function buildSite(work, name, change) {
    const sources = join(work, `sources ${name}`);
    for (const part of ['rules', 'web', 'cmake', 'app', 'LICENSE'])
        cpSync(join(ProjectRoot, part), join(sources, part), { recursive: true });
    change(sources);
    const tree = join(work, `build ${name}`);
    const env = { ...process.env, NODE_PATH: ['/usr/share/nodejs', process.env.NODE_PATH].filter(Boolean).join(':') };
    for (const command of [['emcmake', 'cmake', '-S', join(sources, 'web'), '-B', tree, '-G', 'Ninja'],
        [process.env.BOOKORDER_CMAKE || 'cmake', '--build', tree]]) {
        const result = spawnSync(command[0], command.slice(1), { env, encoding: 'utf8' });
        if (result.error || result.status !== 0)
            throw new Error(`building site ${name}: ${command.join(' ')} failed: ${result.error?.message ?? ''}${result.stdout}${result.stderr}`);
    }
    return join(tree, 'site');
}


// A served copy of A behind a front, and the switch of its files to B's, dated later than A's so
// that the server's dates (whole seconds) tell them apart.
async function servedA() {
    const folder = mkdtempSync(join(tmpdir(), 'bookorder-site-'));
    closing.push(() => rmSync(folder, { recursive: true, force: true }));
    cpSync(sites.A, folder, { recursive: true });
    const server = await startServer(folder);
    closing.push(() => server.stopped());
    const front = await startFront(server.url);
    closing.push(() => front.close());
    const toB = () => {
        cpSync(sites.B, folder, { recursive: true, force: true });
        const later = Date.now() / 1000 + 5;
        for (const file of readdirSync(folder, { recursive: true }))
            utimesSync(join(folder, file), later, later);
    };
    return { front, toB };
}

// Reloads, runs `meanwhile` once the page has come, waits for the page to take presses or to
// fail, and plays the due move; returns the build whose page script ran.
async function reloadAndPlay(page, when, meanwhile = async () => {}) {
    await page.reload({ waitUntil: 'commit' });
    await meanwhile();
    const outcome = await page.waitForSelector('#BoardForm[data-ready], #BoardForm[data-failed]', { timeout: 15000 })
        .then(() => page.evaluate(() => ({
            failed: document.getElementById('BoardForm').hasAttribute('data-failed'),
            shown: document.getElementById('FailureText').textContent,
            build: document.documentElement.dataset.build ?? 'A',
        })), (error) => ({ failed: true, shown: `no board in 15 s (${error.message.split('\n')[0]})` }));
    assert.equal(outcome.failed, false, `${when}: the page failed: "${outcome.shown}"`);
    const oracle = await Oracle.start('--rules');
    try {
        const button = oracle.board.due;
        await clickOn(page, `AFButton${button}`);
        assert.deepEqual(await settledBoard(page, await oracle.apply({ kind: 'press', button })), [], `${when}: the move`);
    } finally {
        oracle.stop();
    }
    return outcome.build;
}

const Cases = [
    { late: 'the page', path: /^\/(index\.html)?$/ },
    { late: 'board.js', path: /^\/board\.js$/ },
    { late: 'bookorder.js', path: /^\/bookorder\.js$/ },
    { late: 'bookorder.wasm', path: /^\/bookorder\.wasm$/ },
    { late: 'board.js and bookorder.js', path: /^\/(board|bookorder)\.js$/ },
    { late: 'the page and bookorder.wasm', path: /^\/(index\.html|bookorder\.wasm)?$/ },
];

test('after an update, a reload with files late plays one whole build, and the next visit the new one', async () => {
    assert.notEqual(siteVersion(sites.A), siteVersion(sites.B), 'the two builds have one worker version');
    const seen = [];
    const failures = [];
    for (const { late, path } of Cases) {
        const { front, toB } = await servedA();
        const { page, close } = await openPage(browser);
        try {
            await gotoBoard(page, front.url);
            await workerInCharge(page);
            await gotoBoard(page, front.url);
            toB();
            front.set('late', Late, path);
            const reloaded = await reloadAndPlay(page, `${late} ${Late} ms late`);
            // The network answers, late as it is: once the new worker has its files, a visit is B.
            await onlyCache(page, siteVersion(sites.B), 30000);
            const next = await reloadAndPlay(page, `the visit after the network answered, ${late} still late`);
            assert.equal(next, 'B', `the visit after the network answered (${late} late) played build ${next}`);
            seen.push(`${late} late: played ${reloaded}, then ${next}`);
        } catch (error) {
            failures.push(`${late} late: ${error.message.split('\n')[0]}`);
        } finally {
            await close().catch((error) => failures.push(`${late} late: ${error.message}`));
        }
    }
    for (const line of seen)
        console.log(`one build: ${line}`);
    assert.deepEqual(failures, [], 'loads that did not play one build');
});

// Long enough for the page's requests to reach the worker, well before the late file comes.
const StopAfter = 300;

test('a worker stopped while a file is late gives the page its own build\'s file all the same', async () => {
    const seen = [];
    const failures = [];
    for (const { late, path } of Cases.filter((each) => each.late !== 'the page' && !each.late.startsWith('the page '))) {
        const { front, toB } = await servedA();
        const { page, close } = await openPage(browser);
        const cdp = await page.context().newCDPSession(page);
        try {
            await gotoBoard(page, front.url);
            await workerInCharge(page);
            await gotoBoard(page, front.url);
            toB();
            front.set('late', Late, path);
            await cdp.send('ServiceWorker.enable');
            const reloaded = await reloadAndPlay(page, `${late} ${Late} ms late, the worker stopped ${StopAfter} ms into the load`, async () => {
                await new Promise((resolve) => setTimeout(resolve, StopAfter));
                await cdp.send('ServiceWorker.stopAllWorkers');
            });
            seen.push(`${late} late, the worker stopped: played ${reloaded}`);
        } catch (error) {
            failures.push(`${late} late: ${error.message.split('\n')[0]}`);
        } finally {
            await cdp.detach().catch(() => {});
            await close().catch((error) => failures.push(`${late} late: ${error.message}`));
        }
    }
    for (const line of seen)
        console.log(`one build: ${line}`);
    assert.deepEqual(failures, [], 'loads with the worker stopped that did not play one build');
});
