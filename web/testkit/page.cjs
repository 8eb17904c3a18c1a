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

async function open(page, query = '') {
  await page.goto(query);
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
}

const prints = (page) => page.evaluate(() => window.__prints);

module.exports = { countPrints, open, prints };
