// SPDX-License-Identifier: GPL-3.0-or-later
// The tests call chrome.tabs from this extension's worker; it needs nothing of its own.
"use strict";
