// SPDX-License-Identifier: GPL-3.0-or-later
// The page at scale 1 against the desktop's board drawn off screen after the same presses: every
// pixel outside the captions the same, and how far the captions' anti-aliasing differs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { withSiteAndBrowser, openPage, gotoBoard, clickOn, runProgram, ProjectRoot } from './harness.mjs';
import { decodePng } from './png.mjs';

const session = withSiteAndBrowser({ before, after });

// Two moves, an inert press, a hint and a wrong press: grey and white buttons, both labels written.
const Presses = ['press 30', 'press 26', 'press 1', 'hint', 'press 27'];

// Each control's inside, in board pixels [left, top, right, bottom], inclusive, without its border
// and the part its neighbours cover; `fill` says the caption lies on the button's own fill.
function controls() {
    const list = [];
    for (let button = 1; button <= 66; ++button) {
        const left = 8 + 24 * ((button - 1) % 6);
        const top = 8 + 12 * Math.floor((button - 1) / 6);
        list.push({ name: `AFButton${button}`, box: [left + 1, top + 1, left + 23, top + 11], button: true });
    }
    list.push({ name: 'AFButton67', box: [1, 145, 31, 156], button: true });
    list.push({ name: 'Reset', box: [73, 145, 103, 156], button: true });
    list.push({ name: 'AFLabel1', box: [40, 144, 56, 159] });
    list.push({ name: 'AFLabel2', box: [112, 144, 135, 159] });
    list.push({ name: 'AFLabel3', box: [136, 144, 159, 159] });
    return list;
}

const same = (one, other) => one[0] === other[0] && one[1] === other[1] && one[2] === other[2];
const channelDifference = (one, other) => Math.max(...one.map((value, index) => Math.abs(value - other[index])));

// The bounding box of what differs from the fill inside a control: its caption. A box as wide as
// the whole inside is a fill of another colour, not a caption, and is left to the exact comparison.
function captionBox(image, { box: [left, top, right, bottom], button }, fill) {
    let found = null;
    for (let y = top; y <= bottom; ++y) {
        for (let x = left; x <= right; ++x) {
            if (same(image.pixel(x, y), fill))
                continue;
            found = found ? [Math.min(found[0], x), Math.min(found[1], y), Math.max(found[2], x), Math.max(found[3], y)] : [x, y, x, y];
        }
    }
    if (found && button && found[0] === left && found[2] === right)
        return null;
    return found;
}

test('the page at scale 1 draws borders and fills as the desktop does, pixel for pixel', async () => {
    const { page, close } = await openPage(session.browser, { viewport: { width: 160, height: 160 }, deviceScaleFactor: 1 });
    // BOOKORDER_SHOT_DIR keeps both images for a look; a failure keeps them anyway.
    const folder = process.env.BOOKORDER_SHOT_DIR || mkdtempSync(join(tmpdir(), 'bookorder-shot-'));
    let keep = Boolean(process.env.BOOKORDER_SHOT_DIR);
    try {
        const grab = process.env.BOOKORDER_BOARDGRAB || join(ProjectRoot, 'build', 'tests', 'page', 'boardgrab');
        const desktopFile = join(folder, 'desktop.png');
        runProgram(grab, [desktopFile], `${Presses.join('\n')}\n`, {
            QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR || folder,
        });

        await gotoBoard(page, session.server.url);
        for (const press of Presses)
            await clickOn(page, press === 'hint' ? 'AFButton67' : `AFButton${press.split(' ')[1]}`);
        // No hover, no focus mark, the font in place and the last frame painted.
        await page.mouse.move(2, 2);
        await page.evaluate(async () => {
            document.activeElement?.blur();
            await document.fonts.ready;
            await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        });
        const pageFile = join(folder, 'page.png');
        writeFileSync(pageFile, await page.screenshot({ clip: { x: 0, y: 0, width: 160, height: 160 } }));

        const desktop = decodePng(readFileSync(desktopFile), 'the desktop\'s board');
        const shot = decodePng(readFileSync(pageFile), 'the page\'s screenshot');
        assert.equal(`${shot.width}x${shot.height}`, `${desktop.width}x${desktop.height}`, 'image sizes');

        const masked = Array.from({ length: desktop.height }, () => new Uint8Array(desktop.width));
        const owner = Array.from({ length: desktop.height }, () => new Array(desktop.width).fill('the board'));
        for (const control of controls()) {
            const [left, top, right, bottom] = control.box;
            for (let y = top; y <= bottom; ++y) {
                for (let x = left; x <= right; ++x)
                    owner[y][x] = control.name;
            }
            const fill = control.button ? desktop.pixel(left, top) : [255, 255, 255];
            for (const found of [captionBox(desktop, control, fill), captionBox(shot, control, fill)]) {
                if (!found)
                    continue;
                // One pixel more on each side, for the faint edge of a glyph that one of the two drew.
                for (let y = Math.max(top, found[1] - 1); y <= Math.min(bottom, found[3] + 1); ++y) {
                    for (let x = Math.max(left, found[0] - 1); x <= Math.min(right, found[2] + 1); ++x)
                        masked[y][x] = 1;
                }
            }
        }

        const outside = { compared: 0, differing: [] };
        const captions = { pixels: 0, differing: 0, largest: 0 };
        for (let y = 0; y < desktop.height; ++y) {
            for (let x = 0; x < desktop.width; ++x) {
                const [want, seen] = [desktop.pixel(x, y), shot.pixel(x, y)];
                if (masked[y][x]) {
                    ++captions.pixels;
                    if (!same(want, seen)) {
                        ++captions.differing;
                        captions.largest = Math.max(captions.largest, channelDifference(want, seen));
                    }
                } else {
                    ++outside.compared;
                    if (!same(want, seen))
                        outside.differing.push(`(${x},${y}) in ${owner[y][x]}: page rgb(${seen}), desktop rgb(${want})`);
                }
            }
        }
        // Where the page's captions lie against the desktop's: the shift that makes the fewest differ.
        let nearest = { dx: 0, dy: 0, differing: captions.differing };
        for (let dy = -2; dy <= 2; ++dy) {
            for (let dx = -2; dx <= 2; ++dx) {
                let differing = 0;
                for (let y = 2; y < desktop.height - 2; ++y) {
                    for (let x = 2; x < desktop.width - 2; ++x)
                        differing += masked[y][x] && !same(desktop.pixel(x, y), shot.pixel(x + dx, y + dy)) ? 1 : 0;
                }
                if (differing < nearest.differing)
                    nearest = { dx, dy, differing };
            }
        }
        console.log(`screenshot: outside the captions ${outside.differing.length} of ${outside.compared} pixels differ; `
            + `in the captions' boxes ${captions.differing} of ${captions.pixels} pixels differ, largest channel difference ${captions.largest}`
            + (nearest.dx || nearest.dy ? `; the page's captions lie ${nearest.dx},${nearest.dy} px off the desktop's (moved back, ${nearest.differing} differ)` : ''));
        keep ||= outside.differing.length > 0;
        assert.deepEqual(outside.differing.slice(0, 8), [],
            `borders and fills differ from the desktop's in ${outside.differing.length} pixels (images kept in ${folder})`);
    } finally {
        if (!keep)
            rmSync(folder, { recursive: true, force: true });
        await close();
    }
});
