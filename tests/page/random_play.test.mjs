// SPDX-License-Identifier: GPL-3.0-or-later
// A long seeded random play on the page, by clicks, double clicks, taps, double taps and keys,
// held after every press to the tests' own model of the rules. BOOKORDER_SEED and
// BOOKORDER_PRESSES choose the run; a failure names the seed and the press that got there.
import { test, before, after } from 'node:test';
import {
    withSiteAndBrowser, openPage, gotoBoard, Oracle, settledBoard, clickOn, doubleClickOn, tapOn, doubleTapOn,
    Keyboard, resetKey, seededRandom, HintId, ResetId,
} from './harness.mjs';

const session = withSiteAndBrowser({ before, after });
const DefaultSeed = 20261222;
const DefaultPresses = 2000;

test('a seeded random play matches the model of the rules after every press', async () => {
    const seed = process.env.BOOKORDER_SEED ? Number(process.env.BOOKORDER_SEED) : DefaultSeed;
    const presses = process.env.BOOKORDER_PRESSES ? Number(process.env.BOOKORDER_PRESSES) : DefaultPresses;
    const random = seededRandom(seed);
    const pick = (items) => items[Math.floor(random() * items.length)];
    const { page, close } = await openPage(session.browser, { viewport: { width: 400, height: 400 }, hasTouch: true });
    const oracle = await Oracle.start('--model');
    const started = Date.now();
    try {
        await gotoBoard(page, session.server.url);
        const keyboard = new Keyboard(page);
        const reset = await resetKey(page);
        let pressed = 0;
        let completed = 0;
        let doubles = 0;
        const recent = [];
        for (let operation = 1; pressed < presses; ++operation) {
            const roll = random();
            const how = pick(['click', 'click', 'tap', 'tap', 'key', 'double click', 'double tap']);
            let press;
            if (roll < 0.005)
                press = { kind: 'reset' };
            else if (roll < 0.05)
                press = { kind: 'hint' };
            else if (roll < 0.07)
                press = { kind: 'score' };
            else
                press = { kind: 'press', button: oracle.board.due && random() < 0.6 ? oracle.board.due : 1 + Math.floor(random() * 66) };
            const id = press.kind === 'hint' ? HintId : press.kind === 'reset' ? ResetId : `AFButton${press.button}`;
            let times = 1;
            let what;
            if (press.kind === 'score') {
                // Only a screen reader hears it: the board must not change.
                what = 'key S';
                await keyboard.key('s');
                times = 0;
            } else if (how === 'key') {
                const shortcut = press.kind !== 'press' && random() < 0.5;
                what = shortcut ? `key ${press.kind === 'hint' ? 'H' : reset}` : `keys to #${id}`;
                if (shortcut)
                    await keyboard.key(press.kind === 'hint' ? 'h' : reset);
                else
                    await keyboard.pressOn(id, random() < 0.5);
            } else {
                what = `${how} #${id}`;
                const point = () => random();
                if (how === 'click')
                    await clickOn(page, id, point);
                else if (how === 'tap')
                    await tapOn(page, id, point);
                else {
                    times = 2;
                    ++doubles;
                    await (how === 'double click' ? doubleClickOn : doubleTapOn)(page, id, point);
                }
            }
            for (let time = 0; time < times; ++time) {
                const stepBefore = oracle.board.step;
                await oracle.apply(press);
                completed += stepBefore === 66 && oracle.board.step === 67 ? 1 : 0;
            }
            pressed += Math.max(times, 1);
            recent.push(`${operation}: ${what}`);
            recent.splice(0, recent.length - 6);
            const differences = await settledBoard(page, oracle.board);
            if (differences.length)
                throw new Error(`seed ${seed}, press ${pressed} (operation ${operation}: ${what}, after ${recent.slice(0, -1).join(', ')}): ${differences.join('; ')}. Replay with BOOKORDER_SEED=${seed}`);
        }
        console.log(`random play, seed ${seed}: ${pressed} presses (${doubles} doubles, ${keyboard.keys} keys), ${completed} games completed, ${((Date.now() - started) / 1000).toFixed(1)} s`);
        if (!completed)
            throw new Error(`seed ${seed}: no game completed in ${pressed} presses; the bias toward the due button should complete some`);
    } finally {
        oracle.stop();
        await close();
    }
});
