// SPDX-License-Identifier: GPL-3.0-or-later
// Records Chromium's trace of first visits to a page and prints, per visit, what the renderer's
// main thread did from the navigation's start until the first press could be handled: its tasks
// of 0.3 ms and more, each with its longest steps, and the frames, paints and resources in order.
// It is how the page's start-up costs were found; bench/page.mjs gives the figures.
//
// Usage: node bench/trace-page.mjs --site DIR [--visits N] [--viewport WxH] [--ready SELECTOR]
//        [--save FILE.json] [--chromium PATH]
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { ChromiumFlags } from '../tests/support/chromiumflags.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values } = parseArgs({
    options: {
        site: { type: 'string' },
        visits: { type: 'string', default: '3' },
        viewport: { type: 'string', default: '360x740' },
        ready: { type: 'string', default: '#BoardForm[data-ready]' },
        save: { type: 'string', default: '' },
        chromium: { type: 'string', default: process.env.CHROMIUM || '/usr/bin/chromium' },
    },
});
if (!values.site) {
    console.error('bench/trace-page.mjs: --site DIR is required');
    process.exit(1);
}
const [width, height] = values.viewport.split('x').map(Number);
const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'loading',
    'v8', 'v8.execute', 'disabled-by-default-v8.compile', 'blink.user_timing', 'toplevel', 'cc', 'benchmark',
    'disabled-by-default-devtools.timeline.frame', 'blink.resource', 'navigation', 'fonts', 'net'];

const server = spawn('python3', [path.join(here, '..', 'web', 'serve.py'), '--root', values.site, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
process.on('exit', () => server.kill());
const url = await new Promise(resolve => createInterface({ input: server.stdout }).once('line', line => resolve(line.trim())));

const browser = await chromium.launch({ executablePath: values.chromium, headless: true,
    args: ChromiumFlags });

async function visit(index) {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
    await context.addInitScript(selector => {
        window.__ready = null;
        new MutationObserver(() => {
            if (window.__ready === null && document.querySelector(selector)) {
                window.__ready = performance.now();
                performance.mark('ready');
            }
        }).observe(document, { subtree: true, childList: true, attributes: true });
    }, values.ready);
    const page = await context.newPage();
    await browser.startTracing(page, { categories: CATEGORIES });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.__ready !== null, null, { timeout: 20000 });
    await page.waitForTimeout(300);
    const buffer = await browser.stopTracing();
    const fcp = await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime);
    const ready = await page.evaluate(() => window.__ready);
    const resources = await page.evaluate(() => performance.getEntriesByType('navigation')
        .concat(performance.getEntriesByType('resource'))
        .map(entry => [new URL(entry.name).pathname, entry.requestStart, entry.responseEnd]));
    await context.close();
    if (values.save)
        writeFileSync(values.save.replace(/\.json$/, `-${index}.json`), buffer);
    return { trace: JSON.parse(buffer.toString()), fcp, ready, resources };
}

function summarise({ trace, fcp, ready, resources }) {
    const events = trace.traceEvents || trace;
    const threads = new Map();
    for (const event of events)
        if (event.ph === 'M' && event.name === 'thread_name')
            threads.set(`${event.pid}:${event.tid}`, event.args.name);
    const navigation = events.find(event => event.name === 'navigationStart' && event.args?.data?.isLoadingMainFrame
        && event.args.data.documentLoaderURL?.startsWith('http'));
    if (!navigation)
        return console.log('no navigationStart in the trace');
    const zero = navigation.ts;
    const main = `${navigation.pid}:${navigation.tid}`;
    const at = ts => ((ts - zero) / 1000).toFixed(1);
    const end = zero + (ready + 50) * 1000;
    console.log(`first contentful paint ${fcp?.toFixed(1)} ms, ready ${ready?.toFixed(1)} ms (main thread ${threads.get(main)})`);
    for (const [name, start, finish] of resources)
        console.log(`  resource ${name}: asked ${start.toFixed(1)}, arrived ${finish.toFixed(1)} ms`);
    const onMain = events.filter(event => `${event.pid}:${event.tid}` === main && event.ts >= zero && event.ts <= end)
        .sort((a, b) => a.ts - b.ts || (b.dur || 0) - (a.dur || 0));
    const tasks = onMain.filter(event => event.ph === 'X' && (event.name === 'ThreadControllerImpl::RunTask'
        || event.name === 'RunTask'));
    const marks = events.filter(event => event.ts >= zero && event.ts <= end && ['firstContentfulPaint',
        'firstPaint', 'ready', 'MarkDOMContent', 'MarkLoad', 'BeginMainThreadFrame', 'Commit', 'ActivateLayerTree',
        'DrawFrame', 'Screenshot', 'PipelineReporter'].includes(event.name) && event.ph !== 'e'
        && (`${event.pid}:${event.tid}` === main || ['firstContentfulPaint', 'DrawFrame', 'BeginMainThreadFrame']
            .includes(event.name)));
    const lines = [];
    for (const task of tasks) {
        if (task.dur < 300)
            continue;
        const inside = onMain.filter(event => event !== task && event.ph === 'X' && event.ts >= task.ts
            && event.ts + (event.dur || 0) <= task.ts + task.dur && (event.dur || 0) >= 200
            && !['ThreadControllerImpl::RunTask', 'RunTask'].includes(event.name));
        const steps = inside.map(event => {
            const detail = event.args?.data?.url || event.args?.data?.functionName || event.args?.data?.type
                || event.args?.beginData?.frame || '';
            return `${event.name}${detail ? ` (${String(detail).replace(url, '/')})` : ''} ${(event.dur / 1000).toFixed(2)}`;
        });
        lines.push([task.ts, `  ${at(task.ts)}-${at(task.ts + task.dur)} task ${(task.dur / 1000).toFixed(2)} ms: `
            + steps.slice(0, 14).join('; ')]);
    }
    for (const mark of marks)
        lines.push([mark.ts, `  ${at(mark.ts)} ${mark.name}${mark.ph === 'X' ? ` ${(mark.dur / 1000).toFixed(2)} ms` : ''}`
            + ` [${threads.get(`${mark.pid}:${mark.tid}`)}]`]);
    lines.sort((a, b) => a[0] - b[0]).forEach(([, line]) => console.log(line));
}

// One warm-up visit, as bench/page.mjs makes, then the traced ones.
await visit(0);
for (let index = 1; index <= Number(values.visits); index++) {
    console.log(`\n== visit ${index}`);
    summarise(await visit(index));
}
await browser.close();
server.kill();
