// SPDX-License-Identifier: GPL-3.0-or-later
// 「履歴」 in the page: runs kept across a reload, their sheets and answers printed again as they first came
// out, run files written and opened (also by the desktop's sheettool), and a browser that keeps nothing.
'use strict';
const { test, expect } = require('@playwright/test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { nativeTool, sheettoolTrace, penOnLines, svgPageLines } = require('../testkit/trace.cjs');
const { countPrints, keepCopies, open, prints } = require('../testkit/page.cjs');

test.beforeEach(async ({ page }) => {
  await page.addInitScript(countPrints);
});
const view = (page) => page.getByRole('region', { name: '印刷プレビュー' });
const pageMarkup = (page, selector) => view(page).locator(selector).evaluateAll((svgs) => svgs.map((svg) => svg.outerHTML));
const history = (page) => page.getByRole('dialog', { name: '印刷の履歴' });

// 3 numbered sheets of 10 and their key, printed: the run 「履歴」 keeps.
async function keyedRun(page) {
  await open(page, '?seed=9');
  await page.getByLabel('作成枚数').fill('3');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).click();
  await expect(view(page).locator('svg[data-sheet]')).toHaveCount(3);
  await expect.poll(() => prints(page)).toBe(1);
  return { sheets: await pageMarkup(page, 'svg[data-sheet]'), key: await pageMarkup(page, 'svg[data-key-page]') };
}

test('a keyed run kept across a reload: sheet 2 and the answers again as they first came out', async ({ page }) => {
  const first = await keyedRun(page);
  await page.reload();
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');

  await page.getByRole('button', { name: '履歴' }).click();
  const dialog = history(page);
  await expect(dialog).toBeVisible();
  const rows = dialog.getByRole('radio');
  await expect(rows).toHaveCount(1);
  await expect(rows.first()).toBeChecked();
  await expect(dialog.getByRole('row').nth(1)).toContainText('10 問 × 3 枚');
  await expect(dialog.getByRole('row').nth(1)).toContainText('別紙');
  await expect(dialog.getByLabel('用紙の番号')).toHaveValue('1-3');

  // A bad list is told in the window's words, and nothing prints.
  await dialog.getByLabel('用紙の番号').fill('4');
  await dialog.getByRole('button', { name: '再印刷' }).click();
  await expect(dialog.getByRole('status')).toHaveText('用紙の番号は 1 から 3 までで、「3, 7-9」のように入れてください。');
  expect(await prints(page)).toBe(0);

  await dialog.getByLabel('用紙の番号').fill('2');
  await dialog.getByRole('button', { name: '再印刷' }).click();
  await expect(dialog).toBeHidden();
  await expect.poll(() => prints(page)).toBe(1);
  const again = await pageMarkup(page, 'svg[data-sheet]');
  expect(again).toEqual([first.sheets[1]]);

  await page.getByRole('button', { name: '履歴' }).click();
  await history(page).getByLabel('用紙の番号').fill('1-3');
  await history(page).getByRole('button', { name: '答えだけ' }).click();
  await expect.poll(() => prints(page)).toBe(2);
  await expect(view(page).locator('svg[data-sheet]')).toHaveCount(0);
  expect(await pageMarkup(page, 'svg[data-key-page]')).toEqual(first.key);

  // Sheet 2 as a file of its own, and the key of sheet 2, in one ZIP.
  await page.getByRole('button', { name: '履歴' }).click();
  await history(page).getByLabel('用紙の番号').fill('2');
  const [zip] = await Promise.all([page.waitForEvent('download'),
    history(page).getByRole('button', { name: '1 枚ずつのファイル' }).click()]);
  expect(zip.suggestedFilename()).toMatch(/^Quorvel-\d{8}-\d{6}\.zip$/);
  const names = fs.readFileSync(await zip.path()).toString('utf8');
  expect(names).toMatch(/-02\.pdf/);
  expect(names).toMatch(/-こたえ\.pdf/);
  expect(names).not.toMatch(/-01\.pdf/);

  // 「再印刷」 beside the fields reads a list too, of the newest run.
  await page.getByLabel('再印刷する用紙の番号').fill('3');
  await page.getByRole('button', { name: '再印刷', exact: true }).click();
  await expect.poll(() => prints(page)).toBe(3);
  expect((await pageMarkup(page, 'svg[data-sheet]'))[0]).toEqual(first.sheets[2]);
});

test('a run written to a file reads in sheettool as the page drew it; a desktop run opens and draws as sheettool draws it', async ({ page }) => {
  await open(page, '?seed=12');
  await page.getByLabel('作成枚数').fill('2');
  await page.getByRole('button', { name: '分数のわり算・約分あり・帯分数÷帯分数・20 問' }).click();
  await expect.poll(() => prints(page)).toBe(1);
  const drawn = await view(page).locator('svg.page').evaluateAll(svgPageLines);

  await page.getByRole('button', { name: '履歴' }).click();
  const [download] = await Promise.all([page.waitForEvent('download'),
    history(page).getByRole('button', { name: 'ファイルに書き出す' }).click()]);
  expect(download.suggestedFilename()).toMatch(/^Quorvel-\d{8}-\d{6}\.quorvel$/);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-history-'));
  const written = path.join(dir, download.suggestedFilename());
  await download.saveAs(written);
  expect(drawn).toEqual(penOnLines(sheettoolTrace(['--history-run', written])));

  // The desktop's kept run, opened through the file picker: all its sheets again, as sheettool draws them.
  const kept = path.join(dir, 'kept');
  nativeTool('sheettool', ['--run', 'Image3Click', '--seed', '4', '--sheets', '2', '--count', '30', '--answers', 'strip',
    '--large-print', '--trace', '--keep', kept]);
  const [file] = fs.readdirSync(kept);
  const desktop = path.join(dir, 'desktop.quorvel');
  fs.copyFileSync(path.join(kept, file), desktop);
  await history(page).locator('#history-file').setInputFiles(desktop);
  await expect(history(page).getByRole('status')).toHaveText('desktop.quorvel を開きました。');
  await expect(history(page).getByRole('radio')).toHaveCount(2);
  await expect(history(page).getByLabel('用紙の番号')).toHaveValue('1-2');
  await history(page).getByRole('button', { name: '再印刷' }).click();
  await expect.poll(() => prints(page)).toBe(2);
  expect(await view(page).locator('svg.page').evaluateAll(svgPageLines))
    .toEqual(penOnLines(sheettoolTrace(['--history-run', file.replace(/\.run$/, ''), '--folder', kept])));
});

test('a damaged run file is refused in the desktop\'s words and nothing is kept', async ({ page }) => {
  await keyedRun(page);
  await page.getByRole('button', { name: '履歴' }).click();
  const dialog = history(page);
  const faults = [
    ['garbage', Buffer.from('%PDF-1.7 not a run'), 'bad.quorvel は Quorvel の履歴のファイルではありません。'],
    ['oversized', Buffer.alloc(5 * 1024 * 1024, 'Q'), 'bad.quorvel は Quorvel の履歴にしては大きすぎます。'],
    ['a newer version', Buffer.from('QVRN\x09 later'), 'bad.quorvel は新しい版の Quorvel で作られた履歴です。'],
  ];
  for (const [name, buffer, words] of faults) {
    await dialog.locator('#history-file').setInputFiles({ name: 'bad.quorvel', mimeType: 'application/octet-stream', buffer });
    await expect(dialog.getByRole('status'), name).toHaveText(words);
    await expect(dialog.getByRole('radio')).toHaveCount(1);
  }
});

test('「履歴」 opened the moment a run ends shows the run once it is kept', async ({ page }) => {
  // Opened as the page's controls come back after the print call, before the worker can have answered
  // for the run's record.
  await page.addInitScript(() => {
    const print = window.print;
    window.print = () => {
      print();
      window.__printed = true;
    };
    new MutationObserver(() => {
      if (!window.__printed || document.getElementById('window').getAttribute('aria-busy') !== 'false') return;
      window.__printed = false;
      document.getElementById('history-open').click();
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-busy'] });
  });
  await open(page, '?seed=9');
  await page.getByLabel('作成枚数').fill('3');
  await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).click();
  const dialog = history(page);
  await expect(dialog.getByRole('radio')).toHaveCount(1);
  await expect(dialog.getByRole('radio')).toBeChecked();
  await expect(dialog.getByLabel('用紙の番号')).toHaveValue('1-3');
  await expect(dialog.getByRole('button', { name: '再印刷' })).toBeEnabled();
  await expect(dialog.getByRole('status')).toBeEmpty();
});

// The browser's store holds what the window's folder holds: a run kept into a store of 100 drops the
// oldest run, row and file, in the same write; a run with a sheet not known printed stays beyond the 100.
for (const [name, oldestSettled, left] of [['settled', true, 100], ['with a sheet not printed', false, 101]]) {
  test(`a run kept into a store of 100 runs: the oldest, ${name}, is ${oldestSettled ? 'dropped' : 'kept'}`, async ({ page }) => {
    await keyedRun(page);
    const oldest = await keepCopies(page, 99, oldestSettled);
    await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).click();
    await expect.poll(() => page.evaluate(() => performance.getEntriesByName('quorvel-keep').length)).toBe(2);
    const [runs, files] = await page.evaluate(() => new Promise((resolve) => {
      indexedDB.open('quorvel-history').onsuccess = (event) => {
        const read = event.target.result.transaction(['runs', 'files']);
        const runs = read.objectStore('runs').getAllKeys();
        const files = read.objectStore('files').getAllKeys();
        read.oncomplete = () => resolve([runs.result, files.result]);
      };
    }));
    expect([runs.length, files.length]).toEqual([left, left]);
    expect(runs.includes(oldest)).toBe(!oldestSettled);
    expect(files.includes(oldest)).toBe(!oldestSettled);
  });
}

// IndexedDB refused (private browsing, switched off), full or stuck: the page prints, says once that runs
// are not kept, and 「履歴」 still holds this visit's run.
// Full is the browser's own quota, as small as it goes: the store opens, and the worker's writes fail.
for (const [name, refuse] of [
  ['refused', (page) => page.addInitScript(() => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('refused', 'SecurityError');
    };
  })],
  ['full', async (page, baseURL) => {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(baseURL).origin, quotaSize: 1 });
  }],
  // Opens, then never answers a read: the page starts all the same, once its patience is out.
  ['stuck', (page) => page.addInitScript(() => {
    IDBObjectStore.prototype.getAll = () => ({});
  })],
]) {
  test(`IndexedDB ${name}: the page prints and says once that runs cannot be kept`, async ({ page, baseURL }) => {
    await refuse(page, baseURL);
    // Every line the status line shows, in order.
    await page.addInitScript(() => {
      window.__said = [];
      new MutationObserver(() => {
        const line = document.getElementById('status')?.textContent;
        if (line && line !== window.__said.at(-1)) window.__said.push(line);
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    await keyedRun(page);
    await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).click();
    await expect.poll(() => prints(page)).toBe(2);
    await page.getByRole('button', { name: '履歴' }).click();
    await expect(history(page).getByRole('radio')).toHaveCount(2);
    const cannot = 'このブラウザには印刷の記録を残せません（保存できないか、いっぱいです）。印刷はできます。';
    expect((await page.evaluate(() => window.__said)).filter((line) => line === cannot)).toHaveLength(1);
  });
}
