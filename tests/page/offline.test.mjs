// SPDX-License-Identifier: GPL-3.0-or-later
// The page offline: after one visit it loads and plays with the server gone and the network cut,
// and after a rebuild with a changed file the next visit gets the new file, online and offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    launchChromium, startServer, siteFolder, openPage, gotoBoard, Oracle, settledBoard, clickOn, workerInCharge,
    rebuildSite, rebuildMark, onlyCache, siteVersion, workerFiles,
} from './harness.mjs';

let browser;
const servers = [];
const folders = [];
before(async () => {
    browser = await launchChromium();
});
after(async () => {
    await browser?.close();
    for (const server of servers)
        await server.stopped();
    for (const folder of folders)
        rmSync(folder, { recursive: true, force: true });
});

// A copy of the site on a server of its own, free to change and to stop.
async function servedCopy() {
    const folder = mkdtempSync(join(tmpdir(), 'bookorder-site-'));
    folders.push(folder);
    cpSync(siteFolder(), folder, { recursive: true });
    const server = await startServer(folder);
    servers.push(server);
    return { folder, server };
}

async function playsAMove(page, language) {
    const oracle = await Oracle.start('--rules', language);
    try {
        const button = oracle.board.due;
        await clickOn(page, `AFButton${button}`);
        const differences = await settledBoard(page, await oracle.apply({ kind: 'press', button }));
        assert.deepEqual(differences, [], 'a move offline');
    } finally {
        oracle.stop();
    }
}

test('after one visit the page loads and plays a move with the server stopped and the network cut', async () => {
    const { server } = await servedCopy();
    const { context, page, close } = await openPage(browser);
    try {
        await gotoBoard(page, server.url);
        const claimed = await workerInCharge(page);
        await server.stopped();
        await context.setOffline(true);
        await page.reload();
        await page.waitForSelector('#BoardForm[data-ready]', { timeout: 10000 });
        await playsAMove(page);
        // A visit in a new tab as well, not only a reload.
        const tab = await context.newPage();
        await gotoBoard(tab, server.url);
        console.log(`offline: the worker ${claimed ? 'took control on the first visit' : 'controlled the page after one reload'}; the page loaded and played offline`);
    } finally {
        await close();
    }
});

// Which files the worker's cache in the page's scope holds.
const cachedFiles = (page) => page.evaluate(async () => {
    const scope = new URL('./', location.href).href;
    const names = (await caches.keys()).filter((name) => name.endsWith(` ${scope}`));
    const cache = await caches.open(names[names.length - 1]);
    return (await cache.keys()).map((request) => request.url.slice(scope.length) || './');
});

test('the first visit keeps its own language; from the second on, every language loads and plays offline', async () => {
    const { folder, server } = await servedCopy();
    const { context, page, close } = await openPage(browser);
    try {
        await gotoBoard(page, server.url);
        await workerInCharge(page);
        const all = workerFiles(folder);
        const first = await cachedFiles(page);
        assert.ok(!first.some((file) => /^(index\..+\.html|bookorder-.+)$/.test(file)), `the first visit kept ${first}`);
        // The next visit, with the worker in charge, asks for the rest once it is idle.
        await gotoBoard(page, server.url);
        const kept = Date.now();
        while (Date.now() - kept < 10000 && (await cachedFiles(page)).length < all.length)
            await page.waitForTimeout(100);
        assert.deepEqual((await cachedFiles(page)).sort(), [...all].sort(), 'the worker\'s cache after the second visit');
        console.log(`offline: the first visit kept ${first.length} files, its own language's; the second all ${all.length}, ${Date.now() - kept} ms after it opened`);
        // A third visit asks again, and the worker, which holds every language, fetches none.
        const fetched = [];
        const watch = (request) => {
            if (request.serviceWorker() && /\/(index\.[^/]+\.html|bookorder[^/]*)(\?|$)/.test(request.url()))
                fetched.push(request.url());
        };
        context.on('request', watch);
        await gotoBoard(page, server.url);
        await page.evaluate(() => new Promise((resolve) => requestIdleCallback(() => setTimeout(resolve, 1000))));
        context.off('request', watch);
        assert.deepEqual(fetched, [], 'the worker fetched again what it held');
        await server.stopped();
        await context.setOffline(true);
        const languages = await page.evaluate(() => Array.from(document.querySelectorAll('#Languages a'), (link) => link.hreflang));
        assert.ok(languages.length > 1, `the list of languages holds ${languages}`);
        for (const language of languages) {
            await gotoBoard(page, `${server.url}?lang=${language}`);
            assert.equal(await page.evaluate(() => document.documentElement.lang), language);
            await playsAMove(page, language);
        }
        // And by a link of the list, as a player goes.
        await page.click('#Languages a[hreflang="ko"]');
        await page.waitForSelector('html[lang="ko"] #BoardForm[data-ready]', { timeout: 10000 });
        await playsAMove(page, 'ko');
        console.log(`offline: ${languages.join(', ')} each loaded and played a move with the server gone`);
    } finally {
        await close();
    }
});

test('after one visit in Spanish the site\'s own address opens offline, in Spanish', async () => {
    const { server } = await servedCopy();
    const { context, page, close } = await openPage(browser, { locale: 'es-ES' });
    try {
        await gotoBoard(page, server.url);
        await workerInCharge(page);
        assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
        await server.stopped();
        await context.setOffline(true);
        // As an installed app opens its start address, in a browser set to English now.
        const tab = await context.newPage();
        await gotoBoard(tab, server.url);
        assert.equal(await tab.evaluate(() => document.documentElement.lang), 'es');
        await playsAMove(tab, 'es');
        console.log(`offline: the site's address opened ${tab.url()} in Spanish, which the first visit kept`);
    } finally {
        await close();
    }
});

test('after a rebuild with a changed file the next visit gets it, and offline too', async () => {
    const { folder, server } = await servedCopy();
    const { context, page, close } = await openPage(browser);
    const mark = () => rebuildMark(page);
    try {
        await gotoBoard(page, server.url);
        await workerInCharge(page);
        assert.equal(await mark(), '', 'the unchanged script already sets the mark');
        const previous = siteVersion(folder);

        const version = rebuildSite(folder);
        assert.notEqual(version, previous, 'the stamp did not change with the file');

        await gotoBoard(page, server.url);
        assert.equal(await mark(), 'changed', 'the next visit after the rebuild still had the old board.js');

        // The new worker replaces the old one and its cache, so that offline, too, the new file is served.
        await onlyCache(page, version, 10000, previous);
        await server.stopped();
        await context.setOffline(true);
        await gotoBoard(page, server.url);
        assert.equal(await mark(), 'changed', 'offline after the rebuild, the old board.js came back');
        console.log(`rebuild: the next visit got the changed board.js; the worker's cache became ${version} alone, and served it offline`);
    } finally {
        await close();
    }
});
