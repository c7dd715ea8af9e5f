// SPDX-License-Identifier: GPL-3.0-or-later
// What an installed app gets from the page, as Chromium reads it: the manifest's identity and
// icons, every icon at the size it claims, and the maskable icon drawn for any mask that Android
// puts on it: its picture inside the central circle that every mask keeps, its background opaque
// to the corners.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, symlinkSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { withSiteAndBrowser, openPage, gotoBoard, siteFolder } from './harness.mjs';
import { decodePng } from './png.mjs';

// The site in a folder of a host, as a school's web space or GitHub Pages holds it, beside other
// apps: the app's identity must be its own, not the host's, which all of them would share.
const Folder = 'bookorder';
let hostRoot;
const session = withSiteAndBrowser({ before, after }, {
    root: () => {
        hostRoot = mkdtempSync(join(tmpdir(), 'bookorder-host-'));
        symlinkSync(siteFolder(), join(hostRoot, Folder));
        return hostRoot;
    },
});
after(() => rmSync(hostRoot, { recursive: true, force: true }));

// The safe zone of a maskable icon: a circle of 40 % of the side around its centre.
const SafeRadius = 0.4;

test('the manifest gives the app its identity and a maskable icon beside the others, each at its size', async () => {
    const { page, close } = await openPage(session.browser);
    try {
        const appUrl = `${session.server.url}${Folder}/`;
        await gotoBoard(page, appUrl);
        const cdp = await page.context().newCDPSession(page);
        const { url, errors, data } = await cdp.send('Page.getAppManifest');
        const { appId } = await cdp.send('Page.getAppId');
        await cdp.detach();
        assert.equal(url, `${appUrl}manifest.webmanifest`, 'the manifest Chromium found');
        assert.deepEqual(errors, [], 'Chromium\'s errors in the manifest');
        const manifest = JSON.parse(data);
        // No id: the identity is the start address, the copy's own folder, which no other app
        // or copy on the host has.
        assert.equal(manifest.id, undefined, 'the manifest names an id, which every copy on the host would share');
        assert.equal(appId, appUrl, `the app's identity, as Chromium has it, is ${appId}, not its folder's`);

        const icons = manifest.icons.map((icon) => ({ ...icon, purposes: (icon.purpose || 'any').split(/\s+/) }));
        const maskable = icons.filter((icon) => icon.purposes.includes('maskable'));
        assert.deepEqual(maskable.map((icon) => `${icon.sizes} ${icon.type}`), ['512x512 image/png'], 'maskable icons');
        assert.ok(icons.some((icon) => icon.purposes.includes('any') && icon.sizes === '512x512'), 'no 512-pixel icon for any use');

        // Every PNG icon is at the size it claims.
        const site = siteFolder();
        for (const icon of icons.filter((entry) => entry.type === 'image/png')) {
            const image = decodePng(readFileSync(join(site, icon.src)), icon.src);
            assert.equal(`${image.width}x${image.height}`, icon.sizes, `${icon.src}'s size`);
        }

        const image = decodePng(readFileSync(join(site, maskable[0].src)), maskable[0].src);
        const background = manifest.background_color;
        const hex = (colour) => `#${colour.map((value) => value.toString(16).padStart(2, '0')).join('')}`;
        const side = image.width;
        const corners = [[0, 0], [side - 1, 0], [0, side - 1], [side - 1, side - 1]]
            .map(([x, y]) => ({ at: `(${x},${y})`, colour: hex(image.pixel(x, y)), alpha: image.alpha(x, y) }));
        const wrongCorners = corners.filter((corner) => corner.colour !== background || corner.alpha !== 255);
        assert.deepEqual(wrongCorners, [], `corners other than the opaque background ${background}`);

        // The picture: every pixel that is not the opaque background lies in the safe zone.
        let drawn = 0;
        let farthest = 0;
        const outside = [];
        const centre = (side - 1) / 2;
        for (let y = 0; y < side; ++y) {
            for (let x = 0; x < side; ++x) {
                if (hex(image.pixel(x, y)) === background && image.alpha(x, y) === 255)
                    continue;
                ++drawn;
                const distance = Math.hypot(x - centre, y - centre) / side;
                farthest = Math.max(farthest, distance);
                if (distance > SafeRadius && outside.length < 4)
                    outside.push(`(${x},${y}) ${hex(image.pixel(x, y))} alpha ${image.alpha(x, y)}`);
            }
        }
        assert.deepEqual(outside, [], `pixels outside the safe zone (${SafeRadius * 100} % of the side from the centre)`);
        assert.ok(drawn > side * side * 0.05, `only ${drawn} pixels of the maskable icon are not background: no picture`);
        console.log(`install: the identity is ${appId} for Chromium, no manifest error; `
            + `${maskable[0].src} ${image.width}x${image.height}, corners opaque ${background}, `
            + `its picture out to ${(farthest * 100).toFixed(1)} % of the side from the centre (safe zone ${SafeRadius * 100} %)`);
    } finally {
        await close();
    }
});
