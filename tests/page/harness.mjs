// SPDX-License-Identifier: GPL-3.0-or-later
// What every page test shares: the site, its server, one Chromium, the rules oracle, the page's
// board read back, and the mouse, touch and keyboard presses of a player.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, accessSync, appendFileSync, constants, mkdtempSync, readFileSync, rmSync, utimesSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer, connect } from 'node:net';
import { createInterface } from 'node:readline';
import { dirname, join, delimiter } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ChromiumFlags } from '../support/chromiumflags.mjs';

export const ProjectRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The site folder that scripts/web.sh builds; its absence fails the test rather than skipping it.
export function siteFolder() {
    const site = process.env.BOOKORDER_WEB_SITE || join(ProjectRoot, 'build-web', 'site');
    if (!existsSync(join(site, 'index.html')))
        throw new Error(`no page built in ${site} (no index.html): run scripts/web.sh --build-only first`);
    return site;
}

async function playwright() {
    try {
        return await import('playwright-core');
    } catch (error) {
        throw new Error(`playwright-core cannot be loaded (${error.message}): run npm ci in ${ProjectRoot}`);
    }
}

// Debian's Chromium, never a downloaded one.
function chromiumPath() {
    if (process.env.BOOKORDER_CHROMIUM)
        return process.env.BOOKORDER_CHROMIUM;
    for (const folder of (process.env.PATH || '').split(delimiter)) {
        const candidate = join(folder, 'chromium');
        try {
            accessSync(candidate, constants.X_OK);
            return candidate;
        } catch {
            // not in this folder
        }
    }
    return '/usr/bin/chromium';
}

// Serves `root` with the project's own server on a free port of 127.0.0.1.
export async function startServer(root) {
    const child = spawn('python3', [join(ProjectRoot, 'web', 'serve.py'), '--root', root, '--port', '0'], {
        stdio: ['ignore', 'pipe', 'pipe'],
    });
    let errors = '';
    child.stderr.on('data', (chunk) => { errors += chunk; });
    const stop = () => {
        if (child.exitCode === null && child.signalCode === null)
            child.kill('SIGTERM');
    };
    process.on('exit', stop);
    const url = await new Promise((resolve, reject) => {
        const lines = createInterface({ input: child.stdout });
        const timer = setTimeout(() => reject(new Error(`web/serve.py printed no address in 10 s: ${errors}`)), 10000);
        lines.once('line', (line) => {
            clearTimeout(timer);
            const found = /^(http:\/\/127\.0\.0\.1:\d+\/)\s*$/.exec(line);
            found ? resolve(found[1]) : reject(new Error(`web/serve.py printed "${line}", not its address`));
        });
        child.once('exit', (code) => {
            clearTimeout(timer);
            reject(new Error(`web/serve.py ended (${code}) before listening: ${errors}`));
        });
    });
    return {
        url,
        origin: new URL(url).origin,
        stop,
        stopped: () => new Promise((resolve) => {
            if (child.exitCode !== null || child.signalCode !== null)
                return resolve();
            child.once('exit', resolve);
            stop();
        }),
    };
}

// A front for the page's server on a port of its own, as the network between: it passes each
// connection through ('through'), accepts it and never answers ('silent'), passes it through
// only `delay` ms after it opened ('slow'), or passes it through but answers any request for
// WebAssembly with 403 itself, as a proxy that blocks it does ('no-wasm'), or passes it through
// but holds each request whose path `late` matches for `delay` ms before sending it on ('late'). A
// change of mode drops the connections held so far.
export async function startFront(target) {
    const upstream = new URL(target);
    const held = new Set();
    const front = { mode: 'through', delay: 0 };
    const server = createServer((socket) => {
        held.add(socket);
        socket.on('close', () => held.delete(socket));
        socket.on('error', () => socket.destroy());
        const pass = () => {
            if (socket.destroyed)
                return;
            const onward = connect(Number(upstream.port), upstream.hostname);
            onward.on('error', () => socket.destroy());
            socket.on('close', () => onward.destroy());
            socket.pipe(onward).pipe(socket);
        };
        if (front.mode === 'through') {
            pass();
        } else if (front.mode === 'no-wasm' || front.mode === 'late') {
            // Each request comes whole in one packet here, small as they are, and one at a time on
            // a connection.
            const onward = connect(Number(upstream.port), upstream.hostname);
            onward.on('error', () => socket.destroy());
            socket.on('close', () => onward.destroy());
            onward.pipe(socket);
            const { mode, late, delay } = front;
            socket.on('data', (request) => {
                const path = /^GET ([^ ?]*)[ ?]/m.exec(request.toString('latin1'))?.[1] ?? '';
                if (mode === 'no-wasm' && path.endsWith('.wasm')) {
                    onward.destroy();
                    socket.end('HTTP/1.1 403 Forbidden\r\nContent-Type: text/html\r\nContent-Length: 9\r\nConnection: close\r\n\r\nForbidden');
                } else if (mode === 'late' && late.test(path)) {
                    setTimeout(() => onward.destroyed || onward.write(request), delay);
                } else {
                    onward.write(request);
                }
            });
        } else if (front.mode === 'slow') {
            socket.pause();
            setTimeout(pass, front.delay);
        }
        // Silent: the request is read and nothing ever comes back.
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    front.url = `http://127.0.0.1:${server.address().port}/`;
    front.set = (mode, delay = 0, late = null) => {
        Object.assign(front, { mode, delay, late });
        for (const socket of held)
            socket.destroy();
    };
    front.close = () => new Promise((resolve) => {
        front.set('silent');
        server.close(resolve);
    });
    return front;
}

// `args` are Chromium options beyond the tests' own; classicScrollbars: scroll bars that take their
// width from the page, as a desktop's Chromium draws them, where headless Chromium hides them;
// `env`, Chromium's environment where it is not this process's (a HOME whose certificate database
// trusts a test's own authority).
export async function launchChromium({ args = [], classicScrollbars = false, env } = {}) {
    const { chromium } = await playwright();
    return chromium.launch({ executablePath: chromiumPath(), args: [...ChromiumFlags, ...args],
        ignoreDefaultArgs: classicScrollbars ? ['--hide-scrollbars'] : [], ...(env ? { env } : {}) });
}

// One server and one Chromium for a test file, both stopped when the file ends, failed or not.
// Call at the top level of a test file; `before` and `after` come from node:test.
export function withSiteAndBrowser({ before, after }, { root } = {}) {
    const session = {};
    before(async () => {
        session.site = root ? root() : siteFolder();
        session.server = await startServer(session.site);
        session.browser = await launchChromium();
    });
    after(async () => {
        await session.browser?.close();
        await session.server?.stopped();
    });
    return session;
}

// Keeps every console error and warning and every uncaught error that `page` prints in `problems`.
export function watchProblems(page, problems) {
    page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warning')
            problems.push(`console ${message.type()}: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    return problems;
}

// A page in a context of its own, with every console error and warning and every uncaught error
// it prints kept for `close`, which fails the test when there was any.
export async function openPage(browser, contextOptions = {}) {
    const context = await browser.newContext(contextOptions);
    const page = await context.newPage();
    const problems = watchProblems(page, []);
    return {
        context,
        page,
        problems,
        // `expected` matches the messages a test provokes on purpose.
        async close(expected = null) {
            await context.close();
            const unexpected = problems.filter((problem) => !expected || !expected.test(problem));
            if (unexpected.length)
                throw new Error(`the page printed:\n  ${unexpected.join('\n  ')}`);
        },
    };
}

// Chromium with tabs as a player has them, in a profile of its own: a tab put in the background
// is hidden, and the browser may discard it and load it again when the player comes back, as a
// phone does. Playwright keeps every page it drives visible (its focus emulation), so this one is
// driven without its defaults, through the DevTools port Chromium picks, and its tabs through a
// small extension (tests/page/tabs). `tab` names the page's tab by its address.
export async function launchTabbedChromium() {
    const { chromium } = await playwright();
    const profile = mkdtempSync(join(tmpdir(), 'bookorder-profile-'));
    const extension = join(ProjectRoot, 'tests', 'page', 'tabs');
    // Without the sandbox, as Playwright starts Chromium by default.
    const child = spawn(chromiumPath(), ['--headless', '--no-sandbox', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
        ...ChromiumFlags, `--disable-extensions-except=${extension}`, `--load-extension=${extension}`, 'about:blank'],
    { stdio: 'ignore' });
    const stop = () => {
        if (child.exitCode === null && child.signalCode === null)
            child.kill('SIGTERM');
    };
    process.on('exit', stop);
    const portFile = join(profile, 'DevToolsActivePort');
    const started = Date.now();
    while (!existsSync(portFile) || !readFileSync(portFile, 'utf8').includes('\n')) {
        if (child.exitCode !== null || Date.now() - started > 20000)
            throw new Error(`Chromium wrote no DevTools port in ${profile} (exit ${child.exitCode})`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const port = readFileSync(portFile, 'utf8').split('\n')[0];
    const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, { noDefaults: true });
    const context = browser.contexts()[0];
    const tabs = context.serviceWorkers().find((worker) => worker.url().startsWith('chrome-extension://'))
        ?? await context.waitForEvent('serviceworker', { timeout: 10000 });
    const onTabs = (body, argument) => tabs.evaluate(body, argument);
    // The page that `opening` brings at `url` beside those there were before.
    const newPageAt = async (url, opening) => {
        const before = new Set(context.pages());
        await opening();
        const started = Date.now();
        for (;;) {
            const page = context.pages().find((each) => !before.has(each) && each.url() === url);
            if (page)
                return page;
            if (Date.now() - started > 10000)
                throw new Error(`no new page at ${url} in 10 s`);
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    };
    return {
        context,
        // Opens a blank tab in front of the page's, which goes to the background.
        toBackground: (url) => onTabs(async (address) => {
            const tab = (await chrome.tabs.query({})).find((each) => each.url === address);
            await chrome.tabs.create({ windowId: tab.windowId, url: 'about:blank', active: true });
        }, url),
        // Discards the page's tab, in the background, as Chromium does to save memory.
        discard: (url) => onTabs(async (address) => {
            const tab = (await chrome.tabs.query({})).find((each) => each.url === address);
            return (await chrome.tabs.discard(tab.id))?.discarded === true;
        }, url),
        // The player comes back to the page's tab; resolves to its page, a new one if it loads again.
        toFront: async (url, reloads) => {
            const front = () => onTabs(async (address) => {
                const tab = (await chrome.tabs.query({})).find((each) => each.url === address);
                await chrome.tabs.update(tab.id, { active: true });
            }, url);
            return reloads ? newPageAt(url, front) : front();
        },
        // A copy of the page's tab, as the tab strip's Duplicate makes: its history and session
        // storage go with it.
        duplicate: (url) => newPageAt(url, () => onTabs(async (address) => {
            const tab = (await chrome.tabs.query({})).find((each) => each.url === address);
            const copy = await chrome.tabs.duplicate(tab.id);
            await chrome.tabs.update(copy.id, { active: true });
        }, url)),
        close: async () => {
            const ended = new Promise((resolve) => (child.exitCode !== null || child.signalCode !== null
                ? resolve() : child.once('exit', resolve)));
            // Closed as a player closes it, so that it is done with its profile when it ends.
            await browser.newBrowserCDPSession().then((session) => session.send('Browser.close')).catch(stop);
            const timer = setTimeout(stop, 10000);
            await ended;
            clearTimeout(timer);
            // Chromium's helper processes may still be writing to the profile for a moment.
            rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
        },
    };
}

export async function gotoBoard(page, url) {
    await page.goto(url);
    await page.waitForSelector('#BoardForm[data-ready]', { timeout: 10000 });
}

export const BoardIds = Array.from({ length: 66 }, (_, index) => `AFButton${index + 1}`);
export const HintId = 'AFButton67';
export const ResetId = 'Reset';

// What the page shows, in the oracle's terms.
export function readBoard(page) {
    return page.evaluate(() => {
        const fillName = (element) => {
            const colour = getComputedStyle(element).backgroundColor;
            const parts = /^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$/.exec(colour);
            if (!parts || (parts[4] !== undefined && Number(parts[4]) !== 1))
                return colour;
            const [red, green, blue] = parts.slice(1, 4).map(Number);
            if (red === 255 && green === 255 && blue === 255)
                return 'white';
            if (red === 128 && green === 128 && blue === 128)
                return 'grey';
            return `#${[red, green, blue].map((value) => value.toString(16).padStart(2, '0')).join('')}`;
        };
        const buttons = Array.from({ length: 66 }, (_, index) => document.getElementById(`AFButton${index + 1}`));
        const missing = buttons.findIndex((button) => !button);
        if (missing >= 0)
            return { missing: `AFButton${missing + 1}` };
        return {
            texts: buttons.map((button) => button.textContent),
            fills: buttons.map(fillName),
            hint: document.getElementById('AFLabel1')?.textContent,
            score: document.getElementById('AFLabel3')?.textContent,
        };
    });
}

// The first differences between the page's board and the oracle's, in words; empty when equal.
export function boardDifferences(seen, expected) {
    if (seen.missing)
        return [`the page has no #${seen.missing}`];
    const differences = [];
    for (let index = 0; index < 66; ++index) {
        if (seen.texts[index] !== expected.texts[index])
            differences.push(`AFButton${index + 1} shows ${JSON.stringify(seen.texts[index])}, expected ${JSON.stringify(expected.texts[index])}`);
        if (seen.fills[index] !== expected.fills[index])
            differences.push(`AFButton${index + 1} is ${seen.fills[index]}, expected ${expected.fills[index]}`);
    }
    if (seen.hint !== expected.hint)
        differences.push(`AFLabel1 shows ${JSON.stringify(seen.hint)}, expected ${JSON.stringify(expected.hint)}`);
    if (seen.score !== expected.score)
        differences.push(`AFLabel3 shows ${JSON.stringify(seen.score)}, expected ${JSON.stringify(expected.score)}`);
    return differences.slice(0, 4);
}

// The page's board after a press: read at once, and once more after two frames if it differs,
// for a page that writes its board in the next frame.
export async function settledBoard(page, expected) {
    let seen = await readBoard(page);
    if (boardDifferences(seen, expected).length) {
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        seen = await readBoard(page);
    }
    return boardDifferences(seen, expected);
}

// tests/page/boardoracle: what the board must show after each press, by the real rules (`--rules`)
// or the tests' own model (`--model`), in English or in `language`.
export class Oracle {
    static program() {
        const path = process.env.BOOKORDER_ORACLE || join(ProjectRoot, 'build', 'tests', 'page', 'boardoracle');
        if (!existsSync(path))
            throw new Error(`no board oracle at ${path}: build the project (cmake --build build) or set BOOKORDER_ORACLE`);
        return path;
    }

    // The language the rules choose for a player who prefers `languages`, in order.
    static choose(languages) {
        return runProgram(Oracle.program(), ['--choose', ...languages]).toString().trim();
    }

    static async start(mode, language) {
        const oracle = new Oracle(spawn(Oracle.program(), language ? [mode, language] : [mode], { stdio: ['pipe', 'pipe', 'inherit'] }));
        oracle.board = await oracle.next();
        return oracle;
    }

    constructor(child) {
        this.child = child;
        this.waiting = [];
        this.lines = [];
        createInterface({ input: child.stdout }).on('line', (line) => {
            const reader = this.waiting.shift();
            reader ? reader(line) : this.lines.push(line);
        });
        child.once('exit', (code) => {
            for (const reader of this.waiting.splice(0))
                reader(null, code);
        });
    }

    next() {
        const line = this.lines.shift();
        if (line !== undefined)
            return Promise.resolve(JSON.parse(line));
        return new Promise((resolve, reject) => this.waiting.push((text, code) => (text === null
            ? reject(new Error(`the board oracle ended (${code})`))
            : resolve(JSON.parse(text)))));
    }

    // `press` is { kind: 'press', button } or { kind: 'hint' } or { kind: 'reset' }.
    async apply(press) {
        this.child.stdin.write(press.kind === 'press' ? `press ${press.button}\n` : `${press.kind}\n`);
        this.board = await this.next();
        return this.board;
    }

    stop() {
        this.child.stdin.end();
        this.child.kill();
    }
}

// A point in the part of the control that nothing covers: a board button's next row and column
// cover its last two pixels down and its last pixel across. `random` gives numbers in [0, 1).
export async function pointOn(page, id, random = () => 0.5) {
    const box = await page.locator(`#${id}`).boundingBox();
    if (!box)
        throw new Error(`#${id} is not on the page`);
    const board = /^AFButton([1-9]|[1-5]\d|6[0-6])$/.test(id);
    const width = box.width * (board ? 23 / 25 : 31 / 33);
    const height = box.height * (board ? 11 / 14 : 12 / 14);
    const inset = box.width / 25;
    return {
        x: box.x + inset + random() * (width - inset),
        y: box.y + inset + random() * (height - inset),
    };
}

export async function clickOn(page, id, random) {
    const { x, y } = await pointOn(page, id, random);
    await page.mouse.click(x, y);
}

export async function doubleClickOn(page, id, random) {
    const { x, y } = await pointOn(page, id, random);
    await page.mouse.dblclick(x, y);
}

export async function tapOn(page, id, random) {
    const { x, y } = await pointOn(page, id, random);
    await page.touchscreen.tap(x, y);
}

export async function doubleTapOn(page, id, random) {
    const { x, y } = await pointOn(page, id, random);
    await page.touchscreen.tap(x, y);
    await page.touchscreen.tap(x, y);
}

export const focusedId = (page) => page.evaluate(() => document.activeElement?.id || '');

// Where an arrow key takes the focus, as on the desktop: over the 6 by 11 board, stopping at its
// edges; Down from the bottom row to Hint (columns 1 to 3) or Reset; Up from there back to the
// column last left downwards if it lies above, else to column 1 or 4.
export class FocusModel {
    columnLeftDown = 0;

    target(from, key) {
        if (from === HintId || from === ResetId) {
            if (key === 'ArrowLeft')
                return from === ResetId ? HintId : from;
            if (key === 'ArrowRight')
                return from === HintId ? ResetId : from;
            if (key === 'ArrowUp') {
                const above = from === HintId ? this.columnLeftDown >= 1 && this.columnLeftDown <= 3
                    : this.columnLeftDown >= 4 && this.columnLeftDown <= 6;
                return `AFButton${60 + (above ? this.columnLeftDown : from === HintId ? 1 : 4)}`;
            }
            return from;
        }
        const button = Number(/^AFButton(\d+)$/.exec(from)?.[1]);
        const row = Math.floor((button - 1) / 6) + 1;
        const column = ((button - 1) % 6) + 1;
        switch (key) {
        case 'ArrowLeft': return column > 1 ? `AFButton${button - 1}` : from;
        case 'ArrowRight': return column < 6 ? `AFButton${button + 1}` : from;
        case 'ArrowUp': return row > 1 ? `AFButton${button - 6}` : from;
        case 'ArrowDown':
            if (row < 11)
                return `AFButton${button + 6}`;
            this.columnLeftDown = column;
            return column <= 3 ? HintId : ResetId;
        default: return from;
        }
    }
}

const TabOrder = [...BoardIds, HintId, ResetId];

// A player's keyboard: every key that moves the focus is checked against where it must land.
export class Keyboard {
    constructor(page) {
        this.page = page;
        this.focus = new FocusModel();
        this.keys = 0;
    }

    async key(key) {
        await this.page.keyboard.press(key);
        ++this.keys;
    }

    async move(key, expected) {
        const from = await focusedId(this.page);
        await this.key(key);
        const to = await focusedId(this.page);
        if (to !== expected)
            throw new Error(`${key} from #${from || 'nothing'} put the focus on #${to || 'nothing'}, expected #${expected}`);
    }

    // Brings the focus to `id` with arrows, or Tab and Shift+Tab for a neighbour in tab order.
    async focusOn(id) {
        let from = await focusedId(this.page);
        if (!TabOrder.includes(from)) {
            // Nothing of the board holds the focus yet: the first Tab reaches the first button.
            await this.move('Tab', 'AFButton1');
            from = 'AFButton1';
        }
        const fromIndex = TabOrder.indexOf(from);
        const toIndex = TabOrder.indexOf(id);
        if (toIndex === fromIndex + 1)
            return this.move('Tab', id);
        if (toIndex === fromIndex - 1 && fromIndex > 0)
            return this.move('Shift+Tab', id);
        if (from === HintId || from === ResetId) {
            if (id === HintId || id === ResetId)
                return this.move(id === HintId ? 'ArrowLeft' : 'ArrowRight', id);
            from = this.focus.target(from, 'ArrowUp');
            await this.move('ArrowUp', from);
        }
        const button = Number(from.slice('AFButton'.length));
        if (id === HintId || id === ResetId) {
            let at = from;
            for (let row = Math.floor((button - 1) / 6); row < 10; ++row) {
                at = this.focus.target(at, 'ArrowDown');
                await this.move('ArrowDown', at);
            }
            const below = this.focus.target(at, 'ArrowDown');
            await this.move('ArrowDown', below);
            if (below !== id)
                await this.move(id === HintId ? 'ArrowLeft' : 'ArrowRight', id);
            return undefined;
        }
        const target = Number(id.slice('AFButton'.length));
        let at = from;
        const rows = Math.floor((target - 1) / 6) - Math.floor((button - 1) / 6);
        const columns = ((target - 1) % 6) - ((button - 1) % 6);
        for (let step = 0; step < Math.abs(rows); ++step) {
            const key = rows > 0 ? 'ArrowDown' : 'ArrowUp';
            at = this.focus.target(at, key);
            await this.move(key, at);
        }
        for (let step = 0; step < Math.abs(columns); ++step) {
            const key = columns > 0 ? 'ArrowRight' : 'ArrowLeft';
            at = this.focus.target(at, key);
            await this.move(key, at);
        }
        return undefined;
    }

    // Focuses the control and presses it with Space or Enter. The focus and its mark stay on
    // the control, also where the press brings the focused button another book.
    async pressOn(id, useEnter) {
        await this.focusOn(id);
        await this.key(useEnter ? 'Enter' : 'Space');
        const after = await this.page.evaluate(() => ({
            id: document.activeElement?.id || '',
            marked: document.activeElement?.matches(':focus-visible') ?? false,
        }));
        if (after.id !== id || !after.marked)
            throw new Error(`after ${useEnter ? 'Enter' : 'Space'} on #${id} the focus is on #${after.id || 'nothing'}`
                + `${after.marked ? '' : ' without its mark'}`);
    }
}

// The reset key as the page names it in Reset's description, "... (Ctrl+R)", in Playwright's words.
export async function resetKey(page) {
    const description = await page.evaluate(() => {
        const reset = document.getElementById('Reset');
        return (reset?.getAttribute('aria-describedby') || '').split(/\s+/)
            .map((id) => document.getElementById(id)?.textContent || '').join(' ');
    });
    const named = /\(([^()]+)\)\s*$/.exec(description);
    if (!named)
        throw new Error(`Reset's description names no key: ${JSON.stringify(description)}`);
    // German keyboards name Ctrl "Strg".
    return named[1].replace(/^(Ctrl|Strg)\+/, 'Control+').replace(/\+([A-Z])$/, (_, letter) => `+${letter.toLowerCase()}`);
}

// A small seeded generator (mulberry32): the same seed gives the same game on every machine.
export function seededRandom(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6D2B79F5) >>> 0;
        let value = state;
        value = Math.imul(value ^ (value >>> 15), value | 1);
        value ^= value + Math.imul(value ^ (value >>> 7), value | 61);
        return ((value ^ (value >>> 14)) >>> 0) / 4294967296;
    };
}

// Runs a program of the main build and returns its standard output.
export function runProgram(path, args, input, env = {}) {
    const result = spawnSync(path, args, { input, env: { ...process.env, ...env }, maxBuffer: 1 << 24 });
    if (result.error)
        throw new Error(`${path}: ${result.error.message}`);
    if (result.status !== 0)
        throw new Error(`${path} ${args.join(' ')} exited ${result.status}: ${result.stderr}`);
    return result.stdout;
}

// Waits for the service worker to be ready and to control the page; says whether it took control
// itself, or only after one reload.
export async function workerInCharge(page) {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const claimed = await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 5000 })
        .then(() => true, () => false);
    if (!claimed) {
        await page.reload();
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 5000 });
    }
    return claimed;
}

// The files the site's worker in `folder` keeps, as its `Files` lists them ("./" for the page).
export function workerFiles(folder) {
    const files = JSON.parse(/const Files = (\[[^\]]*\]);/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))?.[1] ?? 'null');
    if (!Array.isArray(files))
        throw new Error(`${folder}/sw.js lists no Files = [...]`);
    return files;
}

// The site in `folder` rebuilt with one changed file: board.js marks the page as the new build
// (document.documentElement.dataset.rebuild = "changed"), and the page and the worker are stamped
// again as the build stamps them, their files dated later than any visit. Returns the new worker's cache name.
export function rebuildSite(folder) {
    appendFileSync(join(folder, 'board.js'), '\ndocument.documentElement.dataset.rebuild = "changed";\n');
    const worker = readFileSync(join(folder, 'sw.js'), 'utf8');
    const files = workerFiles(folder);
    runProgram(process.env.BOOKORDER_CMAKE || 'cmake', [
        `-DSITE=${folder}`, `-DPAGE=${join(folder, 'index.html')}`,
        `-DFILES=${files.map((file) => (file === './' ? 'index.html' : file)).join('|')}`,
        `-DTEMPLATE=${join(ProjectRoot, 'web', 'sw.js.in')}`, `-DOUTPUT=${join(folder, 'sw.js')}`,
        '-P', join(ProjectRoot, 'web', 'stampworker.cmake'),
    ]);
    // A rebuild comes later than the visit: the server's dates, in whole seconds, must show it.
    const later = Date.now() / 1000 + 5;
    for (const file of ['index.html', 'board.js', 'sw.js'])
        utimesSync(join(folder, file), later, later);
    const stamped = workerVersion(readFileSync(join(folder, 'sw.js'), 'utf8'));
    if (!stamped || stamped === workerVersion(worker))
        throw new Error(`the stamp did not change with the file: ${stamped}`);
    return stamped;
}

// The build a worker's text is of, which names its cache with the worker's scope.
export const workerVersion = (text) => /const Version = "([^"]+)"/.exec(text)?.[1];
export const siteVersion = (site) => workerVersion(readFileSync(join(site, 'sw.js'), 'utf8'));
// The cache of the worker of build `version` whose scope is `scope`, the site's folder address.
export const cacheName = (version, scope) => `${version} ${scope}`;

export const rebuildMark = (page) => page.evaluate(() => document.documentElement.dataset.rebuild ?? '');

// Waits until the page's origin holds the cache of build `version`, in the page's folder, and of
// the page's other caches at most that of build `previous`, the one it replaced: the new worker
// has taken over, and keeps the build before for a page of it that still loads. Polled from here:
// Playwright's waitForFunction takes a promise for a true answer.
export async function onlyCache(page, version, timeout, previous = null) {
    const scope = new URL('.', page.url()).href;
    const name = cacheName(version, scope);
    const kept = previous ? cacheName(previous, scope) : name;
    const started = Date.now();
    let names = [];
    while (Date.now() - started < timeout) {
        // A worker writes its cache while it installs; the one before keeps its own, and is in
        // charge, until the new one has activated.
        const [keys, settled] = await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return [await caches.keys(), !registration || (!registration.installing && !registration.waiting)];
        });
        names = keys;
        if (names.includes(name) && names.every((each) => each === name || each === kept) && (!previous || settled))
            return;
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error(`the caches are ${JSON.stringify(names)} after ${timeout} ms, expected ${name}`
        + `${previous ? `, and perhaps ${kept}, ` : ''} alone`);
}
