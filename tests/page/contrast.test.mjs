// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a high-contrast theme (forced colors, dark and light): the theme's colours replace
// the page's, and still a placed slot stands apart from an open one, every border shows, and the
// focus mark shows on a placed slot as on an open one. Judged on the screenshot's pixels.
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
