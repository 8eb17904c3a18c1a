// SPDX-License-Identifier: GPL-3.0-or-later
// What the Playwright tests of the page share: the browser's print dialog replaced by a counter
// (window.print would wait for a person), and a page opened once its kept settings are read.
'use strict';
const { expect } = require('@playwright/test');

// For addInitScript, before the page's own scripts.
function countPrints() {
  window.__prints = 0;
  window.print = () => {
    window.__prints += 1;
  };
}

// A page whose store does not answer starts after 5 s of patience.
async function open(page, query = '') {
  await page.goto(query);
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true', { timeout: 10000 });
}

const prints = (page) => page.evaluate(() => window.__prints);

// The one run the browser's store holds, copied into count older ones a minute apart, as many runs as
// the store's limits weigh; the oldest is settled or has a sheet not printed. Gives the oldest's id.
const keepCopies = (page, count, oldestSettled = true) => page.evaluate(([count, oldestSettled]) =>
  new Promise((resolve, reject) => {
    const opening = indexedDB.open('quorvel-history');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const read = db.transaction(['runs', 'files']);
      const runs = read.objectStore('runs').getAll();
      const files = read.objectStore('files').getAll();
      read.oncomplete = () => {
        const [run] = runs.result;
        const write = db.transaction(['runs', 'files'], 'readwrite');
        for (let k = 1; k <= count; ++k) {
          const startedAt = run.startedAt - k * 60000;
          const settled = k === count ? oldestSettled : run.settled;
          write.objectStore('runs').put({ ...run, id: String(startedAt), startedAt, settled });
          write.objectStore('files').put(files.result[0], String(startedAt));
        }
        write.oncomplete = () => {
          db.close();
          // As another page of the site says it wrote into the store.
          new BroadcastChannel('quorvel-history').postMessage('changed');
          resolve(String(run.startedAt - count * 60000));
        };
        write.onerror = () => reject(write.error);
      };
    };
  }), [count, oldestSettled]);

module.exports = { countPrints, open, prints, keepCopies };
