// SPDX-License-Identifier: GPL-3.0-or-later
// The page at the sizes of the schools' screens, with a mouse and with a finger: it never scrolls sideways,
// every control can be scrolled to and hit, nothing overlaps, and a finger's targets are 44 px or more
// with the count buttons 8 px apart. The print view fits the width too.
'use strict';
const { test, expect } = require('@playwright/test');
const { layoutFaults } = require('../testkit/layout.cjs');

const SIZES = [
  [360, 640], // a small Android phone
  [390, 844], // a phone
  [768, 1024], // an iPad upright
  [820, 1180], // an iPad Air upright
  [1024, 768], // an iPad across, a small laptop
  [1093, 525], // a Windows laptop at 125 %, with the browser's bars
  [1366, 768], // a school laptop
];

const POINTERS = [
  ['a mouse', {}, {}],
  ['a finger', { hasTouch: true, isMobile: true }, { minTarget: 44, minGap: 8 }],
];

for (const [pointer, device, targets] of POINTERS) {
  test.describe(`with ${pointer}`, () => {
    test.use(device);
    for (const [width, height] of SIZES) {
      test(`at ${width}×${height} everything can be reached and nothing overlaps`, async ({ page }) => {
        await page.addInitScript(() => {
          window.print = () => {};
        });
        await page.setViewportSize({ width, height });
        await page.goto('?seed=1');
        await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
        expect(await page.evaluate(layoutFaults, targets)).toEqual([]);

        // A run's pages fit the width as well. The keyboard prints at once with a finger too.
        await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).press('Enter');
        const first = page.getByRole('region', { name: '印刷プレビュー' }).locator('svg.page').first();
        await expect(first).toBeVisible();
        expect(await page.evaluate(layoutFaults, targets)).toEqual([]);
        expect((await first.boundingBox()).width).toBeLessThanOrEqual(width);

        // The line a run shows its progress in (hidden between runs) stays in view wherever the page is
        // scrolled.
        await page.locator('#run-state').evaluate((line) => {
          line.hidden = false;
          const bar = document.createElement('div');
          bar.style.height = '40px';
          line.append(bar);
          document.scrollingElement.scrollTo(0, document.scrollingElement.scrollHeight);
        });
        const box = await page.locator('#run-state').boundingBox();
        expect(box.y).toBe(0);
        expect(box.width).toBeLessThanOrEqual(width);
      });
    }
  });
}
