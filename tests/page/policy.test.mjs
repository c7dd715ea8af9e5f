// SPDX-License-Identifier: GPL-3.0-or-later
// What the page may do beyond the board: no request outside its origin, a Content-Security-Policy
// that stops what it forbids, no cookie, and nothing kept but the game, in the tab's session
// storage, while the page is hidden and for the page loaded again after a discard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { withSiteAndBrowser, openPage, gotoBoard, clickOn, launchTabbedChromium } from './harness.mjs';

const session = withSiteAndBrowser({ before, after });

// Every call the page makes on a storage, with the event it came in, whether the page was loaded
// again after a discard, and whether it was hidden.
function recordStorage() {
    const calls = [];
    Object.defineProperty(window, '__storageCalls', { value: calls });
    for (const method of ['getItem', 'setItem', 'removeItem', 'clear', 'key']) {
        const original = Storage.prototype[method];
        Storage.prototype[method] = function (...args) {
            calls.push({ storage: this === window.sessionStorage ? 'session' : 'local', method,
                event: window.event?.type ?? '', discarded: document.wasDiscarded, hidden: document.hidden });
            return original.apply(this, args);
        };
    }
}

// What the page keeps: cookies, both storages and the databases.
const kept = (page) => page.evaluate(async () => ({
    cookie: document.cookie,
    local: localStorage.length,
    session: Object.keys(sessionStorage),
    databases: indexedDB.databases ? (await indexedDB.databases()).map((database) => database.name) : [],
}));

// A storage call on a path that has nothing to do with a discard, in words; empty when none.
const DiscardEvents = ['visibilitychange', 'pagehide'];
const strayCalls = (calls) => calls.filter((call) => call.storage !== 'session'
    || !(DiscardEvents.includes(call.event) || call.discarded)).map((call) => JSON.stringify(call));

test('every request stays on the page\'s origin, and after a reload nothing is kept in cookies or storage', async () => {
    const { context, page, close } = await openPage(session.browser, { viewport: { width: 320, height: 320 } });
    const requests = [];
    context.on('request', (request) => requests.push(request.url()));
    await context.addInitScript(recordStorage);
    try {
        await gotoBoard(page, session.server.url);
        await page.evaluate(() => navigator.serviceWorker.ready);
        for (const button of [30, 26, 27, 1])
            await clickOn(page, `AFButton${button}`);
        await clickOn(page, 'AFButton67');
        await page.reload();
        await page.waitForSelector('#BoardForm[data-ready]');
        await clickOn(page, 'AFButton30');
        const outside = requests.filter((url) => !url.startsWith(`${session.server.origin}/`));
        assert.deepEqual(outside, [], 'requests outside the page\'s origin');
        assert.ok(requests.length > 0, 'no request was recorded at all');

        assert.deepEqual(await context.cookies(), [], 'cookies');
        assert.deepEqual(await kept(page), { cookie: '', local: 0, session: [], databases: [] }, 'what the page keeps');
        assert.deepEqual(strayCalls(await page.evaluate(() => window.__storageCalls)), [], 'storage calls outside a hide, a show and a discarded page\'s load');
        const files = new Set(requests.map((url) => new URL(url).pathname));
        console.log(`policy: ${requests.length} requests, all to ${session.server.origin} (${[...files].sort().join(' ')}); no cookie, no storage`);
    } finally {
        await close();
    }
});

test('the page keeps only its game, in the tab\'s session storage, while hidden and for a discarded tab', async () => {
    const tabs = await launchTabbedChromium();
    try {
        await tabs.context.addInitScript(recordStorage);
        const url = session.server.url;
        const page = tabs.context.pages()[0];
        await gotoBoard(page, url);
        for (const button of [30, 26, 1])
            await clickOn(page, `AFButton${button}`);
        await tabs.toBackground(url);
        const hidden = await kept(page);
        await tabs.toFront(url, false);
        const shown = await kept(page);
        await tabs.toBackground(url);
        const calls = await page.evaluate(() => window.__storageCalls);
        await tabs.discard(url);
        const again = await tabs.toFront(url, true);
        await again.waitForSelector('#BoardForm[data-ready]', { timeout: 10000 });
        const afterDiscard = await kept(again);
        calls.push(...await again.evaluate(() => window.__storageCalls));
        assert.deepEqual(await tabs.context.cookies(), [], 'cookies');
        assert.deepEqual({ ...hidden, session: hidden.session.length }, { cookie: '', local: 0, session: 1, databases: [] }, 'what a hidden page keeps');
        assert.deepEqual(shown, { cookie: '', local: 0, session: [], databases: [] }, 'what the page keeps once shown again');
        assert.deepEqual(afterDiscard, shown, 'what the page keeps once it has taken up its game after a discard');
        assert.deepEqual(strayCalls(calls), [], 'storage calls outside a hide, a show and a discarded page\'s load');
        const paths = [...new Set(calls.map((call) => `${call.method} ${call.event || (call.discarded ? 'load after a discard' : '')}`))];
        console.log(`policy: a hidden page keeps ${JSON.stringify(hidden.session)} in session storage alone, gone once it is shown or has taken it up after a discard; storage calls: ${paths.join(', ')}`);
    } finally {
        await tabs.close();
    }
});

test('the Content-Security-Policy is in force: an inline script, an inline style other than the page\'s own, eval and a foreign request are refused', async () => {
    const { page, close } = await openPage(session.browser, { viewport: { width: 320, height: 320 } });
    try {
        await gotoBoard(page, session.server.url);
        const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '');
        const header = (await page.reload()).headers()['content-security-policy'] ?? '';
        await page.waitForSelector('#BoardForm[data-ready]');
        const scriptSources = /(?:^|;)\s*script-src ([^;]*)/.exec(policy || header)?.[1] ?? '';
        assert.ok(policy || header, 'the page has no Content-Security-Policy, neither meta nor header');
        assert.doesNotMatch(scriptSources, /'unsafe-inline'|'unsafe-eval'|\*|data:|blob:/, `script-src ${scriptSources}`);

        const outcome = await page.evaluate(async (elsewhere) => {
            const violations = [];
            document.addEventListener('securitypolicyviolation', (event) => violations.push(`${event.effectiveDirective} ${event.blockedURI}`));
            const script = document.createElement('script');
            script.textContent = 'window.inlineScriptRan = true;';
            document.body.append(script);
            // The page's own style is allowed by its digest; any other inline style is not.
            const style = document.createElement('style');
            style.textContent = ':root { --inline-style-ran: yes; }';
            document.head.append(style);
            // In a task of the page's own: DevTools lets the code it evaluates use eval.
            const evaluated = await new Promise((resolve) => setTimeout(() => {
                try {
                    resolve(eval('"eval ran"'));
                } catch (error) {
                    resolve(error.name);
                }
            }, 0));
            const fetched = await fetch(elsewhere).then(() => 'fetched', (error) => error.name);
            const image = await new Promise((resolve) => {
                const picture = new Image();
                picture.onload = () => resolve('loaded');
                picture.onerror = () => resolve('refused');
                picture.src = `${elsewhere}picture.png`;
            });
            // The violation events arrive as tasks of their own.
            await new Promise((resolve) => setTimeout(resolve, 100));
            const styled = getComputedStyle(document.documentElement).getPropertyValue('--inline-style-ran').trim() === 'yes';
            return { ran: window.inlineScriptRan === true, styled, evaluated, fetched, image, violations };
        }, 'http://127.0.0.2:9/');
        assert.equal(outcome.ran, false, 'an inline script added to the page ran');
        assert.equal(outcome.styled, false, 'an inline style added to the page applied');
        assert.equal(outcome.evaluated, 'EvalError', 'eval in the page');
        assert.equal(outcome.fetched, 'TypeError', 'a fetch from another origin');
        assert.equal(outcome.image, 'refused', 'an image from another origin');
        for (const directive of ['script-src-elem', 'style-src-elem', 'script-src', 'connect-src', 'img-src']) {
            assert.ok(outcome.violations.some((violation) => violation.startsWith(`${directive} `)),
                `no ${directive} violation reported; saw ${JSON.stringify(outcome.violations)}`);
        }
        console.log(`policy: "${policy || header}" refused ${outcome.violations.length} things: ${outcome.violations.join(', ')}`);
    } finally {
        // The refusals are the policy at work; anything else the page printed fails the test.
        await close(/Content Security Policy|Refused to|Failed to load resource|net::ERR_BLOCKED/);
    }
});
