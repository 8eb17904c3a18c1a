// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start: it never stays blank (an old Safari, no WebAssembly, a broken core, no worker), it
// takes nothing from the teacher before the kept settings are read, and the keyboard starts on 作成枚数.
'use strict';
const { test, expect } = require('@playwright/test');

const STARTED = 'Quorvel を始められませんでした。ページを読み込み直してください。直らないときは、ブラウザを新しくするか、別のブラウザで開いてください。';
const NO_WEBASSEMBLY = 'このブラウザでは Quorvel が動きません。ブラウザを新しくするか、別のブラウザで開いてください。';

// What breaks, how, and the words the teacher is given.
const BREAKAGES = [
  ['a browser without WebAssembly', { init: () => delete window.WebAssembly }, NO_WEBASSEMBLY],
  ['a core that is not a module', {
    route: ['**/quorvel_core.wasm', (route) => route.fulfill({ body: 'not a module', contentType: 'application/wasm' })],
  }, STARTED],
  ['a core that does not arrive', { route: ['**/quorvel_core.wasm', (route) => route.abort()] }, STARTED],
  ['a worker that does not arrive', {
    route: ['**/worker.js', (route) => route.fulfill({ status: 404, body: 'not found', contentType: 'text/plain' })],
  }, STARTED],
];

test.describe('on a phone', () => {
  test.use({ viewport: { width: 390, height: 844 } });
  for (const [what, { init, route }, words] of BREAKAGES) {
    test(`${what} is told in view in Japanese, with what to try, the detail only in the console`, async ({ page }) => {
      const logged = [];
      page.on('console', (message) => {
        if (message.type() === 'error') logged.push(message.text());
      });
      if (init) await page.addInitScript(init);
      if (route) await page.context().route(...route);
      await page.goto('');
      const told = page.getByRole('alert');
      await expect(told).toHaveText(words);
      await expect(told).toBeInViewport({ ratio: 1 });
      await expect.poll(() => logged.length).toBeGreaterThan(0);
      // Nothing in English or from a stack anywhere the teacher reads.
      const shown = await page.locator('#start-failed, #status').allInnerTexts();
      expect(shown.join(' ').replaceAll('Quorvel', '')).not.toMatch(/[A-Za-z]/);
      await expect(page.locator('html')).not.toHaveAttribute('data-ready', 'true');
    });
  }
});

test('without constructable style sheets (Safari before 16.4) the page starts and prints on the paper chosen', async ({ page }) => {
  await page.addInitScript(() => {
    window.print = () => {};
    window.CSSStyleSheet = function CSSStyleSheet() {
      throw new TypeError('Illegal constructor');
    };
  });
  await page.goto('?seed=2');
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  await page.getByLabel('用紙', { exact: true }).selectOption('B5');
  await page.getByLabel('向き').selectOption('横');
  await page.getByRole('button', { name: '分数のわり算・いろいろ・20 問' }).click();
  await expect(page.getByRole('region', { name: '印刷プレビュー' }).locator('svg.page')).toHaveCount(1);
  await page.emulateMedia({ media: 'print' });
  const pdf = (await page.pdf({ preferCSSPageSize: true })).toString('latin1');
  // B5 across, 257 x 182 mm, in points.
  const [, width, height] = pdf.match(/\/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]/).map(Number);
  expect(Math.abs(width - 728.5)).toBeLessThan(1);
  expect(Math.abs(height - 515.9)).toBeLessThan(1);
});

test('a box ticked or a count button pressed before the kept settings are read changes and prints nothing', async ({ page }) => {
  await page.goto('');
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  await page.evaluate(() => localStorage.setItem('quorvel-settings', JSON.stringify({ sheetCount: '4', withAnswers: false })));
  // The first moment the panel shows: its first count button is put into the page.
  await page.addInitScript(() => {
    window.__prints = 0;
    window.print = () => {
      window.__prints += 1;
    };
    new MutationObserver((changes, observer) => {
      const button = document.querySelector('.count');
      if (!button) return;
      observer.disconnect();
      document.getElementById('withAnswers').click();
      button.click();
      window.__early = true;
    }).observe(document, { childList: true, subtree: true });
  });
  for (let load = 0; load < 2; ++load) {
    await page.reload();
    await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
    expect(await page.evaluate(() => window.__early)).toBe(true);
    await expect(page.getByLabel('作成枚数')).toHaveValue('4');
    await expect(page.getByRole('checkbox', { name: '答えつき' })).not.toBeChecked();
    await expect(page.getByRole('region', { name: '印刷プレビュー' }).locator('svg.page')).toHaveCount(0);
    expect(await page.evaluate(() => window.__prints)).toBe(0);
  }
});

test('the keyboard starts on 作成枚数, and from the top of the page a skip link leads there', async ({ page }) => {
  await page.addInitScript(() => {
    window.__prints = 0;
    window.print = () => {
      window.__prints += 1;
    };
  });
  await page.goto('');
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  const sheets = page.getByLabel('作成枚数');
  await expect(sheets).toBeFocused();
  // A stray Enter prints nothing.
  await page.keyboard.press('Enter');
  expect(await page.evaluate(() => window.__prints)).toBe(0);

  // From the top of the page, as after a click beside the window: one Tab, then Enter.
  await page.mouse.click(3, 3);
  await page.keyboard.press('Tab');
  const skip = page.getByRole('link', { name: '作成枚数へ' });
  await expect(skip).toBeFocused();
  await expect(skip).toBeInViewport();
  await page.keyboard.press('Enter');
  await expect(sheets).toBeFocused();
});
