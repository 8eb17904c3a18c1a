// SPDX-License-Identifier: GPL-3.0-or-later
// 「履歴」's calls in the worker (worker.js loads this file): kept runs as run files' bytes, written into
// the browser's store (runstore.js), and the pages of a kept run drawn again by the core. A kept run is
// opened from its bytes by each call that draws it, so that a worker started anew after 中止 draws it too.
'use strict';

// The store, opened when the page opens its own (prepareKeeping), or else by the first run kept.
let store = null;
function storeOf() {
  if (!store) store = QuorvelRunStore.open().catch((error) => {
    store = null;
    throw error;
  });
  return store;
}

// A run file as the core made it (entry, or null), kept in the browser's store when the page keeps runs
// (keeping), with the oldest the limits no longer hold dropped in the same write. The page gets the run's
// row and what was dropped; or, when the store cannot keep it, its bytes too, to hold for this visit, and
// why. For web/bench, from at, when the work began: work, the time this thread spent on it (the file, the
// write asked for, the runs weighed), and took, until the browser had written it.
async function stored(core, entry, keeping, at) {
  if (!entry) return { value: null };
  const summary = QuorvelRunStore.summaryOf(entry);
  const made = performance.now() - at;
  let problem = '';
  if (keeping) {
    try {
      const db = await storeOf();
      const asking = performance.now();
      const writing = QuorvelRunStore.keep(db, entry, (sizes, settled) => core.runsToDrop(sizes, settled));
      const asked = performance.now() - asking;
      const { dropped, weighed } = await writing;
      return { value: { summary, dropped, work: made + asked + weighed, took: performance.now() - at } };
    } catch (error) {
      problem = String(error);
    }
  }
  return { value: { summary, bytes: entry.bytes, problem }, transfer: [entry.bytes.buffer] };
}

// By method: (core, args, progress) => { value, transfer }, or a promise of it. A call that awaits is done
// with the run the core holds before it first awaits (after, it only weighs runs, which holds nothing):
// the calls that come meanwhile find the core as it was.
self.QUORVEL_HISTORY_CALLS = new Map(Object.entries({
  // Before the first click, while the page waits for the teacher: the store opened, and a run of one
  // sheet made, written as a file and weighed, and not kept. The browser compiles the module's code as it
  // is first called, a few milliseconds for the code that keeps a run: paid now, not as the first run is
  // kept; the first click's run finds its own code compiled too.
  async prepareKeeping(core) {
    const options = { handler: 'Image7Click', seed: '1', sheetCount: 1, countPerSheet: 5, withAnswers: true, answersOnKey: true };
    const time = { ms: 0, year: 2000, month: 1, day: 1, hour: 0, minute: 0, second: 0 };
    held = null;
    core.run(options);
    core.keepRun(options, time, '', [1], []);
    QuorvelRunStore.oldest([{ id: '0', startedAt: 0, size: 1, settled: true }], (sizes, settled) => core.runsToDrop(sizes, settled));
    await storeOf();
    return { value: true };
  },
  historyWords: (core) => ({ value: core.historyWords() }),
  runsToDrop: (core, [sizes, settled]) => ({ value: core.runsToDrop(sizes, settled) }),
  openedWords: (core, [name]) => ({ value: core.openedWords(name) }),
  // The click's run the worker holds, kept as its run file: options find the run (heldRun).
  keepRun(core, [options, started, paperName, printed, saved, keeping]) {
    heldRun(core, options);
    const at = performance.now();
    return stored(core, core.keepRun(options, started, paperName, printed, saved), keeping, at);
  },
  // What a run file holds, or why it is refused: its start, sheets, page and the options of a run like it.
  openRun(core, [bytes, name]) {
    return { value: core.openRun(bytes, name) };
  },
  // A run file opened by the teacher, kept with the others (its row in the teacher's local time).
  runEntry(core, [bytes, name, started, keeping]) {
    const at = performance.now();
    const opened = core.openRun(bytes, name);
    return stored(core, opened.error ? null : core.openedEntry(started), keeping, at);
  },
  // The pages of sheets (a list as the teacher typed it) of a kept run: what: 'sheets', 'answers', 'sheet'.
  runPagesOf(core, [bytes, name, list, what]) {
    const opened = core.openRun(bytes, name);
    if (opened.error) return { value: { error: opened.error, sheets: [], pages: [] } };
    const drawn = core.openedPages(list, what);
    return { value: { ...drawn, width: opened.width, height: opened.height }, transfer: drawn.pages.map((p) => p.ops.buffer) };
  },
  // The kept run with sheets marked printed or saved, kept again in its place.
  markRun(core, [bytes, name, sheets, state, started, keeping]) {
    const at = performance.now();
    const opened = core.openRun(bytes, name);
    return stored(core, opened.error ? null : core.markOpened(sheets, state, started), keeping, at);
  },
  // 「1 枚ずつのファイル」 of a kept run's sheets (by number): a PDF each and, for a keyed run, the key of
  // those sheets, in one ZIP named as a click's files are.
  runZipOf(core, [bytes, name, sheets, made, paper, across], progress) {
    const opened = core.openRun(bytes, name);
    const withKey = opened.like.answersOnKey;
    const names = core.runFiles(made, sheets, withKey);
    const layout = { width: opened.width, height: opened.height, paper, across };
    const sheetPdf = filesWriter();
    const zip = zipWriter();
    for (const [i, sheet] of sheets.entries()) {
      zip.add(names.sheets[i], sheetPdf.pagesPdf(core.openedPages(String(sheet), 'sheet').pages, layout, reader(core)));
      if ((i + 1) % 50 === 0 || i + 1 === sheets.length)
        progress({ done: i + 1, total: sheets.length, words: core.filesProgressWords(i + 1, sheets.length) });
    }
    if (withKey) zip.add(names.key, sheetPdf.pagesPdf(core.openedPages(sheets.join(','), 'answers').pages, layout, reader(core)));
    return { value: { zip: names.zip, files: sheets.length + (withKey ? 1 : 0), blob: zip.end() } };
  },
}));
