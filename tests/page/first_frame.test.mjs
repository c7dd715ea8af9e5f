// SPDX-License-Identifier: GPL-3.0-or-later
// The board's first frame draws its captions in their face, which is loaded before any of the
// board is parsed: no frame shows a board of invisible captions. No frame shows part of the
// board either, though the page arrive in two parts with a pause inside the board. The rules
// start only once the board has been drawn, so that they never hold back its first frame: after
// a frame with the whole document in it has been painted, though the page arrive in two parts
// with a pause after the board, its first frame then holding the board and not the rest. The
// buttons' descriptions, which the rules write after they take presses, follow.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { launchChromium, siteFolder, openPage, BoardIds } from './harness.mjs';

// Where the page may be cut (?cut=), and how long its second part comes after the first.
const Cuts = { board: '<button id="AFButton34"', after: '<div id="Answer"' };
const PauseMs = 400;
// Each visit of a page in parts: a start that did not wait would come before the whole
// document's frame in most of them.
const Visits = 3;

const Types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// The site, each page of it whole or cut in two where ?cut= says.
function startSplitServer(root) {
    const server = createServer((request, response) => {
        const address = new URL(request.url, 'http://localhost');
        const name = address.pathname === '/' ? 'index.html' : decodeURIComponent(address.pathname.slice(1));
        const file = normalize(join(root, name));
        let body;
        try {
            if (!file.startsWith(root))
                throw new Error('outside the site');
            body = readFileSync(file);
        } catch {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': Types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
        const text = body.toString('utf8');
        const where = address.searchParams.get('cut');
        const cut = Object.hasOwn(Cuts, where) ? text.indexOf(Cuts[where]) : -1;
        if (extname(file) !== '.html' || cut < 0) {
            response.end(body);
            return;
        }
        response.write(text.slice(0, cut));
        setTimeout(() => response.end(text.slice(cut)), PauseMs);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Before the page's own code: every frame until one has the whole document in it, each noted
// with how much of the board it held and as painted by a task after it; whether the board's
// face had loaded when its first button was parsed, before any frame could draw it; and whether
// a frame of the whole document was painted when the board took presses.
function watchFrames() {
    const seen = { frames: [], ready: null, drawnBefore: null, faceAtParse: null };
    Object.defineProperty(window, 'firstFrames', { value: seen });
    // The family the board's style asks for first, read from the sheet, so that nothing here has
    // the browser work out a style before its first frame does.
    const boardFamily = () => {
        for (const sheet of document.styleSheets) {
            for (const rule of sheet.cssRules) {
                if (rule.selectorText === '#BoardForm' && rule.style.fontFamily)
                    return rule.style.fontFamily.split(',')[0].trim().replace(/["']/g, '');
            }
        }
        return null;
    };
    new MutationObserver((changes, observer) => {
        if (!document.getElementById('AFButton1'))
            return;
        observer.disconnect();
        const family = boardFamily();
        seen.faceAtParse = { family, loaded: [...document.fonts].some((face) =>
            face.family.replace(/["']/g, '') === family && face.status === 'loaded') };
    }).observe(document, { subtree: true, childList: true });
    requestAnimationFrame(function frame() {
        const entry = { whole: document.readyState !== 'loading', board: document.querySelectorAll('#Board > *').length, painted: false };
        seen.frames.push(entry);
        setTimeout(() => { entry.painted = true; });
        if (!entry.whole)
            requestAnimationFrame(frame);
    });
    new MutationObserver(() => {
        if (seen.ready === null && document.querySelector('#BoardForm[data-ready]')) {
            seen.ready = performance.now();
            seen.drawnBefore = seen.frames.some((entry) => entry.whole && entry.painted);
        }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
}

let browser;
let server;
before(async () => {
    browser = await launchChromium();
    server = await startSplitServer(siteFolder());
});
after(async () => {
    await browser?.close();
    server?.close();
});

// A browser older than Uint8Array.fromBase64 (Chromium 140, Firefox 133, Safari 18.2) makes the
// face by atob().
const WithoutFromBase64 = () => { delete Uint8Array.fromBase64; };
const Arrivals = [
    { name: 'whole', query: '', visits: 1 },
    { name: 'in two parts, cut inside the board', query: '?cut=board', visits: Visits },
    { name: 'in two parts, cut after the board', query: '?cut=after', visits: Visits },
    { name: 'whole, in a browser without Uint8Array.fromBase64', query: '', visits: 1, browser: WithoutFromBase64 },
];

for (const arrival of Arrivals) {
    test(`a page that arrives ${arrival.name} draws its board's first frame whole and in the captions' face, takes presses only once a frame with the whole board is drawn, and describes every button`, async () => {
        for (let visit = 1; visit <= arrival.visits; ++visit) {
            const { page, close } = await openPage(browser);
            try {
                if (arrival.browser)
                    await page.addInitScript(arrival.browser);
                await page.addInitScript(watchFrames);
                await page.goto(`http://127.0.0.1:${server.address().port}/${arrival.query}`);
                await page.waitForSelector('#BoardForm[data-ready]', { timeout: 10000 });
                const seen = await page.evaluate(() => window.firstFrames);
                const when = `visit ${visit}, frames ${JSON.stringify(seen.frames)}`;
                if (arrival.query === '?cut=after')
                    assert.ok(!seen.frames[0].whole, `${when}: the first frame came with the whole page, which this case needs cut`);
                const board = await page.evaluate(() => document.querySelectorAll('#Board > *').length);
                assert.ok(seen.frames.every((frame) => frame.board === board), `${when}: a frame was drawn with part of the board's ${board} controls`);
                assert.equal(seen.drawnBefore, true, `${when}: the board took presses before a frame of the whole board was painted`);
                assert.ok(seen.faceAtParse?.family, `${when}: no family found for the board in its style sheet`);
                assert.ok(seen.faceAtParse.loaded, `${when}: the board was parsed before its face "${seen.faceAtParse.family}" `
                    + 'had loaded, so that its first frame may draw the captions invisible');
                await page.waitForFunction((ids) => ids.every((id) => {
                    const about = document.getElementById(document.getElementById(id).getAttribute('aria-describedby'));
                    return about && about.textContent.includes(', ');
                }), BoardIds, { timeout: 2000 });
                if (visit === arrival.visits)
                    console.log(`arriving ${arrival.name}: ${seen.frames.length - 1} frame(s) of part of the page before the whole board's, the rules at ${seen.ready.toFixed(1)} ms, every button described`);
            } finally {
                await close();
            }
        }
    });
}
