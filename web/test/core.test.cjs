// SPDX-License-Identifier: GPL-3.0-or-later
// The web module against the desktop's own tools: for every type and a few seeds, the same rows as
// gentool and the same pages as sheettool --trace. This is what makes the two editions one program. The
// rows come from the test module beside the page's (quorvel_test_core.js), which gives them alone.
//
//   QUORVEL_NATIVE=build/default QUORVEL_CORE=build/wasm/web/quorvel_core.js node --test web/test/

'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { nativeTool: tool, sheettoolTrace } = require('../testkit/trace.cjs');

const root = path.resolve(__dirname, '..', '..');
const corePath = path.resolve(root, process.env.QUORVEL_CORE || 'build/wasm/web/quorvel_core.js');
const testCorePath = path.join(path.dirname(corePath), 'quorvel_test_core.js');
const { reader } = require('../site/opstream.js');

// A run made as the page makes it, with all its pages, drawn as the page asks for them: a few at a time,
// in stretches that end anywhere, among the sheets or the key.
function runOf(options) {
  const summary = core.run(options);
  const count = summary.sheets + summary.keyPages;
  const pages = [];
  for (let first = 1; first <= count; first += 3) pages.push(...core.runPages(first, first + 2));
  assert.equal(pages.length, count);
  assert.equal(summary.marks.length, count);
  return { ...summary, pages };
}

// A run's pages in sheettool's trace form (as sheettoolTrace gives it), read as the page reads them.
function traceOf(result) {
  const ops = reader(core.drawingOps());
  const lines = [];
  result.pages.forEach((page, i) => {
    lines.push(page.keyPage ? `page ${i + 1} key` : `page ${i + 1} sheet ${page.sheet}`);
    ops.each(page.ops, {
      glyph: (table, index, ...rect) => lines.push(`glyph ${ops.tableName(table)} ${index} ${rect.join(' ')}`),
      pen: (width) => lines.push(`pen ${width}`),
      line: (...ends) => lines.push(`line ${ends.join(' ')}`),
    });
  });
  return lines;
}

function rowsText(slots) {
  const lines = [`# ValidCount=${slots.length / 16}`];
  for (let i = 0; i < slots.length; i += 16) lines.push(slots.slice(i, i + 16).join(','));
  return lines.join('\n') + '\n';
}

// The module is handed its bytes: node's own fetch cannot read a local file.
const load = (file) => require(file)({ wasmBinary: fs.readFileSync(file.replace(/\.js$/, '.wasm')) });

let core;
let testCore;
test.before(async () => {
  [core, testCore] = await Promise.all([load(corePath), load(testCorePath)]);
});

// Seeds and settings vary together so that each type meets every count, every answer placement and more
// than one paper, without running every combination.
const SEEDS = [1, 7, 2026];
const COUNTS = [5, 10, 20, 30];
const ANSWERS = ['off', 'strip', 'key'];
// sheettool's --answers as the page's two boxes, 「答えつき」 and 「答えは別紙」.
const BOXES = { off: {}, strip: { withAnswers: true }, key: { withAnswers: true, answersOnKey: true } };
const PAGES = [
  { width: 4961, height: 7016 }, // A4 upright
  { width: 6071, height: 4299 }, // B5 across
];

test('the type table names the twenty types of the desktop, in its order', () => {
  const handlers = tool('gentool', ['--help'])
    .split('\n')
    .map((line) => line.trim().split(/\s+/)[0])
    .filter((word) => /^Image\d+Click$/.test(word));
  assert.deepEqual(core.typeTable().map((t) => t.handler).sort(), handlers.sort());
  assert.equal(handlers.length, 20);
});

for (const type of ['Image9Click', 'Image2Click', 'Image3Click', 'Image4Click', 'Image17Click', 'Image22Click',
  'Image23Click', 'Image24Click', 'Image11Click', 'Image19Click', 'Image5Click', 'Image6Click', 'Image7Click',
  'Image20Click', 'Image25Click', 'Image26Click', 'Image27Click', 'Image12Click', 'Image15Click', 'Image16Click']) {
  test(`${type}: rows and pages as the desktop's`, () => {
    SEEDS.forEach((seed, i) => {
      const rows = testCore.generate({ handler: type, seed });
      assert.equal(rowsText(rows), tool('gentool', [type, '--seed', String(seed)]), `rows, seed ${seed}`);

      const count = COUNTS[(seed + i) % COUNTS.length];
      const answers = ANSWERS[i % ANSWERS.length];
      const page = PAGES[i % PAGES.length];
      const sheets = 2 + i;
      const result = runOf({ handler: type, seed, sheetCount: sheets, countPerSheet: count, ...BOXES[answers], page });
      assert.equal(result.error, '');
      const expected = sheettoolTrace(['--run', type, '--seed', String(seed), '--sheets', String(sheets),
        '--count', String(count), '--answers', answers, '--size', `${page.width}x${page.height}`]);
      const got = traceOf(result);
      assert.ok(got.length > 100, 'a run draws pages');
      assert.deepEqual(got, expected, `pages, seed ${seed}, ${count} a sheet, answers ${answers}`);
    });
  });
}

// The sheet's style: the header in the school's form (filled in, blank, on a keyed run) and large print,
// alone and together, on both papers.
const STYLED = [
  { handler: 'Image9Click', count: 5, answers: 'off', style: { schoolForm: true, grade: 6, classNumber: 2 } },
  { handler: 'Image20Click', count: 30, answers: 'key', style: { schoolForm: true } },
  { handler: 'Image16Click', count: 10, answers: 'strip', style: { largePrint: true } },
  { handler: 'Image12Click', count: 5, answers: 'key', style: { schoolForm: true, grade: 1, classNumber: 99, largePrint: true } },
];
test('the school header and large print draw as the desktop draws them', () => {
  STYLED.forEach(({ handler, count, answers, style }, i) => {
    const page = PAGES[i % PAGES.length];
    const seed = 11 + i;
    const result = runOf({ handler, seed, sheetCount: 3, countPerSheet: count, ...BOXES[answers], page, ...style });
    assert.equal(result.error, '');
    const flags = [
      ...(style.schoolForm ? ['--school-form'] : []),
      ...(style.grade ? ['--grade', String(style.grade)] : []),
      ...(style.classNumber ? ['--class', String(style.classNumber)] : []),
      ...(style.largePrint ? ['--large-print'] : []),
    ];
    const expected = sheettoolTrace(['--run', handler, '--seed', String(seed), '--sheets', '3', '--count',
      String(count), '--answers', answers, '--size', `${page.width}x${page.height}`, ...flags]);
    const plain = traceOf(runOf({ handler, seed, sheetCount: 3, countPerSheet: count, ...BOXES[answers], page }));
    assert.notDeepEqual(plain, expected, `${handler}: the style changes the drawing`);
    assert.deepEqual(traceOf(result), expected, `${handler}, ${JSON.stringify(style)}`);
  });
});

test("学年 and 組 are brought into the fields' bounds and print only with the school form", () => {
  const run = (style) => traceOf(runOf({ handler: 'Image3Click', seed: 5, countPerSheet: 10, ...style }));
  assert.deepEqual(run({ schoolForm: true, grade: 60, classNumber: 500 }), run({ schoolForm: true, grade: 6, classNumber: 99 }));
  assert.deepEqual(run({ schoolForm: true, grade: -3 }), run({ schoolForm: true }));
  assert.deepEqual(run({ grade: 6, classNumber: 2 }), run({}));
  assert.equal(core.clampedField('grade', 7), 6);
  assert.equal(core.clampedField('classNumber', 100), 99);
  assert.equal(core.typedField('classNumber', 'x'), 0);
});

test('a seed given as a decimal string keeps all of its 64 bits', () => {
  const seed = '18446744073709551557';
  const rows = testCore.generate({ handler: 'Image3Click', seed });
  assert.equal(rowsText(rows), tool('gentool', ['Image3Click', '--seed', seed]));
});

test('「答えは別紙」 without 「答えつき」 prints no answers, as in the window', () => {
  const run = (boxes) => traceOf(runOf({ handler: 'Image5Click', seed: 8, sheetCount: 2, countPerSheet: 20, ...boxes }));
  assert.deepEqual(run({ answersOnKey: true }), run({}));
  assert.notDeepEqual(run(BOXES.key), run(BOXES.strip));
});

test('a run the core cannot make says why in Japanese, with the detail apart, and draws nothing', () => {
  const cases = [
    [{ handler: 'Image99Click' }, 'その種類の問題はありません。', /Image99Click/],
    [{ handler: 'Image3Click', countPerSheet: 7 }, '1 枚の問題数は 5、10、20、30 のどれかです。', /7/],
    [{ handler: 'Image3Click', page: { width: 0, height: 7016 } }, '用紙の大きさがわかりません。', /0x7016/],
  ];
  for (const [options, words, detail] of cases) {
    const result = runOf(options);
    assert.equal(result.error, words);
    assert.match(result.detail, detail);
    assert.equal(result.pages.length, 0);
  }
});

test("a run's files are named as sheettool names them in a folder, after the time they were made", () => {
  const made = { year: 2026, month: 12, day: 15, hour: 9, minute: 30, second: 0 };
  const names = core.runFiles(made, [1, 2, 3], true);
  const stem = 'Quorvel-20261215-093000';
  assert.equal(names.zip, `${stem}.zip`);
  const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'quorvel-names-'));
  try {
    tool('sheettool', ['--run', 'Image3Click', '--seed', '1', '--sheets', '3', '--count', '5', '--answers', 'key',
      '--files', dir, '--name', stem]);
    assert.deepEqual([...names.sheets, names.key].sort(), fs.readdirSync(dir).sort());
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  assert.equal(core.runFiles(made, [1, 2], false).key, '');
});
