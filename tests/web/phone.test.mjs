// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a 360 by 740 touch phone: the board fills the width, its targets and texts are big
// enough, a double tap never zooms, and two quick taps are two presses.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { withSiteAndBrowser, openPage, gotoBoard, Oracle, settledBoard, doubleTapOn } from './harness.mjs';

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
