// SPDX-License-Identifier: GPL-3.0-or-later
// The web module against the desktop's own tools: for every type and a few seeds, the same rows as
// gentool and the same pages as sheettool --trace. This is what makes the two editions one program.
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

const TABLES = ['digit', 'symbol', 'number'];

// A run's pages in sheettool's trace form (as sheettoolTrace gives it).
function traceOf(result) {
  const lines = [];
  result.pages.forEach((page, i) => {
    lines.push(page.keyPage ? `page ${i + 1} key` : `page ${i + 1} sheet ${page.sheet}`);
    const ops = page.ops;
    for (let j = 0; j < ops.length; ) {
      switch (ops[j]) {
        case 0:
          lines.push(`glyph ${TABLES[ops[j + 1]]} ${ops.slice(j + 2, j + 7).join(' ')}`);
          j += 7;
          break;
        case 1:
          lines.push(`pen ${ops[j + 1]}`);
          j += 2;
          break;
        case 2:
          lines.push(`line ${ops.slice(j + 1, j + 5).join(' ')}`);
          j += 5;
          break;
        default:
          throw new Error(`unknown operation ${ops[j]} at ${j}`);
      }
    }
  });
  return lines;
}

function rowsText(slots) {
  const lines = [`# ValidCount=${slots.length / 16}`];
  for (let i = 0; i < slots.length; i += 16) lines.push(slots.slice(i, i + 16).join(','));
  return lines.join('\n') + '\n';
}

let core;
test.before(async () => {
  // The module is handed its bytes: node's own fetch cannot read a local file.
  core = await require(corePath)({ wasmBinary: fs.readFileSync(corePath.replace(/\.js$/, '.wasm')) });
});

// Seeds and settings vary together so that each type meets every count, every answer placement and more
// than one paper, without running every combination.
const SEEDS = [1, 7, 2026];
const COUNTS = [5, 10, 20, 30];
const ANSWERS = ['off', 'strip', 'key'];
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
      const rows = core.generate({ handler: type, seed });
      assert.equal(rowsText(rows), tool('gentool', [type, '--seed', String(seed)]), `rows, seed ${seed}`);

      const count = COUNTS[(seed + i) % COUNTS.length];
      const answers = ANSWERS[i % ANSWERS.length];
      const page = PAGES[i % PAGES.length];
      const sheets = 2 + i;
      const result = core.run({ handler: type, seed, sheetCount: sheets, countPerSheet: count, answers, page });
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
    const result = core.run({ handler, seed, sheetCount: 3, countPerSheet: count, answers, page, ...style });
    assert.equal(result.error, '');
    const flags = [
      ...(style.schoolForm ? ['--school-form'] : []),
      ...(style.grade ? ['--grade', String(style.grade)] : []),
      ...(style.classNumber ? ['--class', String(style.classNumber)] : []),
      ...(style.largePrint ? ['--large-print'] : []),
    ];
    const expected = sheettoolTrace(['--run', handler, '--seed', String(seed), '--sheets', '3', '--count',
      String(count), '--answers', answers, '--size', `${page.width}x${page.height}`, ...flags]);
    const plain = traceOf(core.run({ handler, seed, sheetCount: 3, countPerSheet: count, answers, page }));
    assert.notDeepEqual(plain, expected, `${handler}: the style changes the drawing`);
    assert.deepEqual(traceOf(result), expected, `${handler}, ${JSON.stringify(style)}`);
  });
});

test("学年 and 組 are brought into the fields' bounds and print only with the school form", () => {
  const run = (style) => traceOf(core.run({ handler: 'Image3Click', seed: 5, countPerSheet: 10, ...style }));
  assert.deepEqual(run({ schoolForm: true, grade: 60, classNumber: 500 }), run({ schoolForm: true, grade: 6, classNumber: 99 }));
  assert.deepEqual(run({ schoolForm: true, grade: -3 }), run({ schoolForm: true }));
  assert.deepEqual(run({ grade: 6, classNumber: 2 }), run({}));
  assert.equal(core.clampedField('grade', 7), 6);
  assert.equal(core.clampedField('classNumber', 100), 99);
  assert.equal(core.typedField('classNumber', 'x'), 0);
});

test('a seed given as a decimal string keeps all of its 64 bits', () => {
  const seed = '18446744073709551557';
  const rows = core.generate({ handler: 'Image3Click', seed });
  assert.equal(rowsText(rows), tool('gentool', ['Image3Click', '--seed', seed]));
});

test('a run the core cannot make says why and draws nothing', () => {
  for (const options of [{ handler: 'Image99Click' }, { handler: 'Image3Click', countPerSheet: 7 }]) {
    const result = core.run(options);
    assert.notEqual(result.error, '');
    assert.equal(result.pages.length, 0);
  }
});
