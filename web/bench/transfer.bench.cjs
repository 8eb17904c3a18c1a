// SPDX-License-Identifier: GPL-3.0-or-later
// What a teacher's first visit costs the school's network: a cold load (a fresh profile, no cache, no
// service worker) of the released site through nginx with the shipped configuration, counted in the
// bytes nginx sent (headers and compressed bodies, from its access log) until the panel is ready and the
// service worker has its offline copy (mostly revalidated: 304s). Lists the files by bytes sent.
//
//   scripts/web.sh dist
//   web/deploy/with-nginx.sh build/web/quorvel-web-VERSION.tar.gz node web/bench/transfer.bench.cjs

'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('@playwright/test');
const { trustFlag } = require('../deploy/trust.cjs');

const log = process.env.QUORVEL_ACCESS_LOG;
if (!log || !process.env.QUORVEL_HTTPS) throw new Error('run this through web/deploy/with-nginx.sh');

// Lines of "msec uri status bytes encoding" that nginx wrote after the first `from` lines.
function sent(from) {
  return fs.readFileSync(log, 'utf8').split('\n').filter(Boolean).slice(from)
    .map((line) => line.split(' '))
    .map(([, uri, status, bytes, encoding]) => ({ uri, status, bytes: Number(bytes), encoding }));
}
const lines = () => fs.readFileSync(log, 'utf8').split('\n').filter(Boolean).length;
const total = (rows) => rows.reduce((sum, row) => sum + row.bytes, 0);
const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;

function siteBytes(dir) {
  let bytes = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    bytes += entry.isDirectory() ? siteBytes(full) : fs.statSync(full).size;
  }
  return bytes;
}

async function main() {
  const browser = await chromium.launch({
    executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', trustFlag(process.env.QUORVEL_CERT)],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    const start = lines();
    await page.goto(process.env.QUORVEL_HTTPS);
    await page.waitForSelector('html[data-ready="true"]');
    // The worker's install has filled its cache once it is active.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const all = sent(start);
    const byFile = new Map();
    for (const row of all) byFile.set(row.uri, (byFile.get(row.uri) || 0) + row.bytes);
    const count = (status) => all.filter((row) => row.status === status).length;

    console.log(`cold load through nginx: ${kB(total(all))} sent in ${all.length} responses ` +
      `(${count('200')} of 200, ${count('304')} of 304)`);
    console.log(`site on disk: ${kB(siteBytes(process.env.QUORVEL_DOCROOT))}`);
    console.log('bytes sent by address:');
    for (const [uri, bytes] of [...byFile].sort((a, b) => b[1] - a[1]))
      console.log(`  ${String(bytes).padStart(7)}  ${uri}`);
    await context.close();
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
