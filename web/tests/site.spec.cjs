// SPDX-License-Identifier: GPL-3.0-or-later
// The web page as a teacher uses it: by roles and names, in Debian's chromium, with the browser's print
// dialog replaced by a counter (window.print would wait for a person).
'use strict';
const { test, expect } = require('@playwright/test');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { nativeDir, sheettoolTrace, penOnLines, svgPageLines } = require('../testkit/trace.cjs');
const { countPrints, open, prints } = require('../testkit/page.cjs');

const COUNT_BUTTON = /・\d+ 問$/;

test.beforeEach(async ({ page }) => {
  await page.addInitScript(countPrints);
});
const sheetsView = (page) => page.getByRole('region', { name: '印刷プレビュー' });

test('the panel has the 79 count buttons, named by type and count, and the keyboard walks them', async ({ page }) => {
  await open(page);
  const buttons = page.getByRole('button', { name: COUNT_BUTTON });
  await expect(buttons).toHaveCount(79);
  // The three-fraction type has no 30.
  await expect(page.getByRole('button', { name: '分数のかけ算とわり算・3 つの分数・×÷混合・20 問' })).toHaveCount(1);
  await expect(page.getByRole('button', { name: '分数のかけ算とわり算・3 つの分数・×÷混合・30 問' })).toHaveCount(0);
  for (const name of ['作成枚数', '答え最大分母', '答え最大整数']) await expect(page.getByLabel(name)).toBeVisible();
  for (const name of ['答えつき', '答えは別紙']) await expect(page.getByRole('checkbox', { name })).toBeVisible();
  await expect(page.getByRole('button', { name: '再印刷' })).toBeDisabled();
  // A 1366 x 768 laptop and a 1024-wide tablet show the whole panel without scrolling sideways.
  for (const viewport of [{ width: 1366, height: 768 }, { width: 1024, height: 768 }]) {
    await page.setViewportSize(viewport);
    expect(await page.evaluate(() => document.scrollingElement.scrollWidth)).toBeLessThanOrEqual(viewport.width);
  }

  const first = page.getByRole('button', { name: '分数のかけ算・約分なし・（真・仮）分数×整数・5 問' });
  await first.focus();
  await page.keyboard.press('ArrowRight');
  await expect(page.getByRole('button', { name: '分数のかけ算・約分なし・（真・仮）分数×整数・10 問' })).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await expect(page.getByRole('button', { name: '分数のかけ算・約分なし・分数×整数、整数×分数・10 問' })).toBeFocused();
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft'); // nothing further left in the panel's first column of buttons
  await expect(page.getByRole('button', { name: '分数のかけ算・約分なし・分数×整数、整数×分数・5 問' })).toBeFocused();
  // The right-hand column, where buttons of two widths meet, as the window's keys go.
  await page.getByRole('button', { name: '分数のかけ算とわり算・×÷混合・20 問' }).focus();
  await page.keyboard.press('ArrowDown');
  await expect(page.getByRole('button', { name: '分数のかけ算とわり算・3 つの分数・×÷混合・10 問' })).toBeFocused();
  await page.getByRole('button', { name: '分数のかけ算とわり算・×÷混合・5 問' }).focus();
  await page.keyboard.press('ArrowLeft');
  await expect(page.getByRole('button', { name: '分数のわり算・約分あり・（真・仮）分数÷整数・30 問' })).toBeFocused();
  await page.getByRole('button', { name: '分数のかけ算・約分なし・分数×整数、整数×分数・5 問' }).focus();
  await page.keyboard.press('Enter');
  await expect(sheetsView(page).locator('svg[data-sheet]')).toHaveCount(1);
  expect(await prints(page)).toBe(1);
});

test('a click with 作成枚数 3 makes 3 pages of glyphs and lines, prints them as 3 PDF pages with no font', async ({ page }) => {
  await open(page, '?seed=7');
  await page.getByLabel('作成枚数').fill('3');
  await page.getByRole('button', { name: '分数のわり算・約分あり・帯分数÷帯分数・20 問' }).click();
  const pages = sheetsView(page).locator('svg.page');
  await expect(pages).toHaveCount(3);
  for (let k = 1; k <= 3; ++k) await expect(pages.nth(k - 1)).toHaveAttribute('data-sheet', String(k));
  await expect(pages.first()).toHaveAttribute('viewBox', '0 0 4961 7016');
  expect(await pages.first().locator('[data-glyph]').count()).toBeGreaterThan(100);
  expect(await sheetsView(page).locator('text').count()).toBe(0);
  expect(await prints(page)).toBe(1);

  await page.emulateMedia({ media: 'print' });
  const pdf = (await page.pdf({ preferCSSPageSize: true })).toString('latin1');
  expect(pdf.match(/\/Type\s*\/Page\b/g)).toHaveLength(3);
  expect(pdf).not.toMatch(/\/Font\b/);
});

test('答えは別紙 adds the key pages after the sheets; the paper sets the page', async ({ page }) => {
  await open(page, '?seed=3');
  await page.getByLabel('作成枚数').fill('13');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  await page.getByLabel('用紙', { exact: true }).selectOption('B5');
  await page.getByLabel('向き').selectOption('横');
  await page.getByRole('button', { name: '分数のかけ算・いろいろ・30 問' }).click();
  const view = sheetsView(page);
  await expect(view.locator('svg[data-sheet]')).toHaveCount(13);
  const keys = view.locator('svg[data-key-page]');
  expect(await keys.count()).toBeGreaterThan(1);
  await expect(keys.first()).toHaveAttribute('data-key-page', '1');
  // B5 across at 600 dpi.
  await expect(view.locator('svg.page').first()).toHaveAttribute('viewBox', '0 0 6071 4299');
  // The key pages come after every sheet.
  const order = await view.locator('svg.page').evaluateAll((svgs) => svgs.map((s) => (s.dataset.sheet ? 's' : 'k')).join(''));
  expect(order).toMatch(/^s{13}k+$/);
  await expect(page.getByRole('status')).toHaveText(`用紙 13 枚と答え ${await keys.count()} 枚を作りました。`);
  await expect(keys.first()).toHaveAccessibleName('答え 1 枚目');
});

test('a long run goes to the print dialog in parts, the key pages last', async ({ page }) => {
  await open(page, '?seed=4&pages-per-print=2');
  await page.getByLabel('作成枚数').fill('5');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  await page.getByRole('button', { name: '分数のわり算・約分なし・分数÷分数・10 問' }).click();
  // 5 sheets and 1 key page: three parts of two pages.
  await expect.poll(() => prints(page)).toBe(3);
  const last = sheetsView(page).locator('svg.page');
  await expect(last).toHaveCount(2);
  await expect(last.nth(0)).toHaveAttribute('data-sheet', '5');
  await expect(last.nth(1)).toHaveAttribute('data-key-page', '1');
  await expect(page.getByRole('status')).toHaveText('用紙 5 枚と答え 1 枚を作りました。（3/3 回目の印刷）');
  await page.getByRole('button', { name: '再印刷' }).click();
  await expect.poll(() => prints(page)).toBe(6);
});

test('settings survive a reload; 再印刷 prints the last run again', async ({ page }) => {
  await open(page);
  await page.getByLabel('作成枚数').fill('4');
  await page.getByLabel('答え最大分母').fill('50');
  await page.getByLabel('答え最大分母').press('Tab');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByLabel('用紙', { exact: true }).selectOption('Letter');
  await page.getByLabel('作成枚数').press('Tab');
  await page.reload();
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  await expect(page.getByLabel('作成枚数')).toHaveValue('4');
  await expect(page.getByLabel('答え最大分母')).toHaveValue('50');
  await expect(page.getByRole('checkbox', { name: '答えつき' })).toBeChecked();
  await expect(page.getByRole('checkbox', { name: '答えは別紙' })).toBeEnabled();
  await expect(page.getByLabel('用紙', { exact: true })).toHaveValue('letter');

  await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・5 問' }).click();
  await expect(sheetsView(page).locator('svg[data-sheet]')).toHaveCount(4);
  await page.getByRole('button', { name: '再印刷' }).click();
  await expect.poll(() => prints(page)).toBe(2);
});

test('garbage in storage gives the defaults, and fields are read and bounded as the window does', async ({ page }) => {
  await open(page);
  // What each stored text gives: JSON that is not an object keeps every default; a number is read and
  // bounded as the field reads it (beyond an int: the bound), anything of the wrong kind keeps its default.
  const cases = [
    ['{not json', { sheets: '1', den: '36' }],
    ['[1,2]', { sheets: '1', den: '36' }],
    [JSON.stringify({ sheetCount: 'abc', denominatorLimit: 123456789012, wholeLimit: [5], withAnswers: 'yes',
      paper: 'a0', across: 1 }), { sheets: '1', den: '9999' }],
    [JSON.stringify({ sheetCount: -3, denominatorLimit: '５０' }), { sheets: '1', den: '50' }],
  ];
  for (const [stored, expected] of cases) {
    await page.evaluate((text) => localStorage.setItem('quorvel-settings', text), stored);
    await page.reload();
    await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
    await expect(page.getByLabel('作成枚数'), stored).toHaveValue(expected.sheets);
    await expect(page.getByLabel('答え最大分母'), stored).toHaveValue(expected.den);
    await expect(page.getByLabel('答え最大整数')).toHaveValue('25');
    await expect(page.getByRole('checkbox', { name: '答えつき' })).not.toBeChecked();
    await expect(page.getByLabel('用紙', { exact: true })).toHaveValue('a4');
    await expect(page.getByLabel('向き')).toHaveValue('upright');
  }

  // Read as the window's fields read them: full-width digits, spaces, too small, too large, not a number.
  const field = page.getByLabel('答え最大分母');
  for (const [typed, shown] of [['５', '20'], ['１ ２ ３', '123'], ['12000', '9999'], ['', '20'], ['abc', '20'],
    ['99999999999999999999', '9999']]) {
    await field.fill(typed);
    await field.press('Tab');
    await expect(field, `typed ${JSON.stringify(typed)}`).toHaveValue(shown);
  }

  // 作成枚数 is held to 1..9999 as the window holds it, and a large run asks first in the window's words.
  const sheets = page.getByLabel('作成枚数');
  for (const [typed, shown] of [['0', '1'], ['-3', '1'], ['10000', '9999'], ['abc', '1'], ['１５０', '150']]) {
    await sheets.fill(typed);
    await sheets.press('Tab');
    await expect(sheets, `typed ${JSON.stringify(typed)}`).toHaveValue(shown);
  }
  const dialogs = [];
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss();
  });
  await page.getByRole('button', { name: '分数のわり算・いろいろ・10 問' }).click();
  await expect.poll(() => dialogs.at(-1)).toBe('150 枚印刷します。よろしいですか？');
  await expect(sheetsView(page).locator('svg.page')).toHaveCount(0);
  expect(await prints(page)).toBe(0);
});

// A visited page whose server is gone or hangs: it starts from the service worker's copy, prints, and makes
// the files of 「1 枚ずつのファイル」, whose writer it fetches only when first asked.
async function startsWithoutServer(page, context, cutOff) {
  await open(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);
  const restore = await cutOff();
  await page.reload();
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true', { timeout: 20000 });
  await page.getByRole('button', { name: '分数のかけ算・約分なし・帯分数×帯分数・10 問' }).click();
  await expect(sheetsView(page).locator('svg[data-sheet]')).toHaveCount(1);
  expect(await prints(page)).toBe(1);

  const { unzipSync } = require('fflate');
  await page.getByLabel('作成枚数').fill('2');
  await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).check();
  const downloading = page.waitForEvent('download', { timeout: 20000 });
  await page.getByRole('button', { name: '分数のわり算・いろいろ・5 問' }).click();
  const files = unzipSync(fs.readFileSync(await (await downloading).path()));
  expect(Object.keys(files)).toHaveLength(2);
  await restore();
}

test('after one visit the page starts, prints and makes files with the network off', async ({ page, context }) => {
  await startsWithoutServer(page, context, async () => {
    await context.setOffline(true);
    return () => context.setOffline(false);
  });
});

test('after one visit the page starts, prints and makes files when the server never answers', async ({ page, context }) => {
  test.setTimeout(60000);
  const unanswered = [];
  await startsWithoutServer(page, context, async () => {
    await context.route('**/*', (route) => {
      unanswered.push(new URL(route.request().url()).pathname);
    });
    return () => context.unrouteAll({ behavior: 'ignoreErrors' });
  });
  // The server was asked, and the page did not wait for it for ever.
  expect(unanswered).toContain('/');
});

test('the start loads what the panel needs; the sheets\' glyphs come with the first run, the files\' writer with the first files', async ({ page }) => {
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname.slice(1)));
  const FILES_ONLY = ['fflate.js', 'pdfglyphs.js', 'sheetpdf.js'];
  const glyphsInPage = () => page.evaluate(() => document.getElementById('glyphs') !== null);
  await open(page);
  expect(asked).toContain('quorvel_core.wasm');
  expect(asked.filter((file) => FILES_ONLY.includes(file))).toEqual([]);
  expect(await glyphsInPage()).toBe(false);

  await page.getByRole('button', { name: '分数のかけ算・約分なし・分数×分数・5 問' }).click();
  await expect(sheetsView(page).locator('svg[data-sheet]')).toHaveCount(1);
  expect(await glyphsInPage()).toBe(true);
  expect(asked.filter((file) => FILES_ONLY.includes(file))).toEqual([]);

  await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).check();
  const downloading = page.waitForEvent('download');
  await page.getByRole('button', { name: '分数のかけ算・約分なし・分数×分数・5 問' }).click();
  await downloading;
  expect(asked.filter((file) => FILES_ONLY.includes(file))).toEqual(FILES_ONLY);
});

test('the page asks nothing of any other address', async ({ page }) => {
  const elsewhere = [];
  page.on('request', (request) => {
    if (!request.url().startsWith('http://127.0.0.1:')) elsewhere.push(request.url());
  });
  await open(page, '?seed=1');
  await page.getByRole('button', { name: '分数のかけ算・約分なし・分数×分数・30 問' }).click();
  await expect(sheetsView(page).locator('svg[data-sheet]')).toHaveCount(1);
  expect(elsewhere).toEqual([]);
  const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
  expect(policy).toContain("default-src 'self'");
});

test('the page can be installed from PNG icons: 192 and 512 px in the manifest, and Apple\'s touch icon', async ({ page, request }) => {
  await open(page);
  // A PNG's size is in its header: width and height as 32-bit numbers at bytes 16 and 20.
  const pngSize = async (href) => {
    const response = await request.get(new URL(href, page.url()).href);
    expect(response.headers()['content-type'], href).toBe('image/png');
    const bytes = await response.body();
    return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
  };
  const manifest = await (await request.get(await page.locator('link[rel="manifest"]').getAttribute('href'))).json();
  const pngs = manifest.icons.filter((icon) => icon.type === 'image/png');
  expect(pngs.map((icon) => icon.sizes).sort()).toEqual(['192x192', '512x512']);
  for (const icon of pngs) expect(await pngSize(icon.src)).toBe(icon.sizes);
  expect(await pngSize(await page.locator('link[rel="apple-touch-icon"]').getAttribute('href'))).toBe('180x180');
});

// The drawing on the page against the desktop's own trace of the same run, when the desktop is built.
const sheettool = path.join(nativeDir(), 'tools/sheettool');
test('?seed=S draws what sheettool --trace draws for the same seed', async ({ page }) => {
  test.skip(!fs.existsSync(sheettool), `needs ${sheettool}`);
  await open(page, '?seed=2026');
  await page.getByLabel('作成枚数').fill('2');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  await page.getByRole('button', { name: '分数のかけ算とわり算・3 つの分数・×÷混合・20 問' }).click();
  await expect(sheetsView(page).locator('svg[data-sheet]')).toHaveCount(2);
  const drawn = await sheetsView(page).locator('svg.page').evaluateAll(svgPageLines);
  const expected = penOnLines(sheettoolTrace(['--run', 'Image16Click', '--seed', '2026', '--sheets', '2',
    '--count', '20', '--answers', 'key']));
  expect(drawn.length).toBeGreaterThan(500);
  expect(drawn).toEqual(expected);
});

// The sheet's style: the glyphs of 年, 組, 番 and ／ in the header, and large print.
const HEADER_GLYPHS = ['symbol-11', 'symbol-12', 'symbol-13', 'symbol-14'];
// A one-sheet run of the button, and the glyphs of its page once it is drawn.
async function glyphsOf(page, button) {
  await page.locator('#sheets').evaluate((view) => view.replaceChildren());
  await button.click();
  await expect(sheetsView(page).locator('svg.page')).toHaveCount(1);
  return sheetsView(page).locator('svg.page').first().locator('[data-glyph]').evaluateAll((glyphs) =>
    glyphs.map((g) => `${g.dataset.glyph} ${g.getAttribute('transform')}`));
}

test('学校の形式 with 学年 and 組 and 大きな字 draw on the sheet, work from the keyboard and survive a reload', async ({ page }) => {
  await open(page, '?seed=5');
  const school = page.getByRole('checkbox', { name: '学校の形式' });
  const grade = page.getByLabel('学年');
  const classNumber = page.getByLabel('組', { exact: true });
  await expect(grade).toBeDisabled();
  await school.focus();
  await page.keyboard.press('Space');
  await expect(school).toBeChecked();
  await expect(grade).toBeEnabled();
  // Bounded as the window's fields: 学年 up to 6, 組 up to 99, full-width digits read.
  for (const [field, typed, shown] of [[grade, '9', '6'], [grade, '２', '2'], [classNumber, '300', '99'], [classNumber, '３', '3']]) {
    await field.fill(typed);
    await field.press('Tab');
    await expect(field).toHaveValue(shown);
  }

  const five = page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・5 問' });
  const withHeader = await glyphsOf(page, five);
  for (const glyph of HEADER_GLYPHS) expect(withHeader.some((g) => g.startsWith(`${glyph} `)), glyph).toBe(true);
  expect(withHeader.filter((g) => g.startsWith('digit-2 ') || g.startsWith('digit-3 ')).length).toBeGreaterThan(0);

  // Large print changes a 5-problem sheet and leaves a 20-problem one as it was.
  const large = page.getByRole('checkbox', { name: '大きな字' });
  await large.check();
  expect(await glyphsOf(page, five)).not.toEqual(withHeader);
  const twenty = page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・20 問' });
  const largeTwenty = await glyphsOf(page, twenty);
  await large.uncheck();
  expect(await glyphsOf(page, twenty)).toEqual(largeTwenty);

  await large.check();
  await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).check();
  await page.reload();
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  await expect(school).toBeChecked();
  await expect(grade).toHaveValue('2');
  await expect(classNumber).toHaveValue('3');
  await expect(large).toBeChecked();
  await expect(page.getByRole('checkbox', { name: '1 枚ずつのファイル' })).toBeChecked();
  await school.uncheck();
  await expect(grade).toBeDisabled();
  await page.reload();
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
  await expect(school).not.toBeChecked();
  await expect(grade).toBeDisabled();
});

test('1 枚ずつのファイル downloads one ZIP: a one-page PDF per sheet and the key, with no font', async ({ page }) => {
  const { unzipSync, strFromU8 } = require('fflate');
  await open(page, '?seed=9');
  await page.getByLabel('作成枚数').fill('3');
  await page.getByRole('checkbox', { name: '答えつき' }).check();
  await page.getByRole('checkbox', { name: '答えは別紙' }).check();
  await page.getByRole('checkbox', { name: '1 枚ずつのファイル' }).check();
  const downloading = page.waitForEvent('download');
  await page.getByRole('button', { name: '分数のわり算・約分あり・分数÷分数・10 問' }).click();
  const download = await downloading;
  expect(await prints(page)).toBe(0);
  const zipName = download.suggestedFilename();
  expect(zipName).toMatch(/^Quorvel-\d{8}-\d{6}\.zip$/);
  const name = zipName.slice(0, -'.zip'.length);
  const files = unzipSync(fs.readFileSync(await download.path()));
  expect(Object.keys(files)).toEqual([`${name}-01.pdf`, `${name}-02.pdf`, `${name}-03.pdf`, `${name}-こたえ.pdf`]);
  const keyPages = await sheetsView(page).locator('svg[data-key-page]').count();
  const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'quorvel-files-'));
  for (const [file, bytes] of Object.entries(files)) {
    const text = strFromU8(bytes, true);
    expect(text.startsWith('%PDF-'), file).toBe(true);
    expect(text.match(/\/Type \/Page\b/g), file).toHaveLength(file.endsWith('こたえ.pdf') ? keyPages : 1);
    expect(text, file).not.toMatch(/\/Font\b/);
    fs.writeFileSync(path.join(dir, 'sheet.pdf'), bytes);
    // The file is whole, as a PDF reader checks it.
    execFileSync('qpdf', ['--check', path.join(dir, 'sheet.pdf')]);
  }
  fs.rmSync(dir, { recursive: true });
  await expect(page.getByRole('status')).toHaveText(`4 個の PDF ファイルを ${zipName} にまとめてダウンロードしました。`);
});

test('作成枚数 that is not a number is refused before any run, in the window\'s words', async ({ page }) => {
  await open(page);
  const said = [];
  page.on('dialog', (dialog) => {
    said.push(dialog.message());
    dialog.dismiss();
  });
  const button = page.getByRole('button', { name: '分数のわり算・約分なし・分数÷分数・5 問' });
  const box = await button.boundingBox();
  for (const typed of ['abc', '３枚', '']) {
    await page.getByLabel('作成枚数').fill(typed);
    // Pressing the button takes the focus from the field, which then shows 1; the click still reads what
    // was typed, however long it is held.
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await expect(page.getByLabel('作成枚数')).toHaveValue('1');
    await page.mouse.up();
    await expect.poll(() => said.length, typed).toBe(1);
    expect(said.pop()).toBe('作成枚数を 1 以上にしてください。');
    await expect(page.getByRole('status')).toHaveText('作成枚数を 1 以上にしてください。');
    await expect(sheetsView(page).locator('svg.page')).toHaveCount(0);
  }
  expect(await prints(page)).toBe(0);
});

// The drawn pages of a one-sheet run, as lines.
async function drawnRun(page, query) {
  await open(page, query);
  await page.getByLabel('作成枚数').fill('1');
  await page.getByRole('button', { name: '分数のかけ算・約分なし・分数×分数・5 問' }).click();
  await expect(sheetsView(page).locator('svg.page')).toHaveCount(1);
  return sheetsView(page).locator('svg.page').evaluateAll(svgPageLines);
}

test('developer options out of range are ignored: every run prints, and a seed beyond 64 bits is no seed', async ({ page }) => {
  for (const parts of ['-1', '0', '1.5', 'x', '99999999']) {
    await open(page, `?seed=1&pages-per-print=${parts}`);
    await page.getByLabel('作成枚数').fill('3');
    await page.getByRole('button', { name: '分数のかけ算・約分なし・分数×分数・5 問' }).click();
    await expect.poll(() => prints(page), `pages-per-print=${parts}`).toBe(1);
    await expect(sheetsView(page).locator('svg.page')).toHaveCount(3);
  }
  // 2^64 - 1 is a seed, drawn alike each time; 2^64 is not, and is not read as 0 either.
  const largest = await drawnRun(page, '?seed=18446744073709551615');
  expect(await drawnRun(page, '?seed=18446744073709551615')).toEqual(largest);
  expect(await drawnRun(page, '?seed=18446744073709551616')).not.toEqual(await drawnRun(page, '?seed=0'));
});
