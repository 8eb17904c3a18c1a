// SPDX-License-Identifier: GPL-3.0-or-later
// The site in headless chromium from 127.0.0.1: cold load to an interactive panel (a fresh profile each
// time: no cache, no service worker), and a count button's 30 sheets to the print view (the browser's print
// dialog replaced by a mark); the same 30 sheets and their key as 「1 枚ずつのファイル」, from the click to the
// ZIP's download; and the site's size before compression. Medians of RUNS.
//
//   node web/bench/site.bench.cjs [SITE=build/web/site] [RUNS=7]

'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { serveSite, launchChromium } = require('./benchkit.cjs');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(root, process.argv[2] || 'build/web/site');
const runs = Number(process.argv[3] || 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function siteBytes(dir) {
  let bytes = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    bytes += entry.isDirectory() ? siteBytes(full) : fs.statSync(full).size;
  }
  return bytes;
}

async function main() {
  const { server, address } = await serveSite(site);
  const browser = await launchChromium();
  const loads = [];
  const prints = [];
  const zips = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1366, height: 768 } });
      const page = await context.newPage();
      await page.addInitScript(() => {
        window.print = () => {
          window.__printedAt = performance.now();
        };
      });
      const start = Date.now();
      await page.goto(`${address}?seed=${i + 1}`);
      await page.waitForSelector('html[data-ready="true"]');
      loads.push(Date.now() - start);

      await page.fill('#sheetCount', '30');
      await page.dispatchEvent('#sheetCount', 'change');
      const clicked = await page.evaluate(() => {
        const t = performance.now();
        document.getElementById('BitBtn68').click(); // Image9, 30 a sheet
        return t;
      });
      await page.waitForFunction(() => window.__printedAt !== undefined, null, { timeout: 30000 });
      const shown = await page.evaluate(() => document.querySelectorAll('#sheets svg[data-sheet]').length);
      if (shown !== 30) throw new Error(`${shown} sheets shown`);
      prints.push((await page.evaluate(() => window.__printedAt)) - clicked);

      await page.check('#withAnswers');
      await page.check('#answersOnSeparateSheet');
      await page.check('#filesPerSheet');
      const downloading = page.waitForEvent('download', { timeout: 60000 });
      const zipStart = Date.now();
      await page.click('#BitBtn68');
      await downloading;
      zips.push(Date.now() - zipStart);
      await context.close();
    }
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`cold load to an interactive panel: median ${median(loads)} ms (runs: ${loads.join(', ')})`);
  console.log(`30 sheets to the print view: median ${median(prints).toFixed(0)} ms (runs: ${prints.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`30 sheets and the key as 31 PDFs in one ZIP: median ${median(zips)} ms (runs: ${zips.join(', ')})`);
  console.log(`site: ${siteBytes(site)} bytes before compression`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
