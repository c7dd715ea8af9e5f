// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the player's language: the browser's languages (navigator.languages and the
// Accept-Language it sends) and the address (?lang=) choose it as the rules choose, the board is
// drawn in it from the first frame, the document says its language, and the list of languages
// below the board starts a new game in another, kept in the address only. Every caption of every
// language's starting board lies inside its button.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { withSiteAndBrowser, openPage, gotoBoard, readBoard, Oracle } from './harness.mjs';
import { decodePng } from './png.mjs';

const session = withSiteAndBrowser({ before, after });
const Tables = JSON.parse(readFileSync(process.env.BOOKORDER_BOOK_TABLES, 'utf8'));

// Gives the page the browser languages `languages`, as a browser set to them reports them, and
// notes, in every document the tab opens, the board that each frame before the first paint shows.
async function withLanguages(context, languages) {
    await context.addInitScript((preferred) => {
        if (preferred) {
            Object.defineProperty(Navigator.prototype, 'languages', { get: () => Object.freeze([...preferred]) });
            Object.defineProperty(Navigator.prototype, 'language', { get: () => preferred[0] });
        }
        const note = () => {
            const frames = JSON.parse(window.name || '[]');
            frames.push({ page: location.pathname.replace(/.*\//, '') || 'index.html', first: document.getElementById('AFButton1')?.textContent ?? null });
            window.name = JSON.stringify(frames);
        };
        requestAnimationFrame(note);
    }, languages);
}

const framesSeen = (page) => page.evaluate(() => JSON.parse(window.name || '[]'));
const pageOf = (language) => (language === 'en' ? '' : `index.${language}.html`);

test('a Spanish browser opens the Spanish board, its lang set, and no other board is drawn first', async () => {
    // Playwright's locale is the browser's: navigator.languages and the Accept-Language it sends.
    const { context, page, close } = await openPage(session.browser, { locale: 'es-ES' });
    try {
        await withLanguages(context, null);
        const asked = [];
        page.on('request', (request) => asked.push(request.headers()['accept-language'] ?? ''));
        await gotoBoard(page, session.server.url);
        assert.equal(new URL(page.url()).pathname.replace(/.*\//, ''), 'index.es.html');
        assert.equal(new URL(page.url()).searchParams.get('lang'), 'es');
        assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
        assert.ok(asked.length > 0 && asked.every((header) => header.startsWith('es')), `Accept-Language sent: ${[...new Set(asked)]}`);
        assert.deepEqual((await readBoard(page)).texts, Tables.es.start);
        const frames = await framesSeen(page);
        assert.deepEqual(frames.map((frame) => frame.page), ['index.es.html'], `frames drawn: ${JSON.stringify(frames)}`);
        assert.equal(frames[0].first, Tables.es.start[0]);
        console.log(`es-ES: the page opened on ${page.url()}, the first frame already showed "${frames[0].first}"`);
    } finally {
        await close();
    }
});

// The browser's languages, the address, and the language the page opens in.
const Choices = [
    { languages: ['en-US'], address: '?lang=ko', opens: 'ko' },
    { languages: ['en-US'], address: '?lang=zh-Hant', opens: 'zh-Hant' },
    { languages: ['de-DE'], address: '?lang=xx', opens: 'de' },
    { languages: ['nl-NL'], address: '?lang=xx', opens: 'en' },
    // A tag written as a system's locale is read as the rules read one.
    { languages: ['en-US'], address: '?lang=zh_TW.UTF-8', opens: 'zh-Hant' },
    { languages: ['en-US'], address: '?lang=zh_HK@stroke', opens: 'zh-Hant' },
    { languages: ['en-US'], address: '?lang=ZH_mo', opens: 'zh-Hant' },
    { languages: ['nl', 'de'], address: '', opens: 'de' },
    { languages: ['es-MX'], address: '', opens: 'es' },
    { languages: ['pt-PT'], address: '', opens: 'pt-BR' },
    { languages: ['pt'], address: '', opens: 'pt-BR' },
    { languages: ['zh'], address: '', opens: 'zh-Hans' },
    { languages: ['zh-CN'], address: '', opens: 'zh-Hans' },
    { languages: ['zh-SG'], address: '', opens: 'zh-Hans' },
    { languages: ['zh-TW'], address: '', opens: 'zh-Hant' },
    { languages: ['zh-HK'], address: '', opens: 'zh-Hant' },
    { languages: ['zh-MO'], address: '', opens: 'zh-Hant' },
    { languages: ['zh-Hant-HK', 'en'], address: '', opens: 'zh-Hant' },
    { languages: ['zh-Hans-HK'], address: '', opens: 'zh-Hans' },
    { languages: ['fr-CA', 'es'], address: '', opens: 'fr' },
    { languages: ['ko-KR'], address: '?lang=', opens: 'ko' },
    { languages: ['en-GB', 'de'], address: '', opens: 'en' },
    // A page of one language, opened without a choice in its address, is that language's.
    { languages: ['en-US'], page: 'index.fr.html', address: '', opens: 'fr' },
    { languages: ['en-US'], page: 'index.fr.html', address: '?lang=es', opens: 'es' },
];

test('the address chooses, then the browser\'s languages as the rules choose, then English', async () => {
    for (const choice of Choices) {
        const { context, page, close } = await openPage(session.browser);
        try {
            await withLanguages(context, choice.languages);
            await gotoBoard(page, `${session.server.url}${choice.page ?? ''}${choice.address}`);
            const lang = await page.evaluate(() => document.documentElement.lang);
            const where = `${choice.languages.join(',')} and "${choice.page ?? ''}${choice.address}"`;
            assert.equal(lang, choice.opens, `${where}: the page opened in ${lang}`);
            assert.equal(new URL(page.url()).pathname.replace(/.*\//, ''), pageOf(choice.opens), `${where}: ${page.url()}`);
            assert.deepEqual((await readBoard(page)).texts, Tables[choice.opens].start, `${where}: not the starting board of ${choice.opens}`);
            // Without an address's choice, the rules' own choice from the same languages.
            if (!choice.address && !choice.page)
                assert.equal(Oracle.choose(choice.languages), choice.opens, `${where}: the rules choose otherwise`);
        } finally {
            await close();
        }
    }
    console.log(`${Choices.length} choices: each page opened in the language the address or the rules chose`);
});

test('the list of languages: reached by keyboard, named and described, and a choice starts a new game there', async () => {
    const { page, close } = await openPage(session.browser, { locale: 'en-US' });
    try {
        await gotoBoard(page, session.server.url);
        await page.click('#AFButton30');
        assert.equal(await page.textContent('#AFLabel3'), '10');
        // Tab from the board until the focus reaches the list.
        await page.focus('#Reset');
        let reached = null;
        for (let tabs = 0; tabs < 80 && !reached; ++tabs) {
            await page.keyboard.press('Tab');
            reached = await page.evaluate(() => (document.activeElement?.closest('#Languages') ? document.activeElement.getAttribute('hreflang') : null));
        }
        assert.equal(reached, 'en', 'Tab from the board did not reach the list of languages, at English first');
        const named = await page.evaluate(() => {
            const list = document.getElementById('Languages');
            const link = list.querySelector('a[hreflang="es"]');
            return {
                list: document.getElementById(list.getAttribute('aria-labelledby')).textContent,
                name: link.textContent,
                lang: link.lang,
                description: document.getElementById(link.getAttribute('aria-describedby')).textContent,
                current: list.querySelector('[aria-current="page"]').getAttribute('hreflang'),
            };
        });
        assert.deepEqual(named, {
            list: 'Language', name: 'Español', lang: 'es',
            description: 'Another language starts a new game, on its own starting board.', current: 'en',
        });
        // Along the list by Tab to Spanish, and Enter.
        while (reached !== 'es') {
            await page.keyboard.press('Tab');
            reached = await page.evaluate(() => document.activeElement.getAttribute('hreflang'));
        }
        await Promise.all([page.waitForURL(/index\.es\.html\?lang=es$/), page.keyboard.press('Enter')]);
        await page.waitForSelector('#BoardForm[data-ready]');
        assert.equal(await page.textContent('#AFLabel3'), '0');
        assert.deepEqual((await readBoard(page)).texts, Tables.es.start);
        assert.equal(await page.evaluate(() => document.getElementById('Languages-heading').textContent), 'Idioma');
        // The choice is in the address alone: nothing of it is stored.
        const stored = await page.evaluate(() => ({ local: localStorage.length, session: sessionStorage.length, cookies: document.cookie }));
        assert.deepEqual(stored, { local: 0, session: 0, cookies: '' });
        // Back to English by its link: the address chooses, over the browser's language.
        await Promise.all([page.waitForURL(/\?lang=en$/), page.click('#Languages a[hreflang="en"]')]);
        await page.waitForSelector('#BoardForm[data-ready]');
        assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    } finally {
        await close();
    }
});

// Device pixels to a CSS pixel in the screenshots.
const Scale = 4;

// The board buttons whose caption's ink lies outside the button's inside, on its border or past
// it, or under the next row's border, which covers the button's last two pixels, in screenshots of
// the board with the borders and fills taken away, a quarter of the captions at a time, none
// beside another (every other row and column): each button's surroundings, two board pixels out,
// then hold no ink but its own.
async function inkOutside(page) {
    const boxes = await page.evaluate(() => Array.from({ length: 66 }, (_, index) => {
        const box = document.getElementById(`AFButton${index + 1}`).getBoundingClientRect();
        return { left: box.left, top: box.top, width: box.width, height: box.height, unit: box.width / 25 };
    }));
    // Through the buttons' own style, which the page's policy allows, as the rules' fills are. No
    // fill either: a later button's would hide the ink that runs under it.
    const [captions, styles] = await page.evaluate(() => {
        const buttons = Array.from({ length: 66 }, (_, index) => document.getElementById(`AFButton${index + 1}`));
        const kept = buttons.map((button) => button.style.cssText);
        for (const button of buttons) {
            button.style.setProperty('border-color', 'transparent', 'important');
            button.style.setProperty('background', 'transparent', 'important');
        }
        return [buttons.map((button) => button.textContent), kept];
    });
    const outside = [];
    for (let pass = 0; pass < 4; ++pass) {
        const shown = (index) => (Math.floor(index / 6) % 2) * 2 + (index % 6) % 2 === pass;
        await page.evaluate(([texts, which]) => texts.forEach((text, index) => {
            document.getElementById(`AFButton${index + 1}`).textContent = which[index] ? text : '';
        }), [captions, captions.map((_, index) => shown(index))]);
        const shot = decodePng(await page.screenshot({ fullPage: true }), 'the screenshot');
        const ink = (x, y) => {
            const [red, green, blue] = shot.pixel(x, y);
            return 0.299 * red + 0.587 * green + 0.114 * blue < 160;
        };
        boxes.forEach((box, index) => {
            if (!shown(index))
                return;
            const pixel = box.unit * Scale;
            const [left, top] = [box.left * Scale, box.top * Scale];
            const [right, bottom] = [left + box.width * Scale, top + box.height * Scale];
            // The next row lies on top of this one; the last row has none below it.
            const below = boxes[index + 6];
            const shownTo = below ? below.top * Scale : bottom - pixel;
            const inside = (x, y) => x >= left + pixel && x < right - pixel && y >= top + pixel && y < shownTo;
            for (let y = Math.max(0, Math.floor(top - 2 * pixel)); y < Math.min(shot.height, bottom + 2 * pixel); ++y) {
                for (let x = Math.max(0, Math.floor(left - 2 * pixel)); x < Math.min(shot.width, right + 2 * pixel); ++x) {
                    if (!inside(x + 0.5, y + 0.5) && ink(x, y)) {
                        outside.push(`AFButton${index + 1} "${captions[index]}" at (${((x - left) / pixel).toFixed(1)}, ${((y - top) / pixel).toFixed(1)})`);
                        return;
                    }
                }
            }
        });
    }
    await page.evaluate(([texts, kept]) => texts.forEach((text, index) => {
        const button = document.getElementById(`AFButton${index + 1}`);
        button.textContent = text;
        button.style.cssText = kept[index];
    }), [captions, styles]);
    return outside;
}

test('every caption of every language\'s starting board lies inside its button\'s border', async () => {
    const { page, close } = await openPage(session.browser, { viewport: { width: 160, height: 160 }, deviceScaleFactor: Scale });
    try {
        const report = [];
        for (const language of Object.keys(Tables)) {
            await gotoBoard(page, `${session.server.url}?lang=${language}`);
            const outside = await page.evaluate(() => {
                const faults = [];
                let smallest = Infinity;
                for (const control of document.querySelectorAll('#Board > button, #AFLabel2')) {
                    const box = control.getBoundingClientRect();
                    const border = parseFloat(getComputedStyle(control).borderLeftWidth) || 0;
                    const caption = document.createRange();
                    caption.selectNodeContents(control);
                    const ink = caption.getBoundingClientRect();
                    smallest = Math.min(smallest, parseFloat(getComputedStyle(control).fontSize));
                    if (ink.left < box.left + border - 0.5 || ink.right > box.right - border + 0.5)
                        faults.push(`${control.id} "${control.textContent}" is ${ink.width.toFixed(1)} wide in ${(box.width - 2 * border).toFixed(1)}`);
                }
                return { faults, smallest, pixel: document.getElementById('BoardForm').getBoundingClientRect().width / 160 };
            });
            assert.deepEqual(outside.faults, [], `${language}: captions wider than their buttons`);
            assert.deepEqual(await inkOutside(page), [], `${language}: captions whose ink lies on their border or past it, in pixels`);
            // No caption is drawn below the smallest caption size, 7 board pixels.
            assert.ok(outside.smallest >= 7 * outside.pixel - 0.01, `${language}: a caption of ${outside.smallest} px, below 7 board pixels`);
            report.push(`${language} ${(outside.smallest / outside.pixel).toFixed(0)}`);
        }
        console.log(`every caption inside its button; the smallest caption size in board pixels: ${report.join(', ')}`);
    } finally {
        await close();
    }
});
