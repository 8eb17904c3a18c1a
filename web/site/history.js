// SPDX-License-Identifier: GPL-3.0-or-later
// 「履歴」: the runs this browser printed or saved, kept in IndexedDB as the window keeps them, in the same
// run file format and within the same limits (the core decides both), and printed again exactly as they
// first came out; a run file of either edition opened, and a kept run written to one. The worker makes
// each run's file (historycalls.js); this keeps it in the store (runstore.js). page.js attaches it to its
// print view and its run; every word is the core's.
//
// What a browser can know of a sheet: it went to the print dialog (printed: the page learns nothing more
// of the printer), or into a ZIP the browser downloaded (saved). A run that did neither is not kept.
// Nothing about pupils is kept: a run file holds only what its sheets need.
'use strict';
self.QuorvelHistory = (() => {
  const store = QuorvelRunStore;
  let page; // what page.js gives: see attach
  let words;
  let db = null; // null when the browser keeps nothing: the runs of this visit are held in memory
  let told = false;
  const inMemory = new Map(); // id → { summary, bytes }, for runs the browser did not keep
  // The store's rows as this page last read or wrote them, so that keeping a run need not read them all
  // again to weigh them; null when they are to be read. Another page of the site that writes into the
  // store says so on the channel; a browser without one reads them again after every write.
  let rows = null;
  const others = self.BroadcastChannel ? new BroadcastChannel('quorvel-history') : null;
  if (others) others.onmessage = () => {
    rows = null;
  };
  const changed = () => {
    if (others) others.postMessage('changed');
    else rows = null;
  };

  // Once a visit, in the status line: storage that is switched off, refused (private browsing) or full
  // leaves the page printing, and 「履歴」 holds this visit's runs only.
  function cannotKeep(error) {
    if (error) console.warn('runs are not kept in this browser', error);
    db = null;
    if (!told) {
      told = true;
      page.say(words.cannotKeep);
    }
  }

  // The store opened and its rows read as the page starts. A store that does not answer (a browser's
  // storage can hang) must not keep the page from printing: past STORE_PATIENCE_MS the page starts
  // without it, as when it is refused, and whatever it answers later is let go.
  const STORE_PATIENCE_MS = 5000;
  async function openStore() {
    let late = false;
    const opening = (async () => {
      const opened = await store.open();
      const read = await store.list(opened);
      if (late) opened.close();
      return [opened, read];
    })();
    let timer;
    const patience = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error('the store did not answer')), STORE_PATIENCE_MS);
    });
    try {
      const [opened, read] = await Promise.race([opening, patience]);
      db = opened;
      rows = new Map(read.map((run) => [run.id, run]));
    } catch (error) {
      late = true;
      opening.catch(() => {});
      cannotKeep(error);
    } finally {
      clearTimeout(timer);
    }
  }

  // Once the page has started and nothing waits for it: the worker made ready to make run files.
  function pageStarted() {
    if (!page) return;
    const prepare = () => page.ask('prepareKeeping', [])
      .catch((error) => console.warn('the worker could not prepare to keep runs', error));
    if (self.requestIdleCallback) requestIdleCallback(prepare, { timeout: 2000 });
    else setTimeout(prepare, 500);
  }

  // The kept runs, newest first, without their files.
  async function list() {
    if (db && !rows) {
      try {
        rows = new Map((await store.list(db)).map((run) => [run.id, run]));
      } catch (error) {
        cannotKeep(error);
      }
    }
    const kept = db && rows ? [...rows.values()] : [];
    const ids = new Set(kept.map((run) => run.id));
    for (const [id, { summary }] of inMemory) if (!ids.has(id)) kept.push(summary);
    return store.newestFirst(kept);
  }

  async function fileOf(id) {
    if (inMemory.has(id)) return inMemory.get(id).bytes;
    return db ? store.file(db, id) : null;
  }

  // A run as the worker gave it (its row, size and file), kept in place of any run of the same id; then
  // the oldest go that the limits no longer hold. Gives its id.
  async function put(entry) {
    const summary = store.summaryOf(entry);
    if (db) {
      try {
        await store.put(db, summary, entry.bytes);
        rows?.set(summary.id, summary);
        changed();
        inMemory.delete(summary.id);
      } catch (error) {
        cannotKeep(error);
      }
    }
    if (!db) inMemory.set(summary.id, { summary, bytes: entry.bytes });
    await prune();
    // 「履歴」 opened while the run was being kept shows it now.
    if (dialog?.open) await show(undefined, true);
    return summary.id;
  }

  async function prune() {
    const runs = await list();
    const [sizes, settled] = store.weights(runs);
    const dropped = (await page.core('runsToDrop', sizes, settled)).map((i) => runs[i].id);
    if (dropped.length === 0) return;
    for (const id of dropped) inMemory.delete(id);
    if (!db) return;
    try {
      await store.drop(db, dropped);
      for (const id of dropped) rows?.delete(id);
      changed();
    } catch (error) {
      rows = null;
      console.warn('old runs could not be dropped', error);
    }
  }

  const started = (ms) => ({ ms, ...page.localTime(new Date(ms)) });

  // --- A click's run, kept as its sheets go to the print dialog or into a ZIP. run is page.js's record of
  // the run (its options and paper); what became of its sheets is held on it.
  async function noted(run, sheets, state) {
    if (!page) return;
    if (!run.kept) run.kept = { startedAt: Date.now(), printed: new Set(), saved: new Set() };
    for (const sheet of sheets) run.kept[state].add(sheet);
    const { startedAt, printed, saved } = run.kept;
    // The sheets print whatever becomes of their record. What keeping costs is measured (web/bench), from
    // the worker asked for the run's file to the run kept and weighed.
    const at = performance.now();
    try {
      const entry = await page.ask('keepRun', [run.options, started(startedAt), run.paper.name, [...printed], [...saved]]);
      if (entry) run.kept.id = await put(entry);
      performance.measure('quorvel-keep', { start: at });
    } catch (error) {
      console.error('the run could not be kept', error);
    }
    if (run.kept.id) page.canReprint(true);
    else await refreshReprint();
  }
  const printed = (run, sheets) => noted(run, sheets, 'printed');
  const saved = (run, sheets) => noted(run, sheets, 'saved');

  // --- A kept run's sheets again: the pages the core draws from its file, into the print view and the
  // print dialog (through page.js), or as a ZIP of a file per sheet.
  async function reprintKept(summary, list, what) {
    const bytes = await fileOf(summary.id);
    if (!bytes) return words.gone;
    const drawn = await page.ask('runPagesOf', [bytes, summary.fileName, list, what]);
    if (drawn.error) return drawn.error;
    await page.printPages(drawn.pages, { width: drawn.width, height: drawn.height, paperName: summary.paper }, async () => {
      const entry = await page.ask('markRun', [bytes, summary.fileName, drawn.sheets, 'printed', started(summary.startedAt)]);
      if (entry) await put(entry);
    });
    return '';
  }

  async function zipKept(summary, list) {
    const bytes = await fileOf(summary.id);
    if (!bytes) return words.gone;
    const chosen = await page.ask('runPagesOf', [bytes, summary.fileName, list, 'none']);
    if (chosen.error) return chosen.error;
    await page.saveZip((made, paper, across, progress) =>
      page.ask('runZipOf', [bytes, summary.fileName, chosen.sheets, made, paper, across], progress),
    { width: chosen.width, height: chosen.height, paperName: summary.paper }, async () => {
      const entry = await page.ask('markRun', [bytes, summary.fileName, chosen.sheets, 'saved', started(summary.startedAt)]);
      if (entry) await put(entry);
    });
    return '';
  }

  // 「再印刷」 beside the fields: sheets of the newest kept run, as in the window.
  async function reprintLast(sheetList) {
    const [newest] = await list();
    if (!newest) return words.nothingToReprint;
    // No list after a reload: the whole of the newest run.
    return reprintKept(newest, sheetList.trim() === '' ? `1-${newest.sheets}` : sheetList, 'sheets');
  }

  async function refreshReprint() {
    page.canReprint((await list()).length > 0);
  }

  // --- A run file: opened (the picker or a drop) and kept with the others, or a kept run written to one.
  async function openFile(file) {
    // A file larger than any run is refused on its size: its start is enough for the core to say so.
    const bytes = new Uint8Array(await file.slice(0, words.largestFile + 1).arrayBuffer());
    const opened = await page.ask('openRun', [bytes, file.name]);
    if (opened.error) return { error: opened.error };
    const id = await put(await page.ask('runEntry', [bytes, file.name, started(opened.startedAt)]));
    refreshReprint();
    return { id, line: await page.core('openedWords', file.name) };
  }

  async function writeFile(summary) {
    const bytes = await fileOf(summary.id);
    if (!bytes) return words.gone;
    page.download(new Blob([bytes], { type: 'application/octet-stream' }), summary.fileName);
    return '';
  }

  // --- The 「履歴」 dialog, built from the core's words.
  let dialog;
  let shown = []; // the rows shown, newest first
  const el = (tag, props = {}, ...children) => {
    const made = Object.assign(document.createElement(tag), props);
    made.append(...children);
    return made;
  };
  function button(id, name, description) {
    const made = el('button', { type: 'button', id, textContent: name, title: description });
    made.setAttribute('aria-description', description);
    return made;
  }

  function buildDialog() {
    dialog = el('dialog', { id: 'history' });
    dialog.setAttribute('aria-labelledby', 'history-title');
    const table = el('table', { id: 'history-runs' });
    table.setAttribute('aria-labelledby', 'history-list');
    table.append(el('caption', { id: 'history-list', className: 'visually-hidden', textContent: words.list }));
    const head = el('tr');
    for (const header of words.headers) head.append(el('th', { scope: 'col', textContent: header }));
    table.append(el('thead', {}, head), el('tbody'));
    const sheets = el('input', { id: 'history-sheets', autocomplete: 'off', placeholder: '3, 7-9', inputMode: 'numeric' });
    sheets.setAttribute('aria-description', words.sheetsDescription);
    const picker = el('input', { type: 'file', id: 'history-file', accept: '.quorvel,.run', hidden: true });
    const problem = el('p', { id: 'history-problem' });
    problem.setAttribute('role', 'status');
    dialog.append(
      el('h2', { id: 'history-title', textContent: words.title }),
      el('div', { className: 'history-list' }, table),
      el('div', { className: 'history-actions' },
        el('label', { htmlFor: 'history-sheets', textContent: words.sheets }), sheets,
        button('history-reprint', words.reprint, words.reprintDescription),
        button('history-answers', words.answersOnly, words.answersOnlyDescription),
        button('history-files', words.files, words.filesDescription),
        button('history-like', words.startLike, words.startLikeDescription)),
      el('div', { className: 'history-actions' },
        button('history-write', words.writeFile, words.writeFileDescription),
        button('history-read', words.openFile, words.openFileDescription), picker,
        button('history-close', words.close, words.close)),
      problem);
    document.body.append(dialog);

    const say = (line) => {
      problem.textContent = line || '';
    };
    const chosen = () => shown[Number(dialog.querySelector('input[name="history-run"]:checked')?.value ?? -1)];
    // Each action on the chosen run; what is wrong stays in the dialog, anything else closes it first so
    // that the print dialog shows the pages.
    const act = (work) => async () => {
      const summary = chosen();
      if (!summary) return;
      say(await work(summary));
    };
    const printing = (what) => act(async (summary) => {
      const drawn = await page.ask('runPagesOf', [await fileOf(summary.id), summary.fileName, sheets.value, 'none']);
      if (drawn.error) return drawn.error;
      dialog.close();
      return reprintKept(summary, sheets.value, what);
    });
    $('history-reprint').addEventListener('click', printing('sheets'));
    $('history-answers').addEventListener('click', printing('answers'));
    sheets.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') printing('sheets')();
    });
    $('history-files').addEventListener('click', act(async (summary) => {
      const drawn = await page.ask('runPagesOf', [await fileOf(summary.id), summary.fileName, sheets.value, 'none']);
      if (drawn.error) return drawn.error;
      dialog.close();
      return zipKept(summary, sheets.value);
    }));
    $('history-like').addEventListener('click', act(async (summary) => {
      const opened = await page.ask('openRun', [await fileOf(summary.id), summary.fileName]);
      if (opened.error) return opened.error;
      dialog.close();
      page.startLike(opened.like);
      return '';
    }));
    $('history-write').addEventListener('click', act(writeFile));
    $('history-read').addEventListener('click', () => picker.click());
    picker.addEventListener('change', async () => {
      const [file] = picker.files;
      picker.value = '';
      if (file) await opened(await openFile(file));
    });
    $('history-close').addEventListener('click', () => dialog.close());
  }

  const $ = (id) => document.getElementById(id);

  async function opened(result) {
    await show(result.id);
    $('history-problem').textContent = result.error || result.line || '';
  }

  // The rows, newest first; the run chosen is id's, else the first. Its sheets not known printed fill the
  // field, else all of them.
  // refreshing: the dialog is open and a run was just kept; the run chosen stays chosen, its list as the
  // teacher left it, and the focus where it is.
  async function show(id, refreshing = false) {
    if (!dialog) buildDialog();
    const checked = dialog.querySelector('input[name="history-run"]:checked');
    const before = refreshing && checked ? shown[Number(checked.value)]?.id : undefined;
    shown = await list();
    const body = dialog.querySelector('tbody');
    body.replaceChildren();
    for (const [i, run] of shown.entries()) {
      const radio = el('input', { type: 'radio', name: 'history-run', value: String(i), id: `history-run-${i}` });
      radio.setAttribute('aria-label', `${run.row.started} ${run.row.type} ${run.row.counts}`);
      radio.addEventListener('change', () => chose(run));
      const cells = [run.row.started, run.row.type, run.row.counts, run.row.answers, run.row.style, run.row.unprinted];
      const row = el('tr');
      for (const [c, text] of cells.entries()) {
        const cell = el('td');
        if (c === 0) cell.append(radio, el('label', { htmlFor: radio.id, textContent: text }));
        else cell.textContent = text;
        row.append(cell);
      }
      // A tap anywhere on the row chooses it.
      row.addEventListener('click', (event) => {
        if (event.target !== radio) radio.click();
      });
      body.append(row);
    }
    for (const control of dialog.querySelectorAll('.history-actions button, #history-sheets'))
      control.disabled = shown.length === 0 && !['history-read', 'history-close'].includes(control.id);
    const problem = $('history-problem');
    if (shown.length === 0) problem.textContent = words.empty;
    else if (!refreshing || problem.textContent === words.empty) problem.textContent = '';
    if (!dialog.open) dialog.showModal();
    const at = Math.max(0, shown.findIndex((run) => run.id === (before ?? id)));
    const radio = $(`history-run-${at}`);
    if (radio) {
      radio.checked = true;
      if (before === undefined) chose(shown[at]);
      if (!refreshing) radio.focus();
    }
  }

  function chose(summary) {
    $('history-sheets').value = summary.chosen;
    $('history-problem').textContent = '';
  }

  // A run file dropped anywhere on the page opens it in 「履歴」.
  function acceptDrops() {
    const hasFiles = (event) => [...(event.dataTransfer?.types || [])].includes('Files');
    document.addEventListener('dragover', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', async (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      const [file] = event.dataTransfer.files;
      if (file && page.ready()) await opened(await openFile(file));
    });
  }

  // page: { core, ask, localTime, say, ready, canReprint, printPages, saveZip, startLike }.
  async function attach(given, openButton) {
    page = given;
    words = await page.core('historyWords');
    openButton.textContent = words.open;
    openButton.title = words.openDescription;
    openButton.setAttribute('aria-description', words.openDescription);
    openButton.addEventListener('click', () => show());
    acceptDrops();
    await openStore();
    await refreshReprint();
  }

  return { attach, pageStarted, printed, saved, reprintLast };
})();
