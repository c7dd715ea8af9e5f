// SPDX-License-Identifier: GPL-3.0-or-later
// The flags every Chromium of the page's tests and benchmarks starts with, from chromium-flags.txt
// beside this, which the Orca test reads too.
import { readFileSync } from 'node:fs';

export const ChromiumFlags = readFileSync(new URL('chromium-flags.txt', import.meta.url), 'utf8')
    .split('\n').map((line) => line.trim()).filter((line) => line && !line.startsWith('#'));
