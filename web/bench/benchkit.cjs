// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's benchmarks share: the built site served on a free port, and Debian's chromium with
// nothing of its own running beside the page (no sync, updates or background fetches to skew a figure).
'use strict';
const path = require('node:path');
const { spawn } = require('node:child_process');
const { chromium } = require('@playwright/test');

// The site's server and its address, once it listens.
async function serveSite(site) {
  const server = spawn(process.execPath, [path.join(__dirname, '..', 'serve.cjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(String(d).match(/http:\S+/)[0])));
  return { server, address };
}

const launchChromium = () => chromium.launch({
  executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
});

module.exports = { serveSite, launchChromium };
