// SPDX-License-Identifier: GPL-3.0-or-later
// A finger on a tablet: a near miss is another type, so a run started by touch first shows what it will
// make, with one button to go on. A mouse's click and the keyboard print at once, as in the window.
'use strict';
const { test, expect } = require('@playwright/test');

test.use({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => {
    window.__prints = 0;
    window.print = () => {
      window.__prints += 1;
    };
    window.confirm = () => {
      throw new Error('a finger\'s run asks in its own box, once');
    };
  });
});

const prints = (page) => page.evaluate(() => window.__prints);

test('a tapped count button or picture asks first what it will make; a click and a key print at once', async ({ page }) => {
  await page.goto('?seed=6');
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  await page.getByLabel('作成枚数').fill('150');
  const pages = page.getByRole('region', { name: '印刷プレビュー' }).locator('svg.page');
  const question = page.getByRole('dialog');
  const button = page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・20 問' });

  await button.tap();
  await expect(question).toBeVisible();
  await expect(question).toHaveAccessibleName('分数のかけ算・約分あり・分数×分数');
  // The sheets are named, so a large run is asked about once, here.
  await expect(question).toHaveAccessibleDescription('20 問の用紙を 150 枚印刷します。');
  const go = question.getByRole('button', { name: '印刷する' });
  const cancel = question.getByRole('button', { name: 'やめる' });
  for (const answer of [go, cancel]) {
    const box = await answer.boundingBox();
    expect(Math.min(box.width, box.height)).toBeGreaterThanOrEqual(44);
  }
  await cancel.tap();
  await expect(question).toBeHidden();
  await expect(pages).toHaveCount(0);
  expect(await prints(page)).toBe(0);

  // A picture that starts its type asks too, with the count last chosen; a tap beside the box is no.
  await page.getByLabel('作成枚数').fill('2');
  await page.getByRole('img', { name: '分数のわり算・約分あり・（真・仮）分数÷整数' }).tap();
  await expect(question).toHaveAccessibleName('分数のわり算・約分あり・（真・仮）分数÷整数');
  await expect(question).toHaveAccessibleDescription('20 問の用紙を 2 枚印刷します。');
  await page.touchscreen.tap(5, 5);
  await expect(question).toBeHidden();
  expect(await prints(page)).toBe(0);

  await button.tap();
  await go.tap();
  await expect(question).toBeHidden();
  await expect(pages).toHaveCount(2);
  expect(await prints(page)).toBe(1);

  // With 「1 枚ずつのファイル」 the answer says what it makes.
  await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).tap();
  await button.tap();
  await expect(question).toHaveAccessibleDescription('20 問の用紙 2 枚を、1 枚ずつの PDF ファイルにします。');
  await expect(question.getByRole('button', { name: 'ファイルにする' })).toBeVisible();
  await question.getByRole('button', { name: 'やめる' }).tap();
  await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).tap();

  await page.locator('#sheets').evaluate((view) => view.replaceChildren());
  await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・5 問' }).click();
  await expect(pages).toHaveCount(2);
  expect(await prints(page)).toBe(2);
  await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).press('Enter');
  await expect.poll(() => prints(page)).toBe(3);
  await expect(question).toBeHidden();
});
