// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a network that is there but does not answer: after one visit, a reload through a
// server that accepts the connection and never answers, through one that answers only after
// 10 s, and through a proxy that refuses WebAssembly, gives a playable board within 3 s, as a
// reload with the network gone does; and a new build still reaches the player once the slow
// network has answered, on the next visit.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, rmSync, utimesSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    launchChromium, startServer, siteFolder, openPage, gotoBoard, Oracle, settledBoard, clickOn, workerInCharge,
    rebuildSite, rebuildMark, onlyCache, startFront, siteVersion, workerFiles,
} from './harness.mjs';

const PlayableWithin = 3000;
const SlowAnswer = 10000;

let browser;
const closing = [];
before(async () => {
    browser = await launchChromium();
});
after(async () => {
    await browser?.close();
    for (const close of closing.reverse())
        await close();
});

// A copy of the site, free to change, served behind a front. Its files are dated a month back, as
// on a host where the build has stood a while: the browser's HTTP cache then takes them for fresh
// for days, and a new worker must not precache the last build's files from there.
async function frontedCopy() {
    const folder = mkdtempSync(join(tmpdir(), 'bookorder-site-'));
    closing.push(() => rmSync(folder, { recursive: true, force: true }));
    cpSync(siteFolder(), folder, { recursive: true });
    const monthAgo = Date.now() / 1000 - 30 * 24 * 3600;
    for (const file of readdirSync(folder, { recursive: true }))
        utimesSync(join(folder, file), monthAgo, monthAgo);
    const server = await startServer(folder);
    closing.push(() => server.stopped());
    const front = await startFront(server.url);
    closing.push(() => front.close());
    return { folder, front };
}

// Reloads the page and plays the due move; returns the milliseconds from the reload until the
// page took presses and until the move was on the board, or fails once `limit` ms have passed.
async function timedReload(page, limit, when) {
    const oracle = await Oracle.start('--rules');
    try {
        const started = Date.now();
        // Only the page's own readiness counts: the load event may wait on files nobody needs.
        try {
            await page.reload({ waitUntil: 'commit', timeout: limit });
            await page.waitForSelector('#BoardForm[data-ready]', { timeout: Math.max(1, limit - (Date.now() - started)) });
        } catch (error) {
            throw new Error(`${when}: the board took no press ${Date.now() - started} ms after the reload began, expected within ${PlayableWithin} ms (${error.message.split('\n')[0]})`);
        }
        const ready = Date.now() - started;
        const button = oracle.board.due;
        await clickOn(page, `AFButton${button}`);
        const differences = await settledBoard(page, await oracle.apply({ kind: 'press', button }));
        assert.deepEqual(differences, [], `${when}: the move after the reload`);
        return { ready, played: Date.now() - started };
    } finally {
        oracle.stop();
    }
}

const shown = ({ ready, played }) => `ready ${ready} ms, a move played ${played} ms after the reload`;

test('after one visit a reload on a silent and on a slow network plays within 3 s, and a new build comes on the next visit', async () => {
    const { folder, front } = await frontedCopy();
    const { context, page, close } = await openPage(browser);
    try {
        await gotoBoard(page, front.url);
        await workerInCharge(page);

        await context.setOffline(true);
        const gone = await timedReload(page, 10000, 'the network gone');
        await context.setOffline(false);

        front.set('silent');
        const silent = await timedReload(page, 10000, 'a server that never answers');

        front.set('no-wasm');
        const refused = await timedReload(page, 10000, 'a proxy that refuses WebAssembly');

        // The build the slow server now holds is a new one; the reload cannot wait for it.
        const previous = siteVersion(folder);
        const version = rebuildSite(folder);
        front.set('slow', SlowAnswer);
        const slow = await timedReload(page, 10000, `a server that answers after ${SlowAnswer / 1000} s`);
        assert.equal(await rebuildMark(page), '', 'the reload on the slow network waited for the new build');

        console.log(`silent network: with the network gone ${shown(gone)}`);
        console.log(`silent network: with a server that never answers ${shown(silent)}`);
        console.log(`silent network: with a proxy that refuses WebAssembly (403) ${shown(refused)}`);
        console.log(`silent network: with a server that answers after ${SlowAnswer / 1000} s ${shown(slow)}`);
        for (const [figures, when] of [[silent, 'a server that never answers'], [refused, 'a proxy that refuses WebAssembly'], [slow, 'a slow server']])
            assert.ok(figures.played <= PlayableWithin, `${when}: ${shown(figures)}, expected within ${PlayableWithin} ms`);

        // Once the slow network has answered, the browser has the new worker and its cache: the
        // next visit plays the new build, as quickly.
        // The worker fetches every file of every language, each connection held the slow
        // answer's time: Chromium 156 took three files a round, on three connections each once.
        // Half a round a file is room enough, with the rounds of the worker itself.
        const files = workerFiles(folder);
        const waited = Date.now();
        await onlyCache(page, version, (Math.ceil(files.length / 2) + 3) * SlowAnswer, previous);
        const arrived = Date.now() - waited;
        const next = await timedReload(page, 10000, 'the visit after the new build came');
        assert.equal(await rebuildMark(page), 'changed', 'the visit after the slow network answered still had the old board.js');
        assert.ok(next.played <= PlayableWithin, `the next visit on the slow network: ${shown(next)}, expected within ${PlayableWithin} ms`);
        console.log(`silent network: the new build was in the worker's cache ${arrived} ms after that reload's move; the next visit had it, ${shown(next)}`);
    } finally {
        await close();
    }
});
