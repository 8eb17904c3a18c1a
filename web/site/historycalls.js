// SPDX-License-Identifier: GPL-3.0-or-later
// 「履歴」's calls in the worker (worker.js loads this file): kept runs as run files' bytes, and the pages
// of a kept run drawn again by the core. A kept run is opened from its bytes by each call that draws it,
// so that a worker started anew after 中止 draws it as well. The page keeps the bytes (runstore.js).
'use strict';

// By method: (core, args, progress) => { value, transfer }.
self.QUORVEL_HISTORY_CALLS = new Map(Object.entries({
  // Once the page has started, while it waits for the teacher: a run of one sheet made, written as a run
  // file and weighed, and thrown away. The browser compiles the module's code as it is first called, a few
  // milliseconds for the code that keeps a run: paid now, not as the first run is kept; the first click's
  // run finds its own code compiled too.
  prepareKeeping(core) {
    const options = { handler: 'Image7Click', seed: '1', sheetCount: 1, countPerSheet: 5, withAnswers: true, answersOnKey: true };
    const time = { ms: 0, year: 2000, month: 1, day: 1, hour: 0, minute: 0, second: 0 };
    held = null;
    core.run(options);
    core.keepRun(options, time, '', [1], []);
    core.runsToDrop(new Float64Array([1]), new Uint8Array([1]));
    return { value: true };
  },
  historyWords: (core) => ({ value: core.historyWords() }),
  runsToDrop: (core, [sizes, settled]) => ({ value: core.runsToDrop(sizes, settled) }),
  openedWords: (core, [name]) => ({ value: core.openedWords(name) }),
  // The click's run the worker holds, as its run file and its row: options find the run (heldRun).
  keepRun(core, [options, started, paperName, printed, saved]) {
    heldRun(core, options);
    const entry = core.keepRun(options, started, paperName, printed, saved);
    return { value: entry, transfer: entry ? [entry.bytes.buffer] : [] };
  },
  // What a run file holds, or why it is refused: its start, sheets, page and the options of a run like it.
  openRun(core, [bytes, name]) {
    return { value: core.openRun(bytes, name) };
  },
  // A run file as the page keeps it (its row in the teacher's local time).
  runEntry(core, [bytes, name, started]) {
    const opened = core.openRun(bytes, name);
    const entry = opened.error ? null : core.openedEntry(started);
    return { value: entry, transfer: entry ? [entry.bytes.buffer] : [] };
  },
  // The pages of sheets (a list as the teacher typed it) of a kept run: what: 'sheets', 'answers', 'sheet'.
  runPagesOf(core, [bytes, name, list, what]) {
    const opened = core.openRun(bytes, name);
    if (opened.error) return { value: { error: opened.error, sheets: [], pages: [] } };
    const drawn = core.openedPages(list, what);
    return { value: { ...drawn, width: opened.width, height: opened.height }, transfer: drawn.pages.map((p) => p.ops.buffer) };
  },
  // The kept run with sheets marked printed or saved, as the page keeps it again.
  markRun(core, [bytes, name, sheets, state, started]) {
    const opened = core.openRun(bytes, name);
    const entry = opened.error ? null : core.markOpened(sheets, state, started);
    return { value: entry, transfer: entry ? [entry.bytes.buffer] : [] };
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
