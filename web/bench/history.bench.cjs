// SPDX-License-Identifier: GPL-3.0-or-later
// 「履歴」 in headless chromium from 127.0.0.1: what keeping a count button's 30 sheets of 30 costs (the
// worker's run file and IndexedDB's write, from history.js's 'quorvel-keep' measures) beside the click to
// the print call, which it follows without delaying; and 「履歴」 opened with 100 runs kept, from the click to its rows shown and the newest
// run's sheets in the field. Medians of RUNS.
//
//   node web/bench/history.bench.cjs [SITE=build/web/site] [RUNS=7]
'use strict';
const path = require('node:path');
const { serveSite, launchChromium } = require('./benchkit.cjs');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(root, process.argv[2] || 'build/web/site');
const runs = Number(process.argv[3] || 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const { server, address } = await serveSite(site);
  const browser = await launchChromium();
  const prints = [];
  const keeps = [];
  const works = [];
  const opens = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1366, height: 768 } });
      const page = await context.newPage();
      await page.addInitScript(() => {
        window.print = () => {
          window.__printedAt = performance.now();
        };
      });
      await page.goto(`${address}?seed=${i + 1}`);
      await page.waitForSelector('html[data-ready="true"]');
      await page.fill('#sheetCount', '30');
      await page.dispatchEvent('#sheetCount', 'change');
      const clicked = await page.evaluate(() => {
        const t = performance.now();
        document.getElementById('BitBtn68').click(); // Image9, 30 a sheet
        return t;
      });
      await page.waitForFunction(() => window.__printedAt && performance.getEntriesByName('quorvel-keep').length > 0);
      prints.push((await page.evaluate(() => window.__printedAt)) - clicked);
      const [kept, work] = await page.evaluate(() => {
        const keep = performance.getEntriesByName('quorvel-keep')[0];
        return [keep.duration, keep.detail.file + performance.getEntriesByName('quorvel-keep-store')[0].duration];
      });
      keeps.push(kept);
      works.push(work);

      // 99 more runs like it in the browser's store (as many as the limits keep), then the page anew.
      await page.evaluate(() => new Promise((resolve, reject) => {
        const opening = indexedDB.open('quorvel-history', 1);
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const db = opening.result;
          const read = db.transaction(['runs', 'files']);
          const summaries = read.objectStore('runs').getAll();
          const files = read.objectStore('files').getAll();
          read.oncomplete = () => {
            const write = db.transaction(['runs', 'files'], 'readwrite');
            for (let k = 1; k < 100; ++k) {
              const id = String(summaries.result[0].startedAt - k * 60000);
              write.objectStore('runs').put({ ...summaries.result[0], id, startedAt: Number(id) });
              write.objectStore('files').put(files.result[0], id);
            }
            write.oncomplete = resolve;
            write.onerror = () => reject(write.error);
          };
        };
      }));
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
      opens.push(await page.evaluate(async () => {
        const t = performance.now();
        document.getElementById('history-open').click();
        await new Promise((resolve) => {
          const look = () => (document.querySelectorAll('#history-runs tbody tr').length === 100
            && document.getElementById('history-sheets').value !== '' ? resolve() : requestAnimationFrame(look));
          look();
        });
        return performance.now() - t;
      }));
      await context.close();
    }
  } finally {
    await browser.close();
    server.kill();
  }
  const print = median(prints);
  const keep = median(keeps);
  console.log(`30 sheets of 30, click to print call: median ${print.toFixed(0)} ms (${prints.map((t) => t.toFixed(0)).join(' ')})`);
  // The keeping starts at the print call and does not delay it; its elapsed time includes waiting for the
  // page's thread, busy laying out the pages it just showed.
  const work = median(works);
  console.log(`keeping that run, its work (run file in the worker + IndexedDB write): median ${work.toFixed(1)} ms = ${(100 * work / print).toFixed(1)} % (${works.map((t) => t.toFixed(1)).join(' ')})`);
  console.log(`keeping that run, from the print call to kept: median ${keep.toFixed(1)} ms (${keeps.map((t) => t.toFixed(1)).join(' ')})`);
  console.log(`「履歴」 open with 100 runs kept: median ${median(opens).toFixed(0)} ms (${opens.map((t) => t.toFixed(0)).join(' ')})`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
