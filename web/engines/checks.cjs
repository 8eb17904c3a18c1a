// SPDX-License-Identifier: GPL-3.0-or-later
// The checks every browser engine passes, written once against the few calls each engine's driver offers
// (launchPlaywright, launchWebKit): the page starts, its 79 count buttons are named, a run prints the pages
// the desktop draws for the seed and is kept for 「再印刷」 after a reload, the settings survive a reload, a visited page starts without a server, and
// at an upright iPad's size it fits the width with every control in reach.
// The browser's print dialog would wait for a person: the test's script replaces window.print by a record
// of the pages in the document at the moment of the call.
'use strict';
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { nativeDir, sheettoolTrace, penOnLines, svgPageLines } = require('../testkit/trace.cjs');
const { layoutFaults } = require('../testkit/layout.cjs');
const { startSite, until } = require('./harness.cjs');

const COUNT_BUTTON = /・\d+ 問$/;
const PRINT_RECORDER = `(() => {
  const svgPageLines = ${svgPageLines};
  window.__prints = [];
  window.print = () => {
    window.__prints.push(svgPageLines(document.querySelectorAll('svg.page')));
  };
})();`;

const prints = (page) => page.evaluate(() => window.__prints);
const printed = (page, n) =>
  until(async () => {
    const calls = await prints(page);
    return calls.length >= n && calls;
  }, `${n} print calls`);

const started = (page) =>
  until(() => page.evaluate(() => document.documentElement.dataset.ready === 'true'), 'the page to start');

async function open(page, query = '') {
  await page.goto(query);
  await started(page);
}

async function reload(page) {
  await page.reload();
  await started(page);
}

// Types into a field and leaves it, and waits for the page to show the value it reads from the text: the
// page keeps the settings once it has.
async function enter(page, label, typed, shown) {
  const field = await page.get('textbox', label);
  await field.fill(typed);
  await field.press('Tab');
  await until(async () => (await field.value()) === shown, `${label} to show ${shown}`);
}

// Defines the checks as one suite for an engine. launch({ baseURL, initScript }) starts the browser.
function engineChecks(name, launch) {
  describe(name, { timeout: 180000 }, () => {
    let site;
    let page;
    before(async () => {
      site = await startSite();
      page = await launch({ baseURL: site.url, initScript: PRINT_RECORDER });
      console.log(`${name}: ${page.engine}`);
    });
    after(async () => {
      await page?.close();
      await site?.stop();
    });

    test('the page starts with the 79 count buttons, each named by its type and count', async () => {
      await open(page);
      assert.equal(await page.count('button', COUNT_BUTTON), 79);
      // The three-fraction type has no 30.
      assert.equal(await page.count('button', /^分数のかけ算とわり算・3 つの分数・×÷混合・\d+ 問$/), 3);
    });

    const sheettool = path.join(nativeDir(), 'tools', 'sheettool');
    test('a run of 3 sheets prints once, the pages sheettool draws for the seed', async (t) => {
      if (!fs.existsSync(sheettool)) return t.skip(`needs ${sheettool}`);
      await open(page, '?seed=34');
      await (await page.get('textbox', '作成枚数')).fill('3');
      await (await page.get('checkbox', '答えつき')).check();
      await (await page.get('checkbox', '答えは別紙')).check();
      await (await page.get('button', '分数のわり算・約分あり・帯分数÷帯分数・30 問')).click();
      const [drawn] = await printed(page, 1);
      const expected = penOnLines(sheettoolTrace(['--run', 'Image27Click', '--seed', '34', '--sheets', '3',
        '--count', '30', '--answers', 'key']));
      assert.ok(expected.includes('page 3 sheet 3') && expected.includes('page 4 key'));
      assert.deepEqual(drawn, expected);
      // One print call for the run: a second would follow the first at once.
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal((await prints(page)).length, 1);
    });

    test('the run is kept: after a reload, 「再印刷」 2 prints its sheet 2 as it first came out', async (t) => {
      if (!fs.existsSync(sheettool)) return t.skip(`needs ${sheettool}`);
      await reload(page);
      await (await page.get('textbox', '再印刷する用紙の番号')).fill('2');
      await (await page.get('button', '再印刷')).click();
      const [drawn] = await printed(page, 1);
      const first = penOnLines(sheettoolTrace(['--run', 'Image27Click', '--seed', '34', '--sheets', '3', '--count', '30',
        '--answers', 'key']));
      const sheet = (lines, header) => lines.slice(lines.indexOf(header) + 1, lines.findIndex((line, i) => i > lines.indexOf(header) && line.startsWith('page ')));
      assert.equal(drawn[0], 'page 1 sheet 2');
      assert.deepEqual(sheet(drawn, 'page 1 sheet 2'), sheet(first, 'page 2 sheet 2'));
    });

    test('the settings survive a reload', async () => {
      await open(page);
      await page.evaluate(() => localStorage.clear());
      await reload(page);
      // Each typed so that the page rewrites it: the value shown is then the one kept.
      await enter(page, '作成枚数', '04', '4');
      await enter(page, '答え最大分母', '050', '50');
      await (await page.get('checkbox', '答えつき')).check();
      await (await page.get('checkbox', '学校の形式')).check();
      await enter(page, '学年', '9', '6');
      await (await page.get('combobox', '用紙')).select('Letter');
      await reload(page);
      const kept = {
        作成枚数: await (await page.get('textbox', '作成枚数')).value(),
        答え最大分母: await (await page.get('textbox', '答え最大分母')).value(),
        答えつき: await (await page.get('checkbox', '答えつき')).checked(),
        学校の形式: await (await page.get('checkbox', '学校の形式')).checked(),
        学年: await (await page.get('textbox', '学年')).value(),
        用紙: await (await page.get('combobox', '用紙')).value(),
      };
      assert.deepEqual(kept, { 作成枚数: '4', 答え最大分母: '50', 答えつき: true, 学校の形式: true, 学年: '6', 用紙: 'letter' });
    });

    test('at an upright iPad\'s size the page fits the width, and every control is in reach', async () => {
      await page.resize(768, 1024);
      try {
        await open(page);
        assert.deepEqual(await page.evaluate(layoutFaults, {}), []);
      } finally {
        await page.resize(1366, 768);
      }
    });

    test('after one visit the page starts and prints with its server gone', async () => {
      await open(page);
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await site.stop();
      try {
        await open(page, '?seed=5');
        await (await page.get('textbox', '作成枚数')).fill('1');
        await (await page.get('button', '分数のかけ算・約分なし・帯分数×帯分数・10 問')).click();
        const [drawn] = await printed(page, 1);
        assert.equal(drawn[0], 'page 1 sheet 1');
        assert.ok(drawn.length > 100, 'the sheet is drawn');
      } finally {
        await site.start();
      }
    });
  });
}

module.exports = { engineChecks };
