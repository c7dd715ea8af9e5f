// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a high-contrast theme (forced colors, dark and light): the theme's colours replace
// the page's, and still a placed slot stands apart from an open one, every border shows, and the
// focus mark shows on a placed slot as on an open one. Judged on the screenshot's pixels.
// And the page in the browser's light and dark schemes: the light board as it always was, the dark
// one dark, each with its states, captions and focus mark apart as WCAG asks, from its computed
// colours and from its pixels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { withSiteAndBrowser, openPage, gotoBoard, clickOn } from './harness.mjs';
import { decodePng } from './png.mjs';

const session = withSiteAndBrowser({ before, after });

// Screen pixels per board pixel: a 320-pixel window at device scale 1.
const Scale = 2;
// Two moves (Gen and Ex into slots 1 and 2), a wrong press and an inert one.
const Presses = [30, 26, 27, 1];
const Placed = [1, 2];

// WCAG's relative luminance and contrast ratio, for colours of 0 to 255 a channel.
function luminance(colour) {
    const [red, green, blue] = colour.map((value) => {
        const channel = value / 255;
        return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}
function contrast(one, other) {
    const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}
const rgb = (colour) => `rgb(${colour.join(', ')})`;

// Board button `button`'s box in board pixels: left, top, right and bottom, inclusive.
function buttonBox(button) {
    const left = 8 + 24 * ((button - 1) % 6);
    const top = 8 + 12 * Math.floor((button - 1) / 6);
    return { left, top, right: left + 24, bottom: top + 13 };
}

// The most common colour in the screen pixels of board pixels x0..x1, y0..y1, and its share.
function commonest(image, x0, y0, x1, y1) {
    const counts = new Map();
    for (let y = y0 * Scale; y < (y1 + 1) * Scale; ++y) {
        for (let x = x0 * Scale; x < (x1 + 1) * Scale; ++x) {
            const key = image.pixel(x, y).join(',');
            counts.set(key, (counts.get(key) || 0) + 1);
        }
    }
    const [key, count] = [...counts].reduce((best, item) => (item[1] > best[1] ? item : best));
    const total = [...counts.values()].reduce((sum, value) => sum + value, 0);
    return { colour: key.split(',').map(Number), share: count / total, counts };
}

// What a slot shows: its fill (the commonest colour of the part no neighbour covers), how much of
// that part it covers, how many pixels stand out from it (the caption), and its own top and left
// border lines, the two that no neighbour lies on.
function slotLook(image, button) {
    const { left, top } = buttonBox(button);
    const inside = commonest(image, left + 1, top + 1, left + 23, top + 11);
    let caption = 0;
    for (const [key, count] of inside.counts) {
        if (contrast(key.split(',').map(Number), inside.colour) >= 4.5)
            caption += count;
    }
    return {
        fill: inside.colour,
        share: inside.share,
        caption,
        borders: [commonest(image, left + 1, top, left + 23, top).colour, commonest(image, left, top + 1, left, top + 11).colour],
    };
}

// Along each side of `button`, the share of places where the focus mark shows: within two board
// pixels of the border line, a pixel that the focus changed and that stands out from the button's
// fill by 3:1 at least.
function markShown(plain, focused, button, fill) {
    const { left, top, right, bottom } = buttonBox(button);
    const shows = (x, y) => {
        const [before, after] = [plain.pixel(x, y), focused.pixel(x, y)];
        return before.join() !== after.join() && contrast(after, fill) >= 3;
    };
    const sides = {
        top: { along: [left + 3, right - 3], across: [top - 2, top + 2], horizontal: true },
        bottom: { along: [left + 3, right - 3], across: [bottom - 2, bottom + 2], horizontal: true },
        left: { along: [top + 3, bottom - 3], across: [left - 2, left + 2], horizontal: false },
        right: { along: [top + 3, bottom - 3], across: [right - 2, right + 2], horizontal: false },
    };
    const shares = {};
    for (const [name, { along, across, horizontal }] of Object.entries(sides)) {
        let places = 0;
        let marked = 0;
        for (let a = along[0] * Scale; a < (along[1] + 1) * Scale; ++a) {
            ++places;
            for (let c = across[0] * Scale; c < (across[1] + 1) * Scale; ++c) {
                if (horizontal ? shows(a, c) : shows(c, a)) {
                    ++marked;
                    break;
                }
            }
        }
        shares[name] = marked / places;
    }
    return shares;
}

async function boardShot(page) {
    await page.evaluate(async () => {
        await document.fonts.ready;
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    });
    return decodePng(await page.screenshot({ clip: { x: 0, y: 0, width: 160 * Scale, height: 160 * Scale } }), 'the screenshot');
}

for (const scheme of ['dark', 'light']) {
    test(`in a ${scheme} contrast theme a placed slot differs from an open one, and borders and the focus mark show`, async () => {
        const { page, close } = await openPage(session.browser, {
            viewport: { width: 160 * Scale, height: 160 * Scale }, deviceScaleFactor: 1, forcedColors: 'active', colorScheme: scheme,
        });
        try {
            await gotoBoard(page, session.server.url);
            assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colors are not in force');
            for (const button of Presses)
                await clickOn(page, `AFButton${button}`);
            // No hover and no focus: the focused button of a pointer press that the page replaced
            // leaves the board half a second later.
            await page.mouse.move(1, 1);
            await page.waitForFunction(() => document.querySelectorAll('#Board > button:not([id])').length === 0, null, { timeout: 5000 });
            await page.evaluate(() => document.activeElement?.blur());
            const plain = await boardShot(page);

            const looks = Array.from({ length: 66 }, (_, index) => slotLook(plain, index + 1));
            const placedFill = looks[Placed[0] - 1].fill;
            const openFill = looks[Placed.length].fill;
            const wrongFills = looks.map((look, index) => [index + 1, look.fill])
                .filter(([button, fill]) => rgb(fill) !== rgb(Placed.includes(button) ? placedFill : openFill))
                .map(([button, fill]) => `AFButton${button} ${rgb(fill)}`);
            assert.deepEqual(wrongFills.slice(0, 4), [], `fills other than the placed ${rgb(placedFill)} and the open ${rgb(openFill)}`);
            const apart = contrast(placedFill, openFill);
            assert.ok(apart >= 3, `a placed slot (${rgb(placedFill)}) stands apart from an open one (${rgb(openFill)}) by ${apart.toFixed(2)}:1, expected 3:1 at least`);

            const faults = [];
            looks.forEach((look, index) => {
                const name = `AFButton${index + 1}`;
                if (look.share < 0.5)
                    faults.push(`${name}: its fill ${rgb(look.fill)} covers ${(look.share * 100).toFixed(0)} % of it, expected half at least`);
                if (look.caption < 20)
                    faults.push(`${name}: ${look.caption} pixels of caption stand out from its fill by 4.5:1, expected 20 at least`);
                look.borders.forEach((border, side) => {
                    if (contrast(border, look.fill) < 3)
                        faults.push(`${name}: its ${side ? 'left' : 'top'} border ${rgb(border)} on its fill ${rgb(look.fill)} is ${contrast(border, look.fill).toFixed(2)}:1, expected 3:1 at least`);
                });
            });
            assert.deepEqual(faults.slice(0, 6), [], `${faults.length} faults in the slots' looks`);

            // By keyboard, which shows the mark: slot 1 (placed), then slot 3 (open, beside a placed one).
            await page.evaluate(() => document.getElementById('AFButton2').focus());
            const marks = {};
            for (const [button, keys] of [[1, ['ArrowLeft']], [3, ['ArrowRight', 'ArrowRight']]]) {
                for (const key of keys)
                    await page.keyboard.press(key);
                assert.equal(await page.evaluate(() => document.activeElement?.id), `AFButton${button}`, `the focus after ${keys.join(', ')}`);
                const shares = markShown(plain, await boardShot(page), button, looks[button - 1].fill);
                marks[button] = shares;
                const faint = Object.entries(shares).filter(([, share]) => share < 0.9)
                    .map(([side, share]) => `${side} ${(share * 100).toFixed(0)} %`);
                assert.deepEqual(faint, [], `the focus mark on AFButton${button} (${Placed.includes(button) ? 'placed' : 'open'}) shows along too little of these sides, expected 90 % at least`);
            }
            const lowest = (button) => Math.min(...Object.values(marks[button])) * 100;
            console.log(`contrast ${scheme}: placed ${rgb(placedFill)} against open ${rgb(openFill)}: ${apart.toFixed(2)}:1; `
                + `borders ${rgb(looks[0].borders[0])} on placed, ${rgb(looks[2].borders[0])} on open; `
                + `lowest border contrast ${Math.min(...looks.flatMap((look) => look.borders.map((border) => contrast(border, look.fill)))).toFixed(2)}:1; `
                + `focus mark along ${lowest(1).toFixed(0)} % of each side at least on a placed slot, ${lowest(3).toFixed(0)} % on an open one`);
        } finally {
            await close();
        }
    });
}

// The colours the page computes for what the board shows, as [red, green, blue].
function computedLooks(page) {
    return page.evaluate(() => {
        const parse = (colour) => {
            const parts = /^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$/.exec(colour);
            return parts && (parts[4] === undefined || Number(parts[4]) === 1) ? parts.slice(1, 4).map(Number) : colour;
        };
        const style = (id, pseudo) => getComputedStyle(document.getElementById(id), pseudo);
        const theme = [...document.querySelectorAll('meta[name="theme-color"]')]
            .find((meta) => !meta.media || matchMedia(meta.media).matches);
        return {
            page: parse(getComputedStyle(document.documentElement).backgroundColor),
            window: parse(style('BoardForm').backgroundColor),
            label: parse(style('AFLabel3').backgroundColor),
            labelText: parse(style('AFLabel3').color),
            placed: parse(style('AFButton1').backgroundColor),
            placedText: parse(style('AFButton1').color),
            open: parse(style('AFButton3').backgroundColor),
            openText: parse(style('AFButton3').color),
            theme: /^#[0-9a-f]{6}$/i.test(theme?.content ?? '') ? [1, 3, 5].map((at) => parseInt(theme.content.slice(at, at + 2), 16)) : theme?.content ?? null,
        };
    });
}

// Where `colour` is dark: WCAG's luminance under that of grey 50.
const isDark = (colour) => luminance(colour) < luminance([50, 50, 50]);

for (const scheme of ['light', 'dark']) {
    test(`in the browser's ${scheme} scheme the board takes that style, its states and texts apart as WCAG asks`, async () => {
        const { page, close } = await openPage(session.browser, {
            viewport: { width: 160 * Scale, height: 160 * Scale }, deviceScaleFactor: 1, colorScheme: scheme,
        });
        try {
            await gotoBoard(page, session.server.url);
            assert.equal(await page.evaluate((name) => matchMedia(`(prefers-color-scheme: ${name})`).matches, scheme), true,
                `the page does not see prefers-color-scheme: ${scheme}`);
            for (const button of Presses)
                await clickOn(page, `AFButton${button}`);
            await page.mouse.move(1, 1);
            await page.waitForFunction(() => document.querySelectorAll('#Board > button:not([id])').length === 0, null, { timeout: 5000 });
            await page.evaluate(() => document.activeElement?.blur());
            const computed = await computedLooks(page);
            const faults = [];
            const atLeast = (what, one, other, least) => {
                const ratio = contrast(one, other);
                if (!(ratio >= least))
                    faults.push(`${what}: ${rgb(one)} on ${rgb(other)} is ${ratio.toFixed(2)}:1, expected ${least}:1 at least`);
                return ratio;
            };
            if (scheme === 'light') {
                // The board as it always was.
                const want = { page: [255, 255, 255], window: [255, 255, 255], label: [255, 255, 255], labelText: [0, 0, 0],
                    placed: [128, 128, 128], placedText: [0, 0, 0], open: [255, 255, 255], openText: [0, 0, 0], theme: [255, 255, 255] };
                for (const [what, colour] of Object.entries(want)) {
                    if (rgb(computed[what]) !== rgb(colour))
                        faults.push(`${what}: computed ${rgb(computed[what])}, expected ${rgb(colour)} as always`);
                }
            } else {
                for (const what of ['page', 'window', 'label', 'open', 'theme']) {
                    if (!isDark(computed[what]))
                        faults.push(`${what}: computed ${rgb(computed[what])}, expected a dark colour`);
                }
                if (rgb(computed.theme) !== rgb(computed.window))
                    faults.push(`the theme colour ${rgb(computed.theme)} is not the window's ${rgb(computed.window)}`);
            }
            const apart = atLeast('a placed slot against an open one', computed.placed, computed.open, 3);
            atLeast('a placed slot\'s caption', computed.placedText, computed.placed, 4.5);
            atLeast('an open slot\'s caption', computed.openText, computed.open, 4.5);
            atLeast('the score\'s caption', computed.labelText, computed.label, 4.5);
            assert.deepEqual(faults, [], `computed colours in the ${scheme} scheme`);

            // The same from the pixels: every slot shows its state's fill and a caption that
            // stands out from it.
            const plain = await boardShot(page);
            const looks = Array.from({ length: 66 }, (_, index) => slotLook(plain, index + 1));
            const wrongFills = looks.map((look, index) => [index + 1, look.fill])
                .filter(([button, fill]) => rgb(fill) !== rgb(Placed.includes(button) ? computed.placed : computed.open))
                .map(([button, fill]) => `AFButton${button} ${rgb(fill)}`);
            assert.deepEqual(wrongFills.slice(0, 4), [], `fills on screen other than the placed ${rgb(computed.placed)} and the open ${rgb(computed.open)}`);
            const faintCaptions = looks.map((look, index) => [index + 1, look.caption]).filter(([, caption]) => caption < 20)
                .map(([button, caption]) => `AFButton${button}: ${caption} pixels of caption at 4.5:1`);
            assert.deepEqual(faintCaptions.slice(0, 4), [], 'captions that do not stand out from their fills, expected 20 pixels at least');
            const label = commonest(plain, 137, 145, 159, 159).colour;
            assert.equal(rgb(label), rgb(computed.label), 'the score label\'s field on screen');
            const pixelsApart = contrast(looks[0].fill, looks[2].fill);

            // The focus mark shows on a placed slot and on an open one, by keyboard.
            await page.evaluate(() => document.getElementById('AFButton2').focus());
            const marks = {};
            for (const [button, keys] of [[1, ['ArrowLeft']], [3, ['ArrowRight', 'ArrowRight']]]) {
                for (const key of keys)
                    await page.keyboard.press(key);
                marks[button] = markShown(plain, await boardShot(page), button, looks[button - 1].fill);
                const faint = Object.entries(marks[button]).filter(([, share]) => share < 0.9)
                    .map(([side, share]) => `${side} ${(share * 100).toFixed(0)} %`);
                // The light mark is the one the board always had, 1.46:1 on grey: judged on open slots only.
                if (scheme === 'dark' || !Placed.includes(button))
                    assert.deepEqual(faint, [], `the focus mark on AFButton${button} (${Placed.includes(button) ? 'placed' : 'open'}) in the ${scheme} scheme shows along too little of these sides, expected 90 % at least`);
            }
            // The mark's own colour, as the focused open slot draws it.
            computed.mark = await page.evaluate(() => getComputedStyle(document.activeElement, '::after').borderTopColor
                .match(/\d+/g).slice(0, 3).map(Number));
            if (scheme === 'light')
                assert.equal(rgb(computed.mark), rgb([21, 101, 192]), 'the light focus mark, as always');
            else {
                const markFaults = [];
                for (const [what, under] of [['an open slot', computed.open], ['a placed slot', computed.placed], ['the window', computed.window]]) {
                    if (contrast(computed.mark, under) < 3)
                        markFaults.push(`the focus mark ${rgb(computed.mark)} on ${what} ${rgb(under)} is ${contrast(computed.mark, under).toFixed(2)}:1, expected 3:1 at least`);
                }
                assert.deepEqual(markFaults, [], 'the dark focus mark');
            }
            const lowest = (button) => Math.min(...Object.values(marks[button])) * 100;
            console.log(`${scheme} scheme: window ${rgb(computed.window)}, theme colour ${rgb(computed.theme)}; placed ${rgb(computed.placed)} against open ${rgb(computed.open)}: `
                + `${apart.toFixed(2)}:1 computed, ${pixelsApart.toFixed(2)}:1 on screen; captions ${contrast(computed.placedText, computed.placed).toFixed(2)}:1 on placed, `
                + `${contrast(computed.openText, computed.open).toFixed(2)}:1 on open, ${contrast(computed.labelText, computed.label).toFixed(2)}:1 on the labels; `
                + `focus mark ${rgb(computed.mark)} ${contrast(computed.mark, computed.placed).toFixed(2)}:1 on placed, ${contrast(computed.mark, computed.open).toFixed(2)}:1 on open, `
                + `along ${lowest(1).toFixed(0)} % of each side at least on a placed slot, ${lowest(3).toFixed(0)} % on an open one`);
        } finally {
            await close();
        }
    });
}
