// SPDX-License-Identifier: GPL-3.0-or-later
// One run file for both editions: a run the desktop kept draws in the module as sheettool draws it again,
// a run the module keeps is read by sheettool as the module drew it, and a file that is no run is refused
// with the desktop's words.
//
//   QUORVEL_NATIVE=build/default QUORVEL_CORE=build/wasm/web/quorvel_core.js node --test web/test/

'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { nativeTool, sheettoolTrace } = require('../testkit/trace.cjs');
const { reader } = require('../site/opstream.js');

const root = path.resolve(__dirname, '..', '..');
const corePath = path.resolve(root, process.env.QUORVEL_CORE || 'build/wasm/web/quorvel_core.js');

let core;
test.before(async () => {
  core = await require(corePath)({ wasmBinary: fs.readFileSync(corePath.replace(/\.js$/, '.wasm')) });
});

// Pages in sheettool's trace form, without its "block K" marks.
function traceOf(pages) {
  const ops = reader(core.drawingOps());
  const lines = [];
  pages.forEach((page, i) => {
    lines.push(page.keyPage ? `page ${i + 1} key` : `page ${i + 1} sheet ${page.sheet}`);
    ops.each(page.ops, {
      glyph: (table, index, ...rect) => lines.push(`glyph ${ops.tableName(table)} ${index} ${rect.join(' ')}`),
      pen: (width) => lines.push(`pen ${width}`),
      line: (...ends) => lines.push(`line ${ends.join(' ')}`),
    });
  });
  return lines;
}

const scratch = () => fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-history-'));
const started = { ms: Date.UTC(2026, 11, 18, 0, 30), year: 2026, month: 12, day: 18, hour: 9, minute: 30, second: 0 };

// A keyed run of 3 sheets made and kept as the page keeps it once its sheets went to the print dialog.
function pageRun(options = {}) {
  const asked = { handler: 'Image7Click', seed: '5', sheetCount: 3, countPerSheet: 10, withAnswers: true, answersOnKey: true, ...options };
  const summary = core.run(asked);
  assert.equal(summary.error, '');
  const pages = core.runPages(1, summary.sheets + summary.keyPages);
  const entry = core.keepRun(asked, started, 'A4', [1, 2, 3], []);
  return { pages, entry };
}

test('a run the desktop kept draws in the page as the desktop draws it again', () => {
  for (const answers of ['strip', 'key']) {
    const dir = scratch();
    nativeTool('sheettool', ['--run', 'Image16Click', '--seed', '11', '--sheets', '4', '--count', '20', '--answers', answers,
      '--school-form', '--grade', '6', '--class', '2', '--trace', '--keep', dir]);
    const [file] = fs.readdirSync(dir);
    const opened = core.openRun(fs.readFileSync(path.join(dir, file)), file);
    assert.equal(opened.error, '');
    assert.equal(opened.sheets, 4);
    const drawn = core.openedPages('1-4', 'sheets');
    assert.equal(drawn.error, '');
    assert.deepEqual(traceOf(drawn.pages), sheettoolTrace(['--history-run', file.replace(/\.run$/, ''), '--folder', dir]), answers);
  }
});

test('a run the page kept reads in sheettool as the page drew it, in the run file the page writes', () => {
  const { pages, entry } = pageRun({ schoolForm: true, grade: 6, classNumber: 2 });
  assert.equal(entry.fileName, 'Quorvel-20261218-093000.quorvel');
  assert.deepEqual(entry.row, { started: '2026/12/18 09:30', type: entry.row.type, counts: '10 問 × 3 枚', answers: '別紙',
    style: '学校の形式（6 年 2 組）', unprinted: '' });
  assert.equal(entry.settled, true);
  const file = path.join(scratch(), entry.fileName);
  fs.writeFileSync(file, entry.bytes);
  assert.deepEqual(traceOf(pages), sheettoolTrace(['--history-run', file]));

  // Sheets neither printed nor saved are kept as such, and offered first.
  const partly = core.keepRun({ handler: 'Image7Click', seed: '5', sheetCount: 3, countPerSheet: 10, withAnswers: true,
    answersOnKey: true, schoolForm: true, grade: 6, classNumber: 2 }, started, 'A4', [1], [3]);
  assert.equal(partly.settled, false);
  assert.equal(partly.row.unprinted, '※ 2 枚目');
  assert.equal(core.openRun(partly.bytes, 'x').chosen, '2');
});

test('sheets of a kept run again: the sheets with their key, the key alone, and a list read as the desktop reads it', () => {
  const { pages, entry } = pageRun();
  core.openRun(entry.bytes, entry.fileName);
  const again = core.openedPages('2', 'sheets');
  assert.deepEqual(again.sheets, [2]);
  assert.deepEqual(Array.from(again.pages[0].ops), Array.from(pages[1].ops));
  assert.deepEqual(again.pages.map((p) => p.keyPage), [0, 1]);
  const key = core.openedPages('１、３', 'answers'); // full-width, as an input method gives them
  assert.deepEqual(key.sheets, [1, 3]);
  assert.ok(key.pages.length > 0 && key.pages.every((p) => p.keyPage > 0));
  for (const list of ['', '4', '3-1', 'x'])
    assert.equal(core.openedPages(list, 'sheets').error, '用紙の番号は 1 から 3 までで、「3, 7-9」のように入れてください。', list);
});

test('a file that is no run is refused with the desktop\'s words, and the run opened before stays', () => {
  const { entry } = pageRun();
  const bytes = Buffer.from(entry.bytes);
  const changed = (at, value) => {
    const copy = Buffer.from(bytes);
    copy[at] = value;
    return copy;
  };
  const faults = [
    ['cut short', bytes.subarray(0, bytes.length - 10), 'bad.quorvel は途中で切れていて、読めません。'],
    ['a byte flipped', changed(bytes.length >> 1, bytes[bytes.length >> 1] ^ 0x10), 'bad.quorvel は壊れていて、読めません。'],
    ['garbage', Buffer.from('%PDF-1.7 not a run'), 'bad.quorvel は Quorvel の履歴のファイルではありません。'],
    ['oversized', Buffer.concat([bytes, Buffer.alloc(4 * 1024 * 1024)]), 'bad.quorvel は Quorvel の履歴にしては大きすぎます。'],
    ['a newer version', changed(4, 2), 'bad.quorvel は新しい版の Quorvel で作られた履歴です。'],
  ];
  core.openRun(bytes, entry.fileName);
  for (const [name, content, words] of faults) assert.equal(core.openRun(content, 'bad.quorvel').error, words, name);
  assert.deepEqual(core.openedPages('2', 'sheets').sheets, [2]);
});
