// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the core off the page's thread, so a long run never freezes the page. Answers each request
// { id, method, args } with { id, value } or { id, error }, and a long one with { id, progress } on the
// way; pages travel without a copy. The page stops a run by ending this worker and starting another.
'use strict';
importScripts('quorvel_core.js', 'opstream.js');

// What only 「1 枚ずつのファイル」 needs, fetched by the first run that makes files: a start does without.
function filesWriter() {
  if (!self.QuorvelSheetPdf) importScripts('fflate.js', 'pdfglyphs.js', 'sheetpdf.js');
  return self.QuorvelSheetPdf;
}
importScripts('historycalls.js'); // 「履歴」's calls, which use heldRun, filesWriter, zipWriter and reader below

const ready = QuorvelCore();
const CALLS = new Set(['typeTable', 'panelLabels', 'papers', 'pageSize', 'drawingOps', 'fieldDefaults', 'typedField',
  'clampedField', 'sheetCountCheck', 'runFiles', 'words', 'runQuestion', 'madeWords', 'printingWords', 'stoppedWords',
  'filesProgressWords', 'zipWords']);

// The run the module holds, by its options, to draw its pages as the page asks for them: made again from
// its options when the page asks for another, or for one that a stopped worker held.
let held = null;
function heldRun(core, options) {
  const key = JSON.stringify(options);
  if (!held || held.key !== key) {
    held = null;
    held = { key, summary: core.run(options) };
  }
  return held.summary;
}

let opReader;
const reader = (core) => opReader || (opReader = QuorvelOps.reader(core.drawingOps()));

// The PDFs are compressed already: stored, each file is written as soon as it is made, and the ZIP grows
// as Blobs, which the browser keeps out of the page's memory.
function zipWriter() {
  const blobs = [];
  let chunks = [];
  let bytes = 0;
  const zip = new fflate.Zip((error, data, final) => {
    if (error) throw error;
    chunks.push(data);
    bytes += data.length;
    if (bytes >= 4 << 20 || final) {
      blobs.push(new Blob(chunks));
      chunks = [];
      bytes = 0;
    }
  });
  return {
    add(name, data) {
      const file = new fflate.ZipPassThrough(name);
      zip.add(file);
      file.push(data, true);
    },
    end() {
      zip.end();
      return new Blob(blobs, { type: 'application/zip' });
    },
  };
}

// Pages first..last of the run held, drawn a few at a time as they are read.
function* pagesOf(core, first, last) {
  for (let from = first; from <= last; from += 20) yield* core.runPages(from, Math.min(from + 19, last));
}

const RUN_CALLS = new Map(Object.entries({
  run(core, [options]) {
    held = null; // a click makes its run anew
    return { value: heldRun(core, options) };
  },
  runPages(core, [options, first, last]) {
    heldRun(core, options);
    const pages = core.runPages(first, last);
    return { value: pages, transfer: pages.map((page) => page.ops.buffer) };
  },
  // 「1 枚ずつのファイル」: each sheet a PDF of its own and the key's pages one more, in one ZIP, named by
  // the core as the desktop names a run's files in a folder.
  runZip(core, [options, made, paper, across], progress) {
    const sheetPdf = filesWriter();
    const { width, height, sheets, keyPages } = heldRun(core, options);
    const names = core.runFiles(made, Array.from({ length: sheets }, (_, i) => i + 1), keyPages > 0);
    const layout = { width, height, paper, across };
    const zip = zipWriter();
    for (let sheet = 1; sheet <= sheets; ++sheet) {
      zip.add(names.sheets[sheet - 1], sheetPdf.pagesPdf(core.runPages(sheet, sheet), layout, reader(core)));
      if (sheet % 50 === 0 || sheet === sheets) progress({ done: sheet, total: sheets, words: core.filesProgressWords(sheet, sheets) });
    }
    if (keyPages > 0)
      zip.add(names.key, sheetPdf.pagesPdf(pagesOf(core, sheets + 1, sheets + keyPages), layout, reader(core)));
    return { value: { zip: names.zip, files: sheets + (keyPages > 0 ? 1 : 0), blob: zip.end() } };
  },
}));

self.onmessage = async (event) => {
  const { id, method, args } = event.data;
  try {
    const core = await ready;
    if (CALLS.has(method)) {
      self.postMessage({ id, value: core[method](...args) });
    } else if (RUN_CALLS.has(method) || QUORVEL_HISTORY_CALLS.has(method)) {
      const calls = RUN_CALLS.has(method) ? RUN_CALLS : QUORVEL_HISTORY_CALLS;
      const { value, transfer } = calls.get(method)(core, args, (progress) => self.postMessage({ id, progress }));
      self.postMessage({ id, value }, transfer || []);
    } else {
      throw new Error(`no such call: ${method}`);
    }
  } catch (error) {
    self.postMessage({ id, error: String(error) });
  }
};
