// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the web page against the bare one-button page in one Chromium run and prints a table.
//
// Usage: node bench/page.mjs --site DIR --bare DIR [--runs N] [--viewport WxH] [--headed]
//        [--chromium PATH] [--serve web/serve.py] [--language TAG --tables booktables.json] [--path P] [--negotiated]
//        [--against DIR]
// --language visits the page as a browser set to that language does (its locale: navigator.languages
// and Accept-Language), from the site's own address, which opens that language's page; the game's
// presses are then that language's, from the rules' build's tables (rules/booktables.json).
// --path opens the page at that address in the site ("index.es.html?lang=es", as a link of the
// page's list of languages or a shared link does) rather than at the site's own.
// --negotiated serves the site's own address as a host that chooses the page by the browser's
// Accept-Language does (docs/hosting.md): with the page of --language.
// --against DIR measures another build of the site as well (an earlier commit's build-web/site),
// in the same run and the same way as the page, alternating with it and the bare page: figures
// of two runs differ by more than a small change makes.
//
// Each page is served by web/serve.py from its own folder on 127.0.0.1. After one warm-up visit
// of each, the page and the bare page are visited alternately, RUNS times each, every visit in a
// fresh browser context: an empty HTTP cache and no service worker, a first visit. Per visit:
//  - bytes: every response that came over the network, the page's own and its service worker's
//    alike (its script and its precache), each body gzipped at level 9 as a static host would
//    serve it, or as it is where that is smaller (a woff2 font or a PNG does not shrink). HTTP
//    cache hits and answers from the service worker's cache cost nothing and are not counted;
//  - first contentful paint: when its frame was shown, from Chromium's trace of the start-up
//    (its firstContentfulPaint mark against the document's navigationStart, in microseconds, as
//    Lighthouse reads it), and as the page's 'paint' entry gives it, which Chromium rounds to
//    4 ms steps in a page that is not cross-origin isolated; with the entry's paintTime, when the
//    frame was drawn. The trace records two light categories only, from the navigation until
//    start-up is over, not during the game. Playwright turns Chromium's paint holding off, for
//    both pages alike;
//  - when the board is on screen (the first frame
//    after all 66 board buttons have a caption, or the first contentful paint if they had one
//    before it); when the board's captions are shown in their web font (the same, after the
//    first frame in which the board's FontFace has loaded: a font that arrives late shows as a
//    later figure here, not as a silently early first paint);
//  - the first press that can be handled: when #BoardForm gets data-ready, seen by a
//    MutationObserver that an init script installs before the page's own code runs. The bare
//    page has no code: its button takes a press as soon as it is painted;
//  - a whole game, the 66 correct presses as real mouse clicks (CDP Input.dispatchMouseEvent),
//    one at a time. In the page, the press starts at the timeStamp of the input event during
//    whose dispatch the board changed, and ends at the start of the frame after the frame that
//    carries the change, by when that frame has been painted. A press is painted in the next
//    frame when the change made it into the first frame after its input event. The bare page
//    gets as many clicks on its button, its change being the same input event. Event Timing
//    ('event' entries, durationThreshold 16) gives the browser's own input-to-paint durations;
//    a press shorter than 16 ms has no entry;
//  - memory after the game: the JavaScript heap after a garbage collection
//    (Runtime.getHeapUsage), and the byte length of every WebAssembly.Memory the page made or
//    instantiated, which the init script keeps by wrapping WebAssembly's constructors and
//    instantiate functions: the page needs no hook of its own. (Runtime.queryObjects would find
//    them too, but it does not answer once emscripten's module is loaded.)
// The game must end at the score "660", or the press figures would be of another game.
import { spawn } from 'node:child_process';
import { accessSync, constants as fsConstants, readFileSync } from 'node:fs';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { ChromiumFlags } from '../tests/support/chromiumflags.mjs';

// The button that holds the due book at each step of a game played without a mistake
// (rules/booktable.cpp, the source column); a wrong entry leaves the score short of 660.
const SOURCE_BUTTONS = [
    30, 26, 46, 54, 22, 42, 44, 62, 42, 14, 54, 12, 30, 42, 28, 53, 25, 38, 59, 58, 23, 63,
    35, 37, 45, 27, 35, 34, 39, 59, 55, 41, 51, 52, 55, 66, 41, 65, 48, 50, 49, 47, 50, 65,
    61, 55, 47, 48, 49, 57, 58, 65, 65, 62, 65, 64, 64, 58, 66, 63, 66, 65, 65, 66, 66, 66,
];
const FINAL_SCORE = '660';
const BYTES_GOAL = 32 * 1024;
const PAINT_GOAL = 1.1;
// The first press, against the bare page's first paint (which is when its button takes one).
const READY_GOAL = 1.25;
const WASM_GOAL = 2048 * 1024;
const QUIET_MS = 500;
// What the start-up's trace records: the navigation's start, and its paints' marks.
const TRACE_CATEGORIES = ['loading', 'blink.user_timing'];

const here = path.dirname(fileURLToPath(import.meta.url));

function fail(message) {
    console.error(`bench/page.mjs: ${message}`);
    process.exit(1);
}

function options() {
    const { values } = parseArgs({
        options: {
            site: { type: 'string' },
            bare: { type: 'string', default: path.join(here, 'bare') },
            runs: { type: 'string', default: '7' },
            viewport: { type: 'string', default: '360x740' },
            headed: { type: 'boolean', default: false },
            chromium: { type: 'string', default: process.env.CHROMIUM || '' },
            serve: { type: 'string', default: path.join(here, '..', 'web', 'serve.py') },
            language: { type: 'string', default: 'en' },
            path: { type: 'string', default: '' },
            negotiated: { type: 'boolean', default: false },
            tables: { type: 'string', default: path.join(here, '..', 'build-web', 'rules', 'booktables.json') },
            against: { type: 'string', default: '' },
        },
    });
    if (!values.site)
        fail('--site DIR is required (the built site, build-web/site)');
    const runs = Number(values.runs);
    if (!Number.isInteger(runs) || runs < 1)
        fail(`--runs wants a whole number above 0, not ${values.runs}`);
    const size = /^(\d+)x(\d+)$/.exec(values.viewport);
    if (!size)
        fail(`--viewport wants WIDTHxHEIGHT, not ${values.viewport}`);
    return { ...values, runs, viewport: { width: Number(size[1]), height: Number(size[2]) },
        chromium: values.chromium || onPath('chromium') };
}

function onPath(name) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        const candidate = path.join(dir || '.', name);
        try {
            accessSync(candidate, fsConstants.X_OK);
            return candidate;
        } catch {
            // not in this directory
        }
    }
    return fail(`no ${name} on PATH: install Debian's chromium, or pass --chromium PATH`);
}

// The servers stop with this process, however it ends.
const servers = [];
process.on('exit', () => servers.forEach(server => server.kill()));
for (const signal of ['SIGINT', 'SIGTERM'])
    process.on(signal, () => process.exit(1));

// Starts web/serve.py on a free port; resolves once it prints the address it listens on.
function serve(script, root, options = []) {
    const child = spawn('python3', [script, '--root', root, '--port', '0', ...options], { stdio: ['ignore', 'pipe', 'inherit'] });
    servers.push(child);
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`${script} printed no address within 20 s`)), 20000);
        child.on('exit', code => reject(new Error(`${script} --root ${root} exited with status ${code}`)));
        createInterface({ input: child.stdout }).once('line', line => {
            clearTimeout(timer);
            resolve(line.trim());
        });
    });
}

// Runs in every document before its own scripts; everything it learns is on window.__pageBench.
function probe(setup) {
    const bench = { paints: {}, rendered: {}, ready: null, boardFilled: null, boardFrames: null, facesLoaded: null,
        events: [], press: null };
    Object.defineProperty(window, '__pageBench', { value: bench });
    const now = () => performance.now();
    // The first frame after now, and the one after it: by the second, the first is painted.
    const twoFrames = done => requestAnimationFrame(first => requestAnimationFrame(second => done(first, second)));

    // Every WebAssembly memory the page makes or instantiates, wherever its code keeps it.
    const memories = new Set();
    const keep = instance => {
        for (const value of Object.values(instance.exports))
            if (value instanceof WebAssembly.Memory)
                memories.add(value);
        return instance;
    };
    const constructed = (type, seen) => new Proxy(type, {
        construct: (target, args, newTarget) => seen(Reflect.construct(target, args, newTarget)),
    });
    WebAssembly.Memory = constructed(WebAssembly.Memory, memory => (memories.add(memory), memory));
    WebAssembly.Instance = constructed(WebAssembly.Instance, keep);
    for (const name of ['instantiate', 'instantiateStreaming']) {
        const original = WebAssembly[name];
        if (original)
            WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(result => {
                keep(result.instance || result);
                return result;
            });
    }
    bench.wasmBytes = () => [...memories].reduce((sum, memory) => sum + memory.buffer.byteLength, 0);

    new PerformanceObserver(list => {
        for (const entry of list.getEntries()) {
            bench.paints[entry.name] = entry.startTime;
            // When the frame was drawn, before it was shown; Chromium rounds the time it was shown.
            bench.rendered[entry.name] = entry.paintTime ?? null;
        }
    }).observe({ type: 'paint', buffered: true });
    new PerformanceObserver(list => {
        for (const entry of list.getEntries())
            bench.events.push({ name: entry.name, start: entry.startTime, duration: entry.duration });
    }).observe({ type: 'event', durationThreshold: 16, buffered: true });

    const boardFilled = () => setup.board.every(id => {
        const element = document.getElementById(id);
        return element && element.textContent.trim() !== '';
    });

    const markChange = press => {
        press.change = now();
        press.cause = press.inputs[press.inputs.length - 1];
        twoFrames((first, second) => {
            press.frame = first;
            press.painted = second;
            press.done = true;
            if (press.wake)
                press.wake();
        });
    };

    new MutationObserver(() => {
        const time = now();
        if (bench.ready === null && setup.ready && document.querySelector(setup.ready))
            bench.ready = time;
        if (bench.boardFilled === null && boardFilled()) {
            bench.boardFilled = time;
            twoFrames((first, second) => { bench.boardFrames = { first, second }; });
        }
        const press = bench.press;
        // A change before the press's first input event is not the press's.
        if (press && press.changeOn === 'mutation' && press.change === null && press.inputs.length > 0)
            markChange(press);
    }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });

    // The first frame in which every face has loaded, and the one after it. Not the loadingdone
    // event: for a face the page carries inside it, that comes frames after the text was drawn.
    requestAnimationFrame(function watchFaces(stamp) {
        const faces = [...document.fonts];
        if (faces.length > 0 && faces.every(face => face.status === 'loaded'))
            requestAnimationFrame(second => { bench.facesLoaded = { first: stamp, second }; });
        else if (stamp < 10000)
            requestAnimationFrame(watchFaces);
    });

    for (const type of ['pointerdown', 'mousedown', 'touchstart', 'pointerup', 'mouseup', 'touchend', 'click',
        'keydown']) {
        window.addEventListener(type, event => {
            const press = bench.press;
            if (!press || press.change !== null)
                return;
            const input = { type, stamp: event.timeStamp, frame: null };
            press.inputs.push(input);
            requestAnimationFrame(frame => { input.frame = frame; });
            if (press.changeOn === type)
                markChange(press);
        }, { capture: true, passive: true });
    }

    bench.arm = changeOn => {
        bench.press = { changeOn, inputs: [], change: null, cause: null, frame: null, painted: null, done: false };
    };
    bench.finish = () => new Promise(resolve => {
        const press = bench.press;
        const report = () => resolve({
            cause: press.cause && press.cause.type,
            latency: press.done ? press.painted - press.cause.stamp : null,
            nextFrame: press.done && press.cause.frame === press.frame,
        });
        if (press.done)
            return report();
        press.wake = report;
        setTimeout(report, 3000);
    });
    bench.frameInterval = () => new Promise(resolve => {
        const stamps = [];
        const tick = stamp => {
            stamps.push(stamp);
            if (stamps.length < 31)
                return requestAnimationFrame(tick);
            const gaps = stamps.slice(1).map((stamp, i) => stamp - stamps[i]).sort((a, b) => a - b);
            return resolve(gaps[gaps.length >> 1]);
        };
        requestAnimationFrame(tick);
    });
    // What start-up looked like, once it is over.
    bench.startFigures = () => {
        const fcp = bench.paints['first-contentful-paint'] ?? null;
        // A frame that began before the first contentful paint was shown is that paint's or an earlier one.
        const shown = frames => (frames.first <= fcp ? fcp : frames.second);
        const element = document.getElementById(setup.board[0]);
        const family = element ? getComputedStyle(element).fontFamily.split(',')[0].trim().replace(/["']/g, '') : '';
        const faces = [...document.fonts].filter(face => face.family.replace(/["']/g, '') === family);
        const boardPaint = bench.boardFrames ? shown(bench.boardFrames) : null;
        let fontPaint = null;
        if (faces.length === 0)
            fontPaint = 'system';
        else if (boardPaint !== null && bench.facesLoaded)
            fontPaint = Math.max(boardPaint, shown(bench.facesLoaded));
        return { fcp, fcpRendered: bench.rendered['first-contentful-paint'], boardPaint, fontPaint, family,
            ready: setup.ready ? bench.ready : boardPaint,
            buttonSize: element ? [element.getBoundingClientRect().width, element.getBoundingClientRect().height] : null };
    };
    bench.startComplete = () => {
        const fcp = bench.paints['first-contentful-paint'];
        if (fcp === undefined || !bench.boardFrames || (setup.ready && bench.ready === null))
            return false;
        // Faces still loading would give their figure later.
        return [...document.fonts].every(face => face.status !== 'loading')
            && (document.fonts.size === 0 || bench.facesLoaded);
    };
}

// What one response cost, if it came over the network. Chromium may stop a service worker before
// its answers are read, and then never answers for them; a static server's body is the file
// itself, which is then counted as fetched.
async function costOf(request, root) {
    const address = new URL(request.url());
    const by = request.serviceWorker() ? 'service worker' : 'page';
    const gzipped = body => Math.min(body.length, gzipSync(body, { level: 9 }).length);
    const read = async () => {
        const response = await request.response();
        if (!response)
            return null;
        const sizes = await request.sizes();
        const redirect = response.status() >= 300 && response.status() < 400;
        const body = redirect ? Buffer.alloc(0) : await response.body();
        // An HTTP cache hit arrives with no bytes and reads as a body smaller than nothing; an
        // answer the service worker gave from its cache has a fetch of its own if it made one.
        return { path: address.pathname, by, status: response.status(),
            network: sizes.responseBodySize >= 0 && !response.fromServiceWorker(), raw: body.length,
            gzip: gzipped(body) };
    };
    let timer;
    const unread = new Promise(resolve => { timer = setTimeout(resolve, 5000, 'unread'); });
    const cost = await Promise.race([read().catch(() => 'unread'), unread]);
    clearTimeout(timer);
    if (cost !== 'unread')
        return cost;
    const body = fromDisk(root, address.pathname);
    return { path: address.pathname, by, status: 'unread', network: true, raw: body.length, gzip: gzipped(body) };
}

function fromDisk(root, pathname) {
    const file = path.join(root, decodeURIComponent(pathname).replace(/\/$/, '/index.html'));
    if (!path.resolve(file).startsWith(path.resolve(root)))
        fail(`${pathname} lies outside ${root}`);
    return readFileSync(file);
}

async function heapBytes(cdp) {
    await cdp.send('HeapProfiler.collectGarbage');
    return (await cdp.send('Runtime.getHeapUsage')).usedSize;
}

// The first contentful paint from a start-up's trace: its mark against the start of the
// navigation that made its document (the last one, where a page's script went on to another page).
function tracedFirstPaint(buffer) {
    const events = JSON.parse(buffer.toString()).traceEvents || [];
    const paint = events.find(event => event.name === 'firstContentfulPaint');
    const start = paint && events.find(event => event.name === 'navigationStart'
        && event.args?.data?.navigationId === paint.args?.data?.navigationId);
    return start ? (paint.ts - start.ts) / 1000 : null;
}

async function visit(browser, target, settings) {
    const context = await browser.newContext({ viewport: settings.viewport, deviceScaleFactor: 1,
        locale: settings.language === 'en' ? 'en-US' : settings.language });
    await context.addInitScript(probe, { board: target.board, ready: target.ready });
    const costs = [];
    let counting = true;
    let inFlight = 0;
    let lastActivity = Date.now();
    const failed = [];
    context.on('request', () => { inFlight += 1; lastActivity = Date.now(); });
    context.on('requestfinished', request => {
        inFlight -= 1;
        lastActivity = Date.now();
        if (counting)
            costs.push(costOf(request, target.root));
    });
    context.on('requestfailed', request => {
        inFlight -= 1;
        lastActivity = Date.now();
        failed.push(`${request.url()} (${request.failure()?.errorText})`);
    });

    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await browser.startTracing(page, { categories: TRACE_CATEGORIES });
    await page.goto(target.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.__pageBench.startComplete(), null, { timeout: 20000 }).catch(() =>
        fail(`${target.name}: start-up did not complete within 20 s (no first paint, no board or never ready)`));
    const tracedPaint = tracedFirstPaint(await browser.stopTracing());
    if (tracedPaint === null)
        fail(`${target.name}: Chromium's trace of the start-up has no first contentful paint`);
    // The service worker's first visit is over once it is active: its precache is fetched by then.
    await page.evaluate(async () => {
        if ((await navigator.serviceWorker.getRegistrations()).length > 0)
            await navigator.serviceWorker.ready;
    });
    while (inFlight > 0 || Date.now() - lastActivity < QUIET_MS)
        await new Promise(resolve => setTimeout(resolve, 50));
    if (failed.length > 0)
        fail(`${target.name}: requests failed on the first visit: ${failed.join(', ')}`);
    counting = false;
    const fetched = (await Promise.all(costs)).filter(cost => cost);
    const start = { ...await page.evaluate(() => window.__pageBench.startFigures()), tracedPaint };
    // When each of the page's own files had arrived, to tell what the first paint waited for.
    const arrivals = new Map(await page.evaluate(() => performance.getEntriesByType('navigation')
        .concat(performance.getEntriesByType('resource'))
        .map(entry => [new URL(entry.name).pathname, entry.responseEnd])));
    const frameInterval = await page.evaluate(() => window.__pageBench.frameInterval());
    const startHeap = await heapBytes(cdp);

    const points = [];
    for (const id of target.presses) {
        const box = await page.locator(`#${id}`).boundingBox();
        points.push([box.x + box.width / 2, box.y + box.height / 2]);
    }
    const presses = [];
    for (const [x, y] of points) {
        await page.evaluate(changeOn => window.__pageBench.arm(changeOn), target.changeOn);
        await page.mouse.click(x, y);
        presses.push(await page.evaluate(() => window.__pageBench.finish()));
    }
    if (target.score) {
        const score = await page.locator(target.score).textContent();
        if (score !== FINAL_SCORE)
            fail(`${target.name}: the game ended at score "${score}", not "${FINAL_SCORE}": the list of presses `
                + 'no longer plays a whole game, so the press figures would be of another game');
    }
    const events = await page.evaluate(() => window.__pageBench.events);
    for (const cost of fetched)
        cost.arrived = cost.by === 'page' ? arrivals.get(cost.path) ?? null : null;
    const figures = {
        fetched,
        start,
        frameInterval,
        presses,
        events,
        startHeap,
        gameHeap: await heapBytes(cdp),
        wasm: await page.evaluate(() => window.__pageBench.wasmBytes()),
    };
    await context.close();
    return figures;
}

const median = values => {
    const sorted = values.filter(value => typeof value === 'number').sort((a, b) => a - b);
    if (sorted.length === 0)
        return null;
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// One number per visit for every figure of the table.
function summary(visit) {
    const network = visit.fetched.filter(cost => cost.network);
    const latencies = visit.presses.map(press => press.latency);
    // A figure that is the first contentful paint's, its frame being that paint's, is the
    // trace's time of it, not the entry's rounded one.
    const start = visit.start;
    const exact = time => (time === start.fcp ? start.tracedPaint : time);
    return {
        gzip: network.reduce((sum, cost) => sum + cost.gzip, 0),
        raw: network.reduce((sum, cost) => sum + cost.raw, 0),
        requests: network.length,
        distinct: [...new Map(network.map(cost => [cost.path, cost.gzip])).values()].reduce((sum, gzip) => sum + gzip, 0),
        fcp: start.tracedPaint,
        fcpEntry: start.fcp,
        fcpRendered: start.fcpRendered,
        boardPaint: exact(start.boardPaint),
        fontPaint: typeof start.fontPaint === 'number' ? exact(start.fontPaint) : null,
        ready: exact(start.ready),
        latencies,
        nextFrame: visit.presses.filter(press => press.nextFrame).length,
        pressCount: visit.presses.length,
        eventMax: visit.events.reduce((worst, event) => Math.max(worst, event.duration), 0),
        startHeap: visit.startHeap,
        gameHeap: visit.gameHeap,
        wasm: visit.wasm,
    };
}

function report(results, settings, last) {
    // The page, the bare page, and the other build of the site that --against names, if any.
    const names = ['page', 'bare', ...(results.against ? ['against'] : [])];
    const each = value => names.map(value);
    const figure = pick => each(name => median(results[name].map(pick)));
    const pooled = name => results[name].flatMap(visit => visit.latencies);
    const kib = bytes => bytes / 1024;
    const rows = [];
    const fmt = (value, digits = 1) => (value === null || value === undefined ? '–' : value.toFixed(digits));
    const cell = (value, digits) => (typeof value === 'string' ? value : fmt(value, digits));
    const ratio = (a, b) => (typeof a === 'number' && typeof b === 'number' && b > 0 ? (a / b).toFixed(2) : '–');
    const add = (label, [page, bare, against], goal = '', met = '', digits = 1) => {
        const other = results.against ? ` ${cell(against, digits)} | ${ratio(page, against)} |` : '';
        rows.push(`| ${label} | ${cell(page, digits)} | ${cell(bare, digits)} | ${ratio(page, bare)} | ${goal} | ${met} |${other}`);
    };

    const gzipped = figure(run => kib(run.gzip));
    const [gzip] = gzipped;
    add('first visit, gzipped (KiB)', gzipped, `≤ ${BYTES_GOAL / 1024} KiB`,
        gzip * 1024 <= BYTES_GOAL ? 'yes' : `no: ${(gzip - BYTES_GOAL / 1024).toFixed(1)} KiB over`);
    add('…its distinct files, gzipped (KiB)', figure(run => kib(run.distinct)));
    add('first visit, as served (KiB)', figure(run => kib(run.raw)));
    add('responses on first visit', figure(run => run.requests), '', '', 0);
    const paints = figure(run => run.fcp);
    const [fcp, fcpBare] = paints;
    add('first contentful paint (ms)', paints, `≤ ${PAINT_GOAL} × bare`,
        fcp <= PAINT_GOAL * fcpBare ? 'yes' : `no: ${(fcp - PAINT_GOAL * fcpBare).toFixed(2)} ms over`);
    const mean = values => values.reduce((sum, value) => sum + value, 0) / values.length;
    add('…its mean (ms)', each(name => mean(results[name].map(run => run.fcp))));
    add('…as the page\'s entry gives it, in 4 ms steps (ms)', figure(run => run.fcpEntry));
    add('…its frame drawn (ms)', figure(run => run.fcpRendered));
    add('board painted (ms)', figure(run => run.boardPaint));
    add('board in its web font (ms)', each(name => (last[name].start.fontPaint === 'system' ? 'system font'
        : median(results[name].map(run => run.fontPaint)))));
    const readies = figure(run => run.ready);
    const [ready, readyBare] = readies;
    add('first press handled (ms)', readies, `≤ ${READY_GOAL} × bare`,
        ready <= READY_GOAL * readyBare ? 'yes' : `no: ${(ready - READY_GOAL * readyBare).toFixed(1)} ms over`);
    add('press to next frame, median (ms)', each(name => median(pooled(name))));
    add('press to next frame, max (ms)', each(name => Math.max(...pooled(name).map(value => value ?? Infinity))));
    const inNextFrame = name => results[name].reduce((sum, run) => sum + run.nextFrame, 0);
    const pressTotal = name => results[name].reduce((sum, run) => sum + run.pressCount, 0);
    add('presses painted in the next frame', each(name => `${inNextFrame(name)} of ${pressTotal(name)}`), 'every press',
        inNextFrame('page') === pressTotal('page') ? 'yes' : 'no');
    add('Event Timing, longest (ms)', each(name => {
        const value = Math.max(...results[name].map(run => run.eventMax));
        return value > 0 ? value : '< 16';
    }), '', '', 0);
    add('JS heap at start (KiB)', figure(run => kib(run.startHeap)));
    add('JS heap after the game (KiB)', figure(run => kib(run.gameHeap)));
    const memories = figure(run => kib(run.wasm));
    const [wasm] = memories;
    add('WebAssembly memory (KiB)', memories, `≤ ${WASM_GOAL / 1024} KiB`,
        wasm * 1024 <= WASM_GOAL ? 'yes' : `no: ${(wasm - WASM_GOAL / 1024).toFixed(0)} KiB over`, 0);

    const size = visit => visit.start.buttonSize.map(side => side.toFixed(2)).join('×');
    console.log(`Medians of ${settings.runs} first visits each, after one warm-up, page and bare page alternating;`
        + ` Chromium ${settings.version}, ${settings.headed ? 'headed' : 'headless'},`
        + ` viewport ${settings.viewport.width}×${settings.viewport.height} CSS px; browser language ${settings.language}, the page at ${settings.path ? `"${settings.path}"` : 'the site\'s address'}${settings.negotiated ? ', which the host answers in the browser\'s language' : ''};`
        + ` a board button ${size(last.page)} CSS px, the bare button ${size(last.bare)};`
        + ` frame interval ${last.page.frameInterval.toFixed(1)} ms; the board's font "${last.page.start.family}";`
        + ` press latencies pooled over all ${pressTotal('page')} presses.\n`);
    const against = results.against ? ` ${settings.against} | page / it |` : '';
    console.log(`| figure | page | bare | page / bare | goal | met |${against}`);
    console.log(`|---|---:|---:|---:|---|---|${results.against ? '---:|---:|' : ''}`);
    for (const row of rows)
        console.log(row);

    console.log('\nWhat the page fetched on its last first visit (gzipped at level 9 where that is smaller; arrived: the '
        + 'response\'s end after navigation start, for the page\'s own fetches):\n');
    console.log('| file | fetched by | status | bytes | gzipped | counted | arrived (ms) |');
    console.log('|---|---|---:|---:|---:|---|---:|');
    for (const cost of last.page.fetched.sort((a, b) => b.gzip - a.gzip)) {
        console.log(`| ${cost.path} | ${cost.by} | ${cost.status} | ${cost.raw} | ${cost.gzip} | `
            + `${cost.network ? (cost.status === 'unread' ? 'yes (its file on disk: Chromium gave no body)' : 'yes') : 'no: the HTTP cache\'s copy'} | `
            + `${typeof cost.arrived === 'number' ? cost.arrived.toFixed(1) : ''} |`);
    }
}

async function main() {
    const settings = options();
    const chosen = settings.negotiated && settings.language !== 'en' ? ['--folder-page', `index.${settings.language}.html`] : [];
    const [siteUrl, bareUrl, againstUrl] = await Promise.all([serve(settings.serve, settings.site, chosen),
        serve(settings.serve, settings.bare), settings.against ? serve(settings.serve, settings.against, chosen) : null])
        .catch(error => fail(error.message));
    const board = Array.from({ length: 66 }, (_, i) => `AFButton${i + 1}`);
    let sources = SOURCE_BUTTONS;
    if (settings.language !== 'en') {
        const tables = JSON.parse(readFileSync(settings.tables, 'utf8'));
        if (!tables[settings.language])
            fail(`${settings.tables} has no table for ${settings.language}`);
        sources = tables[settings.language].sources;
    }
    const targets = {
        page: { name: 'page', url: new URL(settings.path, siteUrl).href, root: settings.site, board, ready: '#BoardForm[data-ready]', score: '#AFLabel3',
            presses: sources.map(button => `AFButton${button}`), changeOn: 'mutation' },
        bare: { name: 'bare page', url: bareUrl, root: settings.bare, board: ['BareButton'], ready: null, score: null,
            presses: sources.map(() => 'BareButton'), changeOn: null },
    };
    if (againstUrl)
        targets.against = { ...targets.page, name: `the site in ${settings.against}`, url: new URL(settings.path, againstUrl).href,
            root: settings.against };
    const names = Object.keys(targets);
    const browser = await chromium.launch({ executablePath: settings.chromium, headless: !settings.headed,
        args: ChromiumFlags });
    settings.version = browser.version();
    try {
        const warmUp = await visit(browser, targets.page, settings);
        // The bare page's press is the input event that the page answers.
        const causes = warmUp.presses.map(press => press.cause);
        targets.bare.changeOn = causes.sort((a, b) => causes.filter(c => c === b).length
            - causes.filter(c => c === a).length)[0] || 'click';
        await visit(browser, targets.bare, settings);
        if (targets.against)
            await visit(browser, targets.against, settings);
        const results = Object.fromEntries(names.map(name => [name, []]));
        const last = {};
        for (let run = 1; run <= settings.runs; run++) {
            for (const name of names) {
                last[name] = await visit(browser, targets[name], settings);
                results[name].push(summary(last[name]));
            }
            console.error(`run ${run} of ${settings.runs} done`);
        }
        report(results, settings, last);
    } finally {
        await browser.close();
        // Their pipes would keep Node running once the figures are out.
        servers.forEach(server => server.kill());
    }
}

await main();
