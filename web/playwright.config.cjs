// SPDX-License-Identifier: GPL-3.0-or-later
// Browser tests of the built site (build/web/site) in Debian's chromium; no browser is downloaded.
//   cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npx playwright test
'use strict';
const path = require('node:path');
const { defineConfig } = require('@playwright/test');

const port = Number(process.env.QUORVEL_WEB_PORT || 8731);
const site = path.resolve(__dirname, process.env.QUORVEL_SITE || '../build/web/site');

module.exports = defineConfig({
  testDir: 'tests',
  testMatch: '*.spec.cjs',
  workers: 1, // the machine is shared; the tests are short
  timeout: 30000,
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    browserName: 'chromium',
    locale: 'ja-JP',
    viewport: { width: 1366, height: 768 },
    launchOptions: {
      executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
      // We run as root on a closed network: no sandbox, no GPU, nothing that reaches out.
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run'],
    },
  },
  webServer: {
    command: `node serve.cjs ${JSON.stringify(site)} ${port}`,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
  },
});
