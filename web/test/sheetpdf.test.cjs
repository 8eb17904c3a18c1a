// SPDX-License-Identifier: GPL-3.0-or-later
// The PDFs the page writes for 「1 枚ずつのファイル」 against the desktop's PDF of the same run: rendered
// side by side, every page the same sheet of paper with the same marks (up to the edges of strokes, which
// two renderers smooth differently), no font, and whole as qpdf reads it.
//
//   QUORVEL_NATIVE=build/default QUORVEL_CORE=build/wasm/web/quorvel_core.js node --test web/test/

'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');
const { execFileSync } = require('node:child_process');
const { glyphPdf } = require('../glyphpdf.cjs');
const { reader } = require('../site/opstream.js');

const root = path.resolve(__dirname, '..', '..');
const native = path.resolve(root, process.env.QUORVEL_NATIVE || 'build/default');
const corePath = path.resolve(root, process.env.QUORVEL_CORE || 'build/wasm/web/quorvel_core.js');

let core;
let pagesPdf;
let ops;
let dir;
test.before(async () => {
  core = await require(corePath)({ wasmBinary: fs.readFileSync(corePath.replace(/\.js$/, '.wasm')) });
  // The page's script as the browser runs it, with the glyphs the site's build gives it.
  const glyphs = {};
  for (const g of core.glyphFiles())
    glyphs[g.id] = glyphPdf(fs.readFileSync(path.join(root, 'glyphs', `${g.file}.svg`), 'utf8'), g.file);
  const page = { fflate: require('fflate'), TextEncoder, QUORVEL_PDF_GLYPHS: glyphs };
  page.self = page;
  vm.runInNewContext(fs.readFileSync(path.join(root, 'web', 'site', 'sheetpdf.js'), 'utf8'), page);
  pagesPdf = page.QuorvelSheetPdf.pagesPdf;
  ops = reader(core.drawingOps());
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-sheetpdf-'));
});
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

// A run made as the page makes it, with all its pages.
function runOf(options) {
  const summary = core.run(options);
  return { ...summary, pages: core.runPages(1, summary.sheets + summary.keyPages) };
}

// Each page of the PDF as grey pixels at a low resolution.
function render(file) {
  const prefix = path.join(dir, path.basename(file, '.pdf'));
  execFileSync('pdftoppm', ['-r', '40', '-gray', file, prefix]);
  return fs.readdirSync(dir)
    .filter((f) => f.startsWith(path.basename(prefix) + '-') && f.endsWith('.pgm'))
    .sort()
    .map((f) => {
      const bytes = fs.readFileSync(path.join(dir, f));
      fs.rmSync(path.join(dir, f));
      const header = bytes.toString('latin1', 0, 40).split(/\s+/); // P5 W H 255
      const start = bytes.length - Number(header[1]) * Number(header[2]);
      return { width: Number(header[1]), height: Number(header[2]), pixels: bytes.subarray(start) };
    });
}

// sheettool renders onto upright A4, so the runs compared are made for it.
const RUNS = [
  { handler: 'Image16Click', count: 10, answers: 'key', flags: ['--school-form', '--grade', '6', '--class', '2', '--large-print'] },
  { handler: 'Image9Click', count: 30, answers: 'strip', flags: [] },
];
// sheettool's --answers as the page's two boxes.
const BOXES = { strip: { withAnswers: true }, key: { withAnswers: true, answersOnKey: true } };

for (const run of RUNS) {
  test(`${run.handler}, ${run.count} a sheet ${run.flags.join(' ')}: the page's PDF draws the desktop's`, () => {
    const paper = core.papers().find((p) => p.id === 'a4');
    const size = core.pageSize('a4', false);
    const style = {
      schoolForm: run.flags.includes('--school-form'),
      grade: run.flags.includes('--grade') ? 6 : 0,
      classNumber: run.flags.includes('--class') ? 2 : 0,
      largePrint: run.flags.includes('--large-print'),
    };
    const result = runOf({ handler: run.handler, seed: 4, sheetCount: 2, countPerSheet: run.count,
      ...BOXES[run.answers], page: size, ...style });
    assert.equal(result.error, '');
    const web = path.join(dir, 'web.pdf');
    const bytes = pagesPdf(result.pages, { width: result.width, height: result.height, paper, across: false }, ops);
    fs.writeFileSync(web, bytes);
    execFileSync('qpdf', ['--check', web]);
    assert.doesNotMatch(Buffer.from(bytes).toString('latin1'), /\/Font\b/);

    const desktop = path.join(dir, 'desktop.pdf');
    execFileSync(path.join(native, 'tools', 'sheettool'), ['--run', run.handler, '--seed', '4', '--sheets', '2',
      '--count', String(run.count), '--answers', run.answers, '--size', `${size.width}x${size.height}`, ...run.flags,
      '--render', desktop], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });

    const ours = render(web);
    const theirs = render(desktop);
    assert.equal(ours.length, result.pages.length);
    assert.equal(ours.length, theirs.length);
    ours.forEach((page, i) => {
      assert.deepEqual([page.width, page.height], [theirs[i].width, theirs[i].height], `page ${i + 1}: paper`);
      let dark = 0;
      let apart = 0;
      for (let k = 0; k < page.pixels.length; ++k) {
        if (theirs[i].pixels[k] < 128) ++dark;
        if (Math.abs(page.pixels[k] - theirs[i].pixels[k]) > 128) ++apart;
      }
      assert.ok(dark > 100, `page ${i + 1} has marks`);
      assert.ok(apart < dark * 0.05, `page ${i + 1}: ${apart} of ${dark} dark pixels differ`);
    });
  });
}

test('a page across is the paper turned, in points', () => {
  const paper = core.papers().find((p) => p.id === 'b5');
  const size = core.pageSize('b5', true);
  const result = runOf({ handler: 'Image3Click', seed: 1, countPerSheet: 20, page: size });
  const bytes = pagesPdf(result.pages, { width: result.width, height: result.height, paper, across: true }, ops);
  // B5 is 182 x 257 mm.
  assert.match(Buffer.from(bytes).toString('latin1'), /\/MediaBox \[0 0 728\.5039 515\.9055\]/);
});
