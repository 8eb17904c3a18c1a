// SPDX-License-Identifier: GPL-3.0-or-later
// The engine checks in Debian's chromium, the engine the rest of the page's tests run in.
//   node --test web/engines/
'use strict';
const { chromium } = require('@playwright/test');
const { engineChecks } = require('./checks.cjs');
const { launchPlaywright } = require('./playwright.cjs');

engineChecks('chromium', (options) => launchPlaywright(chromium, {
  executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
}, options));
