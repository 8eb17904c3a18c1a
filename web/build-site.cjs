// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the site together: the page's files, the core module, the panel's pictures, and every sheet glyph
// as an SVG symbol named after its table slot ("digit-7") in one sprite, sheetglyphs.svg, from the same
// files of glyphs/ the desktop loads (the page puts it into the document when a run first draws pages);
// the core's words for a core that does not start, which the page cannot ask it for then; and the app's
// icon as PNGs for the devices that install the page from a PNG only (made by librsvg's rsvg-convert).
// Then the service worker learns the file list and a version from the contents.
//
//   node web/build-site.cjs CORE_DIR OUT_DIR [PAGE_DIR]
//   (CORE_DIR holds quorvel_core.js and .wasm; PAGE_DIR the page's own files, web/site by default: the
//   deployment test builds a second version from a changed copy)

'use strict';
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { execFileSync } = require('node:child_process');
const { glyphPdf } = require('./glyphpdf.cjs');

const root = path.resolve(__dirname, '..');
const [coreDir, outDir, pageDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!coreDir || !outDir) {
  console.error('usage: node web/build-site.cjs CORE_DIR OUT_DIR [PAGE_DIR]');
  process.exit(2);
}
const glyphsDir = path.join(root, 'glyphs');
const siteDir = pageDir || path.join(__dirname, 'site');

// A picture file's drawing without its own <svg> element, inside a symbol that stretches it into the
// rectangle it is used in, as the desktop stretches a picture.
function symbol(id, file) {
  const text = fs.readFileSync(path.join(glyphsDir, `${file}.svg`), 'utf8');
  const open = text.match(/<svg\b[^>]*>/);
  const viewBox = open && open[0].match(/viewBox="([^"]+)"/);
  if (!open || !viewBox) throw new Error(`${file}.svg has no <svg viewBox>`);
  const body = text.slice(open.index + open[0].length, text.lastIndexOf('</svg>')).trim();
  if (/<(script|text|image|foreignObject)\b|href=/.test(body)) throw new Error(`${file}.svg is not a pure drawing`);
  return `<symbol id="${id}" viewBox="${viewBox[1]}" preserveAspectRatio="none">${body}</symbol>`;
}

async function main() {
  // The module is handed its bytes: node's own fetch cannot read a local file.
  const core = await require(path.join(coreDir, 'quorvel_core.js'))({
    wasmBinary: fs.readFileSync(path.join(coreDir, 'quorvel_core.wasm')),
  });
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(path.join(outDir, 'glyphs'), { recursive: true });

  const symbols = core.glyphFiles().map((g) => symbol(g.id, g.file));
  const sprite = `<svg id="glyphs" xmlns="http://www.w3.org/2000/svg" aria-hidden="true" focusable="false">${symbols.join('')}</svg>`;
  fs.writeFileSync(path.join(outDir, 'sheetglyphs.svg'), `${sprite}\n`);
  const page = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  for (const mark of ['{{START-FAILED}}', '{{NO-WEBASSEMBLY}}'])
    if (!page.includes(mark)) throw new Error(`index.html has no ${mark} mark`);
  const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
  const words = core.words();
  fs.writeFileSync(path.join(outDir, 'index.html'), page
    .replace('{{START-FAILED}}', attribute(words.startFailed))
    .replace('{{NO-WEBASSEMBLY}}', attribute(words.noWebAssembly)));

  // The same glyphs as PDF paths, for the sheets the page writes as PDF files.
  const pdfGlyphs = {};
  for (const g of core.glyphFiles())
    pdfGlyphs[g.id] = glyphPdf(fs.readFileSync(path.join(glyphsDir, `${g.file}.svg`), 'utf8'), g.file);
  fs.writeFileSync(path.join(outDir, 'pdfglyphs.js'),
    `// Made by build-site.cjs from glyphs/.\nself.QUORVEL_PDF_GLYPHS = ${JSON.stringify(pdfGlyphs)};\n`);

  for (const file of ['page.js', 'history.js', 'runstore.js', 'opstream.js', 'sheetpdf.js', 'worker.js', 'historycalls.js',
    'style.css', 'manifest.webmanifest'])
    fs.copyFileSync(path.join(siteDir, file), path.join(outDir, file));
  // The ZIP of a run's files, from the package pinned in package-lock.json.
  const fflate = path.join(__dirname, 'node_modules', 'fflate');
  fs.copyFileSync(path.join(fflate, 'umd', 'index.js'), path.join(outDir, 'fflate.js'));
  // Its licence asks that its notice travel with it.
  fs.copyFileSync(path.join(fflate, 'LICENSE'), path.join(outDir, 'fflate.LICENSE.txt'));
  for (const file of ['quorvel_core.js', 'quorvel_core.wasm'])
    fs.copyFileSync(path.join(coreDir, file), path.join(outDir, file));
  const pictures = new Set(['app-icon']);
  for (const type of core.typeTable()) pictures.add(type.picture.file);
  for (const label of core.panelLabels()) pictures.add(label.file);
  for (const file of pictures)
    fs.copyFileSync(path.join(glyphsDir, `${file}.svg`), path.join(outDir, 'glyphs', `${file}.svg`));

  // The icons manifest.webmanifest and index.html name. Apple's is filled to its corners, which iOS rounds.
  fs.mkdirSync(path.join(outDir, 'icons'));
  const icon = path.join(glyphsDir, 'app-icon.svg');
  for (const [file, size, extra] of [['app-icon-192.png', 192, []], ['app-icon-512.png', 512, []],
    ['apple-touch-icon.png', 180, ['--background-color', '#00009F']]])
    execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), ...extra,
      '--output', path.join(outDir, 'icons', file), icon]);

  const files = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else files.push(path.relative(outDir, full).split(path.sep).join('/'));
    }
  };
  walk(outDir);
  const hash = crypto.createHash('sha256');
  for (const file of files) hash.update(file).update(fs.readFileSync(path.join(outDir, file)));
  const version = hash.digest('hex').slice(0, 16);
  const cached = ['./', ...files];
  const sw = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8')
    .replace('__VERSION__', version)
    .replace('__FILES__', JSON.stringify(cached));
  fs.writeFileSync(path.join(outDir, 'sw.js'), sw);

  let bytes = 0;
  for (const file of [...files, 'sw.js']) bytes += fs.statSync(path.join(outDir, file)).size;
  console.log(`site: ${outDir} (${files.length + 1} files, ${bytes} bytes, version ${version})`);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
