// SPDX-License-Identifier: GPL-3.0-or-later
// The released site as a school's server serves it: through nginx with the shipped configuration, over
// HTTPS with a certificate made for the test. Run inside web/deploy/with-nginx.sh, which provides the
// server and the QUORVEL_* variables:
//   web/deploy/with-nginx.sh build/web/quorvel-web-VERSION.tar.gz \
//     npx playwright test -c web/deploy/playwright.config.cjs
'use strict';
const { defineConfig } = require('@playwright/test');
const { trustFlag } = require('./trust.cjs');

for (const name of ['QUORVEL_HTTPS', 'QUORVEL_HTTP', 'QUORVEL_CERT', 'QUORVEL_DOCROOT', 'QUORVEL_ACCESS_LOG'])
  if (!process.env[name]) throw new Error(`${name} is not set: run this through web/deploy/with-nginx.sh`);

module.exports = defineConfig({
  testDir: 'tests',
  testMatch: '*.spec.cjs',
  workers: 1,
  timeout: 60000,
  reporter: [['list']],
  use: {
    baseURL: process.env.QUORVEL_HTTPS,
    browserName: 'chromium',
    locale: 'ja-JP',
    viewport: { width: 1366, height: 768 },
    launchOptions: {
      executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run', trustFlag(process.env.QUORVEL_CERT)],
    },
  },
});
