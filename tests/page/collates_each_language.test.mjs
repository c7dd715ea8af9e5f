// SPDX-License-Identifier: GPL-3.0-or-later
// Each language's starting board, from the build's book tables, in the order that Chromium's own
// ICU collates that language's full names: Intl.Collator(code), zh-Hans by its default (pinyin),
// zh-Hant by its own (stroke). A judge apart from whatever sorted the tables at build time. First,
// the same judge on a small fixture of faulty boards, to show that it finds each.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, openPage, ProjectRoot } from './harness.mjs';

const TablesPath = process.env.BOOKORDER_BOOK_TABLES || join(ProjectRoot, 'build', 'rules', 'booktables.json');
const FixturePath = new URL('booktables-misordered.json', import.meta.url);
const Languages = ['es', 'pt-BR', 'fr', 'de', 'ko', 'zh-Hans', 'zh-Hant'];
// The collation each Chinese table must follow, which its code's default must be in this ICU.
const ChineseCollations = { 'zh-Hans': 'pinyin', 'zh-Hant': 'stroke' };
const BookCount = 66;

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

function readTables(path, what) {
    let text;
    try {
        text = readFileSync(path, 'utf8');
    } catch (error) {
        throw new Error(`no ${what} at ${path} (${error.code}): build the project, whose rules write the book tables there`);
    }
    return JSON.parse(text);
}

// In the page: the first place where `table`'s starting board leaves the order of
// Intl.Collator(code) over its full names, or where the board is not its books; null where none.
function firstDisagreement({ table, code, count, collation }) {
    for (const key of ['names', 'abbreviations', 'start']) {
        const column = table[key];
        if (!Array.isArray(column) || column.length !== count || column.some((text) => typeof text !== 'string' || !text))
            return `its ${JSON.stringify(key)} is not a list of ${count} texts: ${JSON.stringify(column)}`;
    }
    const stepOf = new Map();
    for (const [index, abbreviation] of table.abbreviations.entries()) {
        if (stepOf.has(abbreviation))
            return `steps ${stepOf.get(abbreviation) + 1} and ${index + 1} share the abbreviation ${JSON.stringify(abbreviation)}`;
        stepOf.set(abbreviation, index);
    }
    const board = [];
    const placed = new Map();
    for (const [index, abbreviation] of table.start.entries()) {
        const step = stepOf.get(abbreviation);
        if (step === undefined)
            return `button ${index + 1} starts with ${JSON.stringify(abbreviation)}, which is no book's abbreviation`;
        if (placed.has(step))
            return `buttons ${placed.get(step) + 1} and ${index + 1} both start with ${JSON.stringify(abbreviation)}`;
        placed.set(step, index);
        board.push(table.names[step]);
    }
    const collator = new Intl.Collator(code);
    const locale = collator.resolvedOptions().locale;
    if (locale.split('-')[0] !== code.split('-')[0])
        return `Intl.Collator(${JSON.stringify(code)}) fell back to ${locale}: this Chromium cannot judge`;
    if (collation) {
        // The default must be the named collation, or the board is judged by another order.
        const named = new Intl.Collator(`${code}-u-co-${collation}`);
        const defaultOrder = [...board].sort(collator.compare);
        const namedOrder = [...board].sort(named.compare);
        if (defaultOrder.join('\n') !== namedOrder.join('\n'))
            return `Intl.Collator(${JSON.stringify(code)}) by default is not ${collation} here: it sorts ${defaultOrder.join(' ')}, ${collation} sorts ${namedOrder.join(' ')}`;
    }
    for (let index = 0; index + 1 < board.length; ++index) {
        if (collator.compare(board[index], board[index + 1]) > 0)
            return `button ${index + 1} has ${board[index]} (${table.start[index]}) before button ${index + 2}'s `
                + `${board[index + 1]} (${table.start[index + 1]}), which Intl.Collator(${JSON.stringify(code)}) puts first`;
    }
    return null;
}

// Each language's first disagreement, or null, judged in one blank page.
async function judge(tables, count) {
    const { page, close } = await openPage(browser);
    try {
        const verdicts = {};
        for (const code of Languages) {
            verdicts[code] = tables[code] === undefined
                ? `the tables have no ${JSON.stringify(code)} (they have ${Object.keys(tables).join(', ')})`
                : await page.evaluate(firstDisagreement, { table: tables[code], code, count: count ?? tables[code].names?.length,
                    collation: ChineseCollations[code] });
        }
        return verdicts;
    } finally {
        await close();
    }
}

test('the judge finds each fault of a small fixture of boards, and passes the boards in order', async () => {
    const verdicts = await judge(readTables(FixturePath, 'fixture'));
    assert.deepEqual(verdicts, {
        // Sorted by code point, where ö and É come after every ASCII letter.
        'de': 'button 2 has Rut (Rut) before button 3\'s Römer (Röm), which Intl.Collator("de") puts first',
        'es': 'button 2 has Ezequiel (Ez) before button 3\'s Éxodo (Éx), which Intl.Collator("es") puts first',
        // The collator's order, which code points would not give (É after E).
        'fr': null,
        'ko': 'button 1 has 창세기 (창) before button 2\'s 사무엘상 (삼상), which Intl.Collator("ko") puts first',
        'pt-BR': 'button 2 starts with "Ex", which is no book\'s abbreviation',
        // The same two books by pinyin (chuang, yi): right for simplified, wrong by strokes (以 5, 創 12).
        'zh-Hans': null,
        'zh-Hant': 'button 1 has 創世記 (創) before button 2\'s 以賽亞書 (賽), which Intl.Collator("zh-Hant") puts first',
    }, 'the judge\'s verdicts on tests/page/booktables-misordered.json');
});

test('each language\'s starting board is in the order of its collator in Chromium', async () => {
    const verdicts = await judge(readTables(TablesPath, 'book tables'), BookCount);
    const wrong = Object.entries(verdicts).filter(([, verdict]) => verdict !== null);
    assert.deepEqual(wrong.map(([code, verdict]) => `${code}: ${verdict}`), [],
        `the starting boards of ${TablesPath} against Intl.Collator in Chromium`);
});
