// SPDX-License-Identifier: GPL-3.0-or-later
// The engine checks in Debian's Firefox ESR, driven over WebDriver BiDi by Playwright's moz-firefox channel.
// The Playwright that speaks to this Firefox is pinned apart (playwright-firefox in package.json): a newer
// one asks it for commands it does not have.
'use strict';
const { firefox } = require('playwright-firefox');
const { engineChecks } = require('./checks.cjs');
const { launchPlaywright } = require('./playwright.cjs');

engineChecks('firefox', (options) => launchPlaywright(firefox, {
  channel: 'moz-firefox',
  executablePath: process.env.QUORVEL_FIREFOX || '/usr/bin/firefox-esr',
}, options));
