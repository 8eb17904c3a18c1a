// SPDX-License-Identifier: GPL-3.0-or-later
// A run while it goes on: the controls wait and the page says it is busy, a long run goes to the print
// dialog part by part, and 中止 stops it at any step, says what it made and leaves the page as it was.
// The browser's print dialog is replaced by a mark that notes what each call would print.
'use strict';
const { test, expect } = require('@playwright/test');
const fs = require('node:fs');
const path = require('node:path');
const { nativeDir, sheettoolTrace, penOnLines, svgPageLines } = require('../testkit/trace.cjs');
const { open } = require('../testkit/page.cjs');

// Each print call: whether the page was busy and which controls still took input, and the pages in view
// as the trace reads them. window.__stopAtPrint = N presses 中止 as the N-th dialog closes.
function printMarks(readPages) {
  window.__parts = [];
  window.print = () => {
    const main = document.querySelector('main');
    window.__parts.push({
      busy: main.getAttribute('aria-busy'),
      live: [...main.querySelectorAll('button, input, select')].filter((c) => !c.disabled).map((c) => c.id),
      pages: readPages(document.querySelectorAll('#sheets svg.page')),
    });
    if (window.__parts.length === window.__stopAtPrint)
      [...document.querySelectorAll('button')].find((b) => b.textContent === '中止').click();
  };
}

test.beforeEach(async ({ page }) => {
  await page.addInitScript(`(${printMarks})(${svgPageLines})`);
  page.on('dialog', (dialog) => dialog.accept()); // a large run's question
});

const parts = (page) => page.evaluate(() => window.__parts);
const view = (page) => page.getByRole('region', { name: '印刷プレビュー' }).locator('svg.page');
const stop = (page) => page.getByRole('button', { name: '中止' });
const main = (page) => page.getByRole('main');

// The page as it was before the run: every control takes input again, and a small run prints.
async function usableAgain(page) {
  await expect(main(page)).toHaveAttribute('aria-busy', 'false');
  await expect(stop(page)).toBeHidden();
  await expect(page.getByRole('progressbar')).toBeHidden();
  await expect(page.getByLabel('作成枚数')).toBeEnabled();
  await expect(page.getByRole('button', { name: '分数のかけ算・いろいろ・5 問' })).toBeEnabled();
  await page.evaluate(() => {
    window.__parts = [];
    window.__stopAtPrint = 0;
  });
  await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).uncheck();
  await page.getByRole('checkbox', { name: '答えつき' }).uncheck();
  await page.getByLabel('作成枚数').fill('2');
  await page.getByRole('button', { name: '分数のかけ算・いろいろ・5 問' }).click();
  await expect.poll(async () => (await parts(page)).length).toBe(1);
  await expect(view(page)).toHaveCount(2);
  await expect(page.getByRole('status')).toHaveText('用紙 2 枚を作りました。');
}

test('a long run prints its parts in order, each with its own pages, as sheettool draws the run', async ({ page }) => {
  test.skip(!fs.existsSync(path.join(nativeDir(), 'tools/sheettool')), 'needs sheettool');
  await open(page, '?seed=12&pages-per-print=3');
  await page.getByLabel('作成枚数').fill('13');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  const button = page.getByRole('button', { name: '分数のわり算・約分あり・分数÷分数・30 問' });
  await button.click();
  await expect(page.getByRole('status')).toHaveText('用紙 13 枚と答え 2 枚を作りました。（5/5 回目の印刷）');
  await expect(main(page)).toHaveAttribute('aria-busy', 'false');

  const printed = await parts(page);
  // 13 sheets and 2 key pages: five parts of three pages, each printed while the page was busy.
  expect(printed.map((p) => p.pages.filter((line) => line.startsWith('page ')).length)).toEqual([3, 3, 3, 3, 3]);
  for (const part of printed) expect(part).toMatchObject({ busy: 'true', live: [] });
  // Part after part, numbered through the run, they are the run's pages.
  let n = 0;
  const drawn = printed.flatMap((p) => p.pages).map((line) => (line.startsWith('page ') ? line.replace(/^page \d+/, `page ${++n}`) : line));
  const expected = penOnLines(sheettoolTrace(['--run', 'Image26Click', '--seed', '12', '--sheets', '13', '--count', '30',
    '--answers', 'key']));
  expect(drawn.length).toBe(expected.length);
  expect(drawn).toEqual(expected);
  // The last part stays in view; the controls are back, and the key that started the run finds its button.
  await expect(view(page)).toHaveCount(3);
  await expect(page.getByRole('button', { name: '再印刷' })).toBeEnabled();
  await expect(page.getByLabel('作成枚数')).toBeEnabled();
  await expect(stop(page)).toBeHidden();
  await expect(button).toBeFocused();
});

test('中止 while the problems are made: nothing printed, and the page is usable', async ({ page }) => {
  await open(page, '?seed=3');
  await page.getByLabel('作成枚数').fill('9999');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  await page.getByRole('button', { name: '分数のかけ算・いろいろ・30 問' }).click();
  // In view while it goes on: what it does, and 中止; the controls wait.
  await expect(page.getByRole('progressbar', { name: '問題を作っています…' })).toBeVisible();
  await expect(main(page)).toHaveAttribute('aria-busy', 'true');
  await expect(page.getByLabel('作成枚数')).toBeDisabled();
  await expect(page.getByRole('checkbox', { name: '答えつき' })).toBeDisabled();
  await expect(page.getByRole('button', { name: '分数のかけ算・いろいろ・30 問' })).toBeDisabled();
  await expect(page.getByRole('button', { name: '再印刷' })).toBeDisabled();
  await stop(page).click();

  await expect(page.getByRole('status')).toHaveText('中止しました。何も印刷していません。', { timeout: 20000 }); // after a fresh worker has started
  expect(await parts(page)).toEqual([]);
  await expect(view(page)).toHaveCount(0);
  await expect(page.getByRole('button', { name: '再印刷' })).toBeDisabled(); // no run was made
  await usableAgain(page);
});

test('中止 between the parts of a long print: the parts printed are said, no part after them', async ({ page }) => {
  await open(page, '?seed=5&pages-per-print=2');
  await page.evaluate(() => {
    window.__stopAtPrint = 2;
  });
  await page.getByLabel('作成枚数').fill('9');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).click();

  await expect(page.getByRole('status')).toHaveText('印刷を中止しました。9 枚中 4 枚を印刷画面に送りました。');
  expect((await parts(page)).length).toBe(2);
  await expect(view(page)).toHaveCount(0);
  // 再印刷 prints the run made again, whole.
  await page.evaluate(() => {
    window.__stopAtPrint = 0;
  });
  await page.getByRole('button', { name: '再印刷' }).click();
  await expect(page.getByRole('status')).toHaveText('用紙 9 枚と答え 1 枚を作りました。（5/5 回目の印刷）');
  expect((await parts(page)).length).toBe(2 + 5);
  await usableAgain(page);
});

test('中止 in the key of a long print counts the key as the desktop does', async ({ page }) => {
  await open(page, '?seed=5&pages-per-print=2');
  await page.evaluate(() => {
    window.__stopAtPrint = 7;
  });
  await page.getByLabel('作成枚数').fill('13');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・30 問' }).click();
  // 13 sheets and 2 key pages in parts of two: the seventh ends with the first key page.
  await expect(page.getByRole('status')).toHaveText('印刷を中止しました。13 枚中 13 枚と、答え 2 枚中 1 枚を印刷画面に送りました。');
});

test('中止 while the ZIP is written: nothing downloaded, and the page is usable', async ({ page }) => {
  const downloads = [];
  page.on('download', (download) => downloads.push(download));
  await open(page, '?seed=8');
  await page.getByLabel('作成枚数').fill('3000');
  await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).check();
  await page.getByRole('button', { name: '分数のわり算・いろいろ・20 問' }).click();
  await expect(page.getByRole('progressbar', { name: /^PDF ファイルを作っています…（[1-9]\d*\/3000）$/ })).toBeVisible({ timeout: 15000 });
  await expect(main(page)).toHaveAttribute('aria-busy', 'true');
  await expect(page.getByRole('checkbox', { name: '1 枚ずつのファイル' })).toBeDisabled();
  await stop(page).click();

  await expect(page.getByRole('status')).toHaveText('中止しました。何も保存していません。', { timeout: 20000 }); // after a fresh worker has started
  await expect(view(page)).toHaveCount(0);
  await usableAgain(page);
  expect(downloads).toEqual([]);
});
