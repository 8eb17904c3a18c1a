// SPDX-License-Identifier: GPL-3.0-or-later
// An accessibility checker (axe-core, the WCAG 2.1 A and AA rules) over every state the page can be in.
// A new state of the page is one more row of STATES: its name, how a teacher gets there from the start,
// and the device when it is not the laptop (Playwright's test.use options, and what to do before the load).
'use strict';
const { test, expect } = require('@playwright/test');
const { default: AxeBuilder } = require('@axe-core/playwright');

const WCAG21_A_AA = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
const PHONE = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } };

const STATES = [
  ['at the start', async () => {}],
  ['after a run, its pages shown', async (page) => {
    await page.getByLabel('作成枚数').fill('2');
    await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).click();
    await expect(page.getByRole('region', { name: '印刷プレビュー' }).locator('svg.page')).toHaveCount(2);
    await expect(page.getByRole('status')).not.toBeEmpty();
  }],
  ['with 答えつき and 答えは別紙 ticked', async (page) => {
    await page.getByRole('checkbox', { name: '答えつき' }).check();
    await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  }],
  ['with 学校の形式 ticked, 学年 and 組 open', async (page) => {
    await page.getByRole('checkbox', { name: '学校の形式' }).check();
    await expect(page.getByLabel('学年')).toBeEnabled();
  }],
  ['with an error in the status line', async (page) => {
    await page.getByLabel('作成枚数').fill('0');
    await page.getByRole('button', { name: '分数のわり算・いろいろ・5 問' }).click();
    await expect(page.getByRole('status')).toHaveText('作成枚数を 1 以上にしてください。');
  }],
  ['while a run goes on: the controls waiting, its progress and 中止 in view', async (page) => {
    // A ZIP of many sheets keeps the run going while the page is checked; its preview is one page.
    await page.goto('?pages-per-print=1');
    await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
    page.once('dialog', (dialog) => dialog.accept());
    await page.getByLabel('作成枚数').fill('9999');
    await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).check();
    await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・30 問' }).click();
    await expect(page.getByRole('progressbar', { name: /PDF ファイルを作っています/ })).toBeVisible({ timeout: 15000 });
    await expect(page.getByRole('button', { name: '中止' })).toBeEnabled();
    await expect(page.getByRole('main')).toHaveAttribute('aria-busy', 'true');
  }],
  ['with 「履歴」 open on a kept run, a bad list told', async (page) => {
    await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・5 問' }).click();
    await page.getByRole('button', { name: '履歴' }).click();
    const history = page.getByRole('dialog', { name: '印刷の履歴' });
    await expect(history.getByRole('radio')).toHaveCount(1);
    await history.getByLabel('用紙の番号').fill('0');
    await history.getByRole('button', { name: '再印刷' }).click();
    await expect(history.getByRole('status')).not.toBeEmpty();
  }],
  ['with 「履歴」 open on a phone, by touch', async (page) => {
    await page.getByRole('button', { name: '履歴' }).tap();
    await expect(page.getByRole('dialog', { name: '印刷の履歴' }).getByRole('status')).toHaveText('まだ印刷した記録がありません。');
  }, { use: PHONE }],
  ['on a phone, the columns one under another', async () => {}, { use: PHONE }],
  ['on a phone, a tapped count button asking first', async (page) => {
    await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).tap();
    await expect(page.getByRole('dialog')).toBeVisible();
  }, { use: PHONE }],
  ['with a core that did not start told', async (page) => {
    await expect(page.getByRole('alert')).not.toBeEmpty();
  }, { before: (page) => page.context().route('**/quorvel_core.wasm', (route) => route.abort()), starts: false }],
];

test.beforeEach(async ({ page }) => {
  // The print dialog would wait for a person; an alert is dismissed by Playwright.
  await page.addInitScript(() => {
    window.print = () => {};
  });
});

for (const [state, reach, { use = {}, before, starts = true } = {}] of STATES) {
  test.describe(() => {
    test.use(use);
    test(`no WCAG 2.1 A or AA violation ${state}`, async ({ page }) => {
      await before?.(page);
      await page.goto('');
      if (starts) await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
      await reach(page);
      const { violations } = await new AxeBuilder({ page }).withTags(WCAG21_A_AA).analyze();
      const found = violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      expect(found).toEqual([]);
    });
  });
}
