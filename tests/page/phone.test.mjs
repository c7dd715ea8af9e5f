// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a 360 by 740 touch phone: the board fills the width, its targets and texts are big
// enough, a double tap never zooms, and two quick taps are two presses.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { withSiteAndBrowser, openPage, gotoBoard, Oracle, settledBoard, doubleTapOn, tapOn, clickOn, launchChromium } from './harness.mjs';

const session = withSiteAndBrowser({ before, after });
const Phone = { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };

test('on a phone the board fills the width, with buttons 24 px high and text 12 px at least', async () => {
    const { page, close } = await openPage(session.browser, Phone);
    try {
        await gotoBoard(page, session.server.url);
        const shown = await page.evaluate(() => {
            const board = document.getElementById('BoardForm').getBoundingClientRect();
            const buttons = [...document.querySelectorAll('#BoardForm button')];
            const texts = [...buttons, ...['AFLabel1', 'AFLabel2', 'AFLabel3'].map((id) => document.getElementById(id))];
            const lowest = (elements, measure) => elements.map((element) => [element.id, measure(element)])
                .reduce((low, item) => (item[1] < low[1] ? item : low));
            return {
                width: window.innerWidth,
                board: { left: board.left, right: board.right, width: board.width, height: board.height },
                buttons: buttons.length,
                lowestButton: lowest(buttons, (element) => element.getBoundingClientRect().height),
                smallestText: lowest(texts, (element) => parseFloat(getComputedStyle(element).fontSize)),
            };
        });
        assert.equal(shown.width, 360, 'the layout viewport is the phone\'s width (meta viewport width=device-width)');
        assert.ok(Math.abs(shown.board.width - 360) < 0.5 && Math.abs(shown.board.left) < 0.5,
            `the board spans ${shown.board.left}..${shown.board.right}, expected 0..360`);
        assert.ok(Math.abs(shown.board.height - shown.board.width) < 0.5, `the board is ${shown.board.width} by ${shown.board.height}, not square`);
        assert.equal(shown.buttons, 68);
        assert.ok(shown.lowestButton[1] >= 24, `#${shown.lowestButton[0]} is ${shown.lowestButton[1]} px high, expected 24 at least`);
        assert.ok(shown.smallestText[1] >= 12, `#${shown.smallestText[0]}'s text is ${shown.smallestText[1]} px, expected 12 at least`);
        console.log(`phone: board ${shown.board.width} px wide, lowest button ${shown.lowestButton[1].toFixed(1)} px (#${shown.lowestButton[0]}), smallest text ${shown.smallestText[1].toFixed(1)} px`);
    } finally {
        await close();
    }
});

test('on a phone a tap never zooms or selects, and two quick taps are two presses', async () => {
    const { page, close } = await openPage(session.browser, Phone);
    const oracle = await Oracle.start('--rules');
    try {
        await gotoBoard(page, session.server.url);
        const styles = await page.evaluate(() => {
            const viewport = document.querySelector('meta[name="viewport"]')?.content || '';
            const wrong = [...document.querySelectorAll('#BoardForm button')].map((button) => {
                const style = getComputedStyle(button);
                const problems = [];
                // Either keeps the browser from waiting for, or acting on, a second tap.
                if (!['manipulation', 'none', 'pan-x pan-y', 'pan-x pan-y pinch-zoom'].includes(style.touchAction))
                    problems.push(`touch-action ${style.touchAction}`);
                if (style.userSelect !== 'none')
                    problems.push(`user-select ${style.userSelect}`);
                if (!/rgba\(\d+, \d+, \d+, 0\)|transparent/.test(style.webkitTapHighlightColor))
                    problems.push(`tap highlight ${style.webkitTapHighlightColor}`);
                return problems.length ? `#${button.id}: ${problems.join(', ')}` : '';
            }).filter(Boolean);
            return { viewport, wrong };
        });
        assert.match(styles.viewport, /width=device-width/, `meta viewport "${styles.viewport}"`);
        assert.deepEqual(styles.wrong.slice(0, 3), [], 'buttons that let a tap zoom, select or flash');

        // Two taps on Gen: the move, then a wrong press on what moved there; two taps on Ex, due
        // next, then a wrong press; two on a wrong button. Each pair within a double tap's time.
        for (const button of [30, 26, 12]) {
            await doubleTapOn(page, `AFButton${button}`);
            await oracle.apply({ kind: 'press', button });
            const expected = await oracle.apply({ kind: 'press', button });
            const differences = await settledBoard(page, expected);
            assert.deepEqual(differences, [], `after two quick taps on AFButton${button}`);
        }
        const zoom = await page.evaluate(() => window.visualViewport.scale);
        assert.equal(zoom, 1, 'a double tap zoomed the page');
        // On a label and on the board's empty margin too.
        await doubleTapOn(page, 'AFLabel2');
        const box = await page.locator('#BoardForm').boundingBox();
        await page.touchscreen.tap(box.x + 3, box.y + 3);
        await page.touchscreen.tap(box.x + 3, box.y + 3);
        await page.waitForTimeout(400);
        assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'a double tap off the buttons zoomed the page');
        assert.deepEqual(await settledBoard(page, oracle.board), [], 'taps off the buttons changed the board');
        console.log(`phone: three double taps were six presses (score ${oracle.board.score}), no zoom`);
    } finally {
        oracle.stop();
        await close();
    }
});

// Where the board is in the page's first frame, and every layout shift the page makes, from
// before its own code runs.
function watchBoard() {
    window.layoutShifts = [];
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
            window.layoutShifts.push({ value: entry.value, hadRecentInput: entry.hadRecentInput,
                moved: entry.sources.map((source) => source.node?.id || source.node?.nodeName || '?') });
        }
    }).observe({ type: 'layout-shift', buffered: true });
    requestAnimationFrame(function firstFrame() {
        const board = document.getElementById('BoardForm');
        if (!board)
            return requestAnimationFrame(firstFrame);
        const { left, top, width, height } = board.getBoundingClientRect();
        window.firstBoardBox = { left, top, width, height };
        return undefined;
    });
}

// The page as it opens: on a phone the instructions below the board, on a wide window beside it,
// on a square one below it out of view; a phone's toolbar that comes and goes changes the page's
// height, and must not move the board.
const Openings = [
    { name: 'a 360 by 740 phone', options: Phone, instructionsInView: true, toolbar: 56 },
    { name: 'a 1280 by 720 window', options: { viewport: { width: 1280, height: 720 } }, instructionsInView: true },
    { name: 'a 480 by 480 window', options: { viewport: { width: 480, height: 480 } }, instructionsInView: false },
];

for (const opening of Openings) {
    test(`on ${opening.name} the board is wholly in view from the first frame, and nothing moves it`, async () => {
        const { page, close } = await openPage(session.browser, opening.options);
        const boxes = (where) => page.evaluate((label) => {
            const box = (id) => {
                const { left, top, width, height } = document.getElementById(id).getBoundingClientRect();
                return { left, top, width, height };
            };
            return { label, board: box('BoardForm'), instructions: box('HowToPlay'), heading: box('HowToPlay-heading'),
                width: document.documentElement.clientWidth, height: window.innerHeight };
        }, where);
        try {
            await page.addInitScript(watchBoard);
            await gotoBoard(page, session.server.url);
            const { width, height } = opening.options.viewport;
            const seen = [await boxes('once ready')];
            for (const id of ['AFButton30', 'AFButton26', 'AFButton67', 'AFButton1'])
                await (opening.options.hasTouch ? tapOn(page, id) : clickOn(page, id));
            await page.waitForTimeout(700);
            seen.push(await boxes('after four presses'));
            if (opening.toolbar) {
                await page.setViewportSize({ width, height: height - opening.toolbar });
                seen.push(await boxes(`with ${opening.toolbar} px less height, as when a toolbar shows`));
                await page.setViewportSize({ width, height });
                seen.push(await boxes('with the toolbar gone again'));
            }
            const first = await page.evaluate(() => window.firstBoardBox);
            const shifts = await page.evaluate(() => window.layoutShifts);

            const size = Math.min(width, height);
            const near = (one, other) => ['left', 'top', 'width', 'height'].every((side) => Math.abs(one[side] - other[side]) < 0.5);
            const text = ({ left, top, width: across, height: down }) => `${across}x${down} at (${left}, ${top})`;
            assert.ok(first, 'the board was in no frame');
            assert.ok(Math.abs(first.width - size) < 0.5 && Math.abs(first.height - size) < 0.5,
                `in the first frame the board is ${first.width}x${first.height}, expected ${size}x${size}, the window's smaller side`);
            assert.ok(first.left >= 0 && first.top >= 0 && first.left + first.width <= width + 0.5 && first.top + first.height <= height + 0.5,
                `in the first frame the board is ${text(first)}, not wholly in the ${width}x${height} window`);
            for (const shown of seen) {
                assert.ok(near(shown.board, first), `${shown.label} the board is ${text(shown.board)}, in the first frame ${text(first)}`);
                const { board, instructions } = shown;
                const overlap = instructions.left < board.left + board.width - 0.5 && board.left < instructions.left + instructions.width - 0.5
                    && instructions.top < board.top + board.height - 0.5 && board.top < instructions.top + instructions.height - 0.5;
                assert.ok(!overlap, `${shown.label} the instructions (${text(instructions)}) lie over the board (${text(board)})`);
            }
            // As the layout shift score counts them: not those within half a second of a press,
            // such as a pressed button that the page replaces by a new one in its place.
            assert.deepEqual(shifts.filter((shift) => !shift.hadRecentInput), [], 'layout shifts');
            const heading = seen[0].heading;
            if (opening.instructionsInView) {
                assert.ok(heading.top + heading.height <= height && heading.left + heading.width <= width,
                    `"How to play" is at ${text(heading)}, out of the ${width}x${height} window as the page opens`);
            }
            console.log(`opening on ${opening.name}: the board ${text(first)} in the first frame and after `
                + `${seen.map((shown) => shown.label).join(', ')}; no layout shift (${shifts.length} right after a press); "How to play" at ${text(heading)}`
                + `${heading.top >= seen[0].board.top + seen[0].board.height ? ', below the board' : ', beside the board'}`);
        } finally {
            await close();
        }
    });
}

// A desktop browser's scroll bar takes its width from the page once the instructions make it
// taller than the window: the board must then fit the width that is left, not the window's.
for (const size of [{ width: 480, height: 600 }, { width: 800, height: 900 }]) {
    test(`in a ${size.width} by ${size.height} window with a scroll bar that takes room the board fits beside it`, async () => {
        const browser = await launchChromium({ classicScrollbars: true });
        try {
            const { page, close } = await openPage(browser, { viewport: size });
            try {
                await gotoBoard(page, session.server.url);
                const seen = await page.evaluate(() => {
                    const root = document.documentElement;
                    const edge = (id) => document.getElementById(id).getBoundingClientRect().right;
                    return { room: root.clientWidth, scrollWidth: root.scrollWidth, board: edge('BoardForm') };
                });
                assert.ok(seen.room < size.width, `the page has a scroll bar that takes room: ${seen.room} of ${size.width} px across are left`);
                assert.ok(seen.scrollWidth <= seen.room, `the page is ${seen.scrollWidth} px wide, ${seen.room} px are in view: it scrolls across`);
                assert.ok(Math.abs(seen.board - seen.room) < 0.5, `the board ends at ${seen.board} px, the room at ${seen.room} px`);
                console.log(`a ${size.width} by ${size.height} window with a scroll bar: ${seen.room} px across left, the board ends at ${seen.board} px, nothing scrolls across`);
            } finally {
                await close();
            }
        } finally {
            await browser.close();
        }
    });
}
