// SPDX-License-Identifier: GPL-3.0-or-later
// The page: wires the controls to the core (in worker.js), keeps the settings, and shows the pages the
// core drew. The types, the fields' rules, defaults and words, the file names, the layout and the drawing
// are the core's; what goes wrong is told in the core's words, its detail only in the console.
'use strict';
(() => {
  const SETTINGS_KEY = 'quorvel-settings';
  const SVG_NS = 'http://www.w3.org/2000/svg';
  const $ = (id) => document.getElementById(id);

  // --- The core, one request at a time in order, answered by the worker.
  const worker = new Worker('worker.js');
  const waiting = new Map();
  let nextId = 1;
  worker.onmessage = (event) => {
    const { id, value, error } = event.data;
    const pending = waiting.get(id);
    waiting.delete(id);
    if (error !== undefined) pending.reject(new Error(error));
    else pending.resolve(value);
  };
  const core = (method, ...args) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      waiting.set(id, { resolve, reject });
      worker.postMessage({ id, method, args });
    });

  // The core reads text in Unicode NFKC form, in which full-width digits and minus, as a Japanese input
  // method types them, are ASCII: as the window's fields fold them.
  const typedValue = (rule, text) => core('typedField', rule, text.normalize('NFKC'));

  const fields = {
    sheetCount: $('sheetCount'),
    denominatorLimit: $('denominatorLimit'),
    wholeLimit: $('wholeLimit'),
    grade: $('grade'),
    classNumber: $('classNumber'),
  };
  const schoolForm = $('schoolForm');
  const largePrint = $('largePrint');
  const filesPerSheet = $('filesPerSheet');
  const withAnswers = $('withAnswers');
  const separate = $('answersOnSeparateSheet');
  const paper = $('paper');
  const orientation = $('orientation');
  const reprint = $('reprint');
  const status = $('status');
  const busy = $('busy');
  const sheets = $('sheets');

  let papers = [];
  let lastCount; // SpinEdit2: the count a picture that starts its type uses
  let words; // the core's fixed lines
  let opReader; // the core's pages, read as the core describes them
  let running = false;
  let lastRun = null; // the pages of the last run, for 再印刷
  // A browser holds a few hundred pages in one print document well, not thousands: a longer run goes to
  // the print dialog in parts, one after another. ?pages-per-print=N (a developer option) changes the part.
  const PAGES_PER_PRINT = Number(new URLSearchParams(location.search).get('pages-per-print')) || 500;
  const printStyle = new CSSStyleSheet();
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, printStyle];

  // --- Settings: kept in the browser, read back whatever the storage holds.
  function saveSettings() {
    const kept = {
      sheetCount: fields.sheetCount.value,
      denominatorLimit: fields.denominatorLimit.value,
      wholeLimit: fields.wholeLimit.value,
      withAnswers: withAnswers.checked,
      answersOnSeparateSheet: separate.checked,
      paper: paper.value,
      across: orientation.value === 'across',
      schoolForm: schoolForm.checked,
      grade: fields.grade.value,
      classNumber: fields.classNumber.value,
      largePrint: largePrint.checked,
      filesPerSheet: filesPerSheet.checked,
    };
    try {
      localStorage.setItem(SETTINGS_KEY, JSON.stringify(kept));
    } catch {
      // Storage that is full or switched off keeps nothing; the page works on with what is shown.
    }
  }

  function readStored() {
    try {
      const kept = JSON.parse(localStorage.getItem(SETTINGS_KEY) || '{}');
      return kept && typeof kept === 'object' && !Array.isArray(kept) ? kept : {};
    } catch {
      return {};
    }
  }

  async function loadSettings() {
    const defaults = await core('fieldDefaults');
    for (const [name, input] of Object.entries(fields)) input.value = String(defaults[name]);
    lastCount = defaults.countPerSheet;
    const kept = readStored();
    // Numbers are read and bounded as the fields read them; anything else keeps the default.
    for (const name of Object.keys(fields)) {
      if (typeof kept[name] !== 'string' && typeof kept[name] !== 'number') continue;
      const typed = await typedValue(name, String(kept[name]));
      fields[name].value = String(await core('clampedField', name, typed));
    }
    if (typeof kept.withAnswers === 'boolean') withAnswers.checked = kept.withAnswers;
    if (typeof kept.answersOnSeparateSheet === 'boolean') separate.checked = kept.answersOnSeparateSheet;
    if (papers.some((p) => p.id === kept.paper)) paper.value = kept.paper;
    if (typeof kept.across === 'boolean') orientation.value = kept.across ? 'across' : 'upright';
    for (const [name, box] of [['schoolForm', schoolForm], ['largePrint', largePrint], ['filesPerSheet', filesPerSheet]])
      if (typeof kept[name] === 'boolean') box.checked = kept[name];
    separate.disabled = !withAnswers.checked;
    fields.grade.disabled = fields.classNumber.disabled = !schoolForm.checked;
  }

  // --- Fields: bounded when left, as the window's spin fields are.
  for (const [name, input] of Object.entries(fields)) {
    input.addEventListener('change', async () => {
      const typed = await typedValue(name, input.value);
      input.value = String(await core('clampedField', name, typed));
      saveSettings();
    });
  }
  withAnswers.addEventListener('change', () => {
    separate.disabled = !withAnswers.checked;
    saveSettings();
  });
  // 学年 and 組 are the school form's, as in the window.
  schoolForm.addEventListener('change', () => {
    fields.grade.disabled = fields.classNumber.disabled = !schoolForm.checked;
    saveSettings();
  });
  for (const control of [separate, paper, orientation, largePrint, filesPerSheet])
    control.addEventListener('change', saveSettings);

  // --- The panel, from the core's table of types.
  function place(element, rect) {
    element.style.left = `${rect.left}px`;
    element.style.top = `${rect.top}px`;
    element.style.width = `${rect.width}px`;
    element.style.height = `${rect.height}px`;
  }

  function picture(place_, alt) {
    const img = document.createElement('img');
    img.src = `glyphs/${place_.file}.svg`;
    img.alt = alt;
    img.id = place_.name;
    img.draggable = false;
    place(img, place_.geometry);
    return img;
  }

  function buildPanel(types, labels) {
    const panel = $('panel');
    for (const label of labels) panel.append(picture(label, label.words));
    for (const type of types) {
      const img = picture(type.picture, type.name);
      if (type.pictureStarts) {
        img.classList.add('starts');
        img.addEventListener('click', () => start(type.handler, lastCount));
      }
      panel.append(img);
      for (const b of type.buttons) {
        const button = document.createElement('button');
        button.type = 'button';
        button.id = b.id;
        button.className = `count ${type.caption}`;
        button.textContent = String(b.count);
        button.setAttribute('aria-label', b.name);
        button.title = b.warning;
        place(button, b.geometry);
        button.addEventListener('click', () => {
          lastCount = b.count;
          start(type.handler, b.count);
        });
        button.addEventListener('keydown', (event) => arrowKey(event, b.neighbours));
        panel.append(button);
      }
    }
  }

  // The arrow keys move to the count button the core names that way, as in the window; Enter is the
  // button's own click.
  const ARROWS = { ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down' };
  function arrowKey(event, neighbours) {
    const way = ARROWS[event.key];
    if (!way) return;
    event.preventDefault();
    if (neighbours[way]) $(neighbours[way]).focus();
  }

  // --- A run: from the click to the browser's print dialog.
  function seed() {
    const fixed = new URLSearchParams(location.search).get('seed');
    if (fixed !== null && /^\d{1,20}$/.test(fixed)) return fixed;
    const bits = crypto.getRandomValues(new Uint32Array(2));
    return ((BigInt(bits[0]) << 32n) | BigInt(bits[1])).toString();
  }

  async function start(handler, count) {
    if (running) return;
    running = true;
    try {
      // A field being typed in is read as typed, as the window's fields are.
      const sheetCount = await typedValue('sheetCount', fields.sheetCount.value);
      const check = await core('sheetCountCheck', sheetCount);
      if (check.verdict === 'refuse') {
        status.textContent = check.words;
        window.alert(check.words);
        return;
      }
      if (check.verdict === 'ask' && !window.confirm(check.words)) return;
      const chosen = papers.find((p) => p.id === paper.value) || papers[0];
      const across = orientation.value === 'across';
      const options = {
        handler,
        countPerSheet: count,
        sheetCount,
        denominatorLimit: await typedValue('denominatorLimit', fields.denominatorLimit.value),
        wholeLimit: await typedValue('wholeLimit', fields.wholeLimit.value),
        withAnswers: withAnswers.checked,
        answersOnKey: separate.checked,
        page: await core('pageSize', chosen.id, across),
        seed: seed(),
        schoolForm: schoolForm.checked,
        grade: await typedValue('grade', fields.grade.value),
        classNumber: await typedValue('classNumber', fields.classNumber.value),
        largePrint: largePrint.checked,
      };
      busy.textContent = '●';
      busy.className = 'generating';
      status.textContent = words.generating;
      const result = await core('run', options);
      if (result.error) {
        status.textContent = result.error;
        console.error(result.detail);
        return;
      }
      busy.className = 'printing';
      lastRun = { pages: result.pages, width: result.width, height: result.height, paper: chosen, across };
      reprint.disabled = false;
      await deliver(lastRun);
    } catch (error) {
      failed(error);
    } finally {
      busy.textContent = '';
      busy.className = '';
      running = false;
    }
  }

  function failed(error) {
    status.textContent = words.runFailed;
    console.error(error);
  }

  // One inline <svg> per page in device pixels: glyphs as <use> of the glyph symbols, stretched into the
  // core's rectangles, and the pen's lines.
  function pageMarkup(page, width, height) {
    const parts = [];
    const which = page.keyPage ? `data-key-page="${page.keyPage}"` : `data-sheet="${page.sheet}"`;
    parts.push(`<svg xmlns="${SVG_NS}" class="page" viewBox="0 0 ${width} ${height}" role="img" ${which} aria-label="${page.name}">`);
    let pen = 1;
    opReader.each(page.ops, {
      glyph(table, index, left, top, right, bottom) {
        parts.push(`<use href="#${opReader.glyphId(table, index)}" x="${left}" y="${top}" width="${right - left}" height="${bottom - top}"/>`);
      },
      pen(w) {
        pen = w;
      },
      line(x1, y1, x2, y2) {
        parts.push(`<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}" stroke="#000" stroke-width="${pen}"/>`);
      },
    });
    parts.push('</svg>');
    return parts.join('');
  }

  // Pages go in in slices, so that a long run leaves the page responsive.
  async function showPages(pages, run) {
    const w = run.paper.widthTenthsMm / 10;
    const h = run.paper.heightTenthsMm / 10;
    const [pageW, pageH] = run.across ? [h, w] : [w, h];
    printStyle.replaceSync(`@page { size: ${run.paper.cssSize} ${run.across ? 'landscape' : 'portrait'}; margin: 0; }
      @media print { #sheets svg.page { width: ${pageW}mm; height: ${pageH}mm; } }`);
    sheets.replaceChildren();
    const slice = 10;
    for (let i = 0; i < pages.length; i += slice) {
      sheets.insertAdjacentHTML('beforeend', pages.slice(i, i + slice).map((p) => pageMarkup(p, run.width, run.height)).join(''));
      if (i + slice < pages.length) await new Promise((resolve) => setTimeout(resolve, 0));
    }
  }

  // The run's pages to the browser's print dialog, in parts when it is long. window.print() returns when
  // the teacher has closed the dialog.
  async function printRun(run) {
    const parts = Math.ceil(run.pages.length / PAGES_PER_PRINT);
    const keyPages = run.pages.filter((p) => p.keyPage).length;
    // Asked before any part is shown, so that nothing waits between showing a part and opening its dialog.
    const lines = await Promise.all(Array.from({ length: parts },
      (_, part) => core('madeWords', run.pages.length - keyPages, keyPages, part + 1, parts)));
    for (let part = 0; part < parts; ++part) {
      await showPages(run.pages.slice(part * PAGES_PER_PRINT, (part + 1) * PAGES_PER_PRINT), run);
      status.textContent = lines[part];
      window.print();
    }
  }

  // 「1 枚ずつのファイル」: each sheet a PDF of its own and the key's pages one more, all in one ZIP that
  // the browser downloads, named by the core as the desktop names a run's files in a folder.
  const localTime = (date) => ({
    year: date.getFullYear(),
    month: date.getMonth() + 1,
    day: date.getDate(),
    hour: date.getHours(),
    minute: date.getMinutes(),
    second: date.getSeconds(),
  });

  // A long run leaves the page responsive: it yields between groups of files and tells how far it is.
  async function runFiles(run, names, sheetPages, keyPages) {
    const files = {};
    for (const [i, p] of sheetPages.entries()) {
      files[names.sheets[i]] = QuorvelSheetPdf.pagesPdf([p], run, opReader);
      if ((i + 1) % 50 === 0 && i + 1 < sheetPages.length) {
        status.textContent = await core('filesProgressWords', i + 1, sheetPages.length);
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
    }
    if (keyPages.length) files[names.key] = QuorvelSheetPdf.pagesPdf(keyPages, run, opReader);
    return files;
  }

  async function saveFiles(run) {
    await showPages(run.pages.slice(0, PAGES_PER_PRINT), run);
    const sheetPages = run.pages.filter((p) => !p.keyPage);
    const keyPages = run.pages.filter((p) => p.keyPage);
    const names = await core('runFiles', localTime(new Date()), sheetPages.map((p) => p.sheet), keyPages.length > 0);
    const files = await runFiles(run, names, sheetPages, keyPages);
    // PDFs are compressed already: stored, the ZIP is made at once.
    const zip = fflate.zipSync(files, { level: 0 });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
    link.download = names.zip;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    status.textContent = await core('zipWords', Object.keys(files).length, names.zip);
  }

  const deliver = (run) => (filesPerSheet.checked ? saveFiles(run) : printRun(run));

  reprint.addEventListener('click', async () => {
    if (!lastRun || running) return;
    running = true;
    try {
      await deliver(lastRun);
    } catch (error) {
      failed(error);
    } finally {
      running = false;
    }
  });

  // --- Start: the panel from the core's table, then the kept settings.
  async function init() {
    const [types, labels, paperTable, ops, fixedWords] = await Promise.all([core('typeTable'), core('panelLabels'),
      core('papers'), core('drawingOps'), core('words')]);
    papers = paperTable;
    opReader = QuorvelOps.reader(ops);
    words = fixedWords;
    for (const p of papers) paper.append(new Option(p.name, p.id));
    buildPanel(types, labels);
    await loadSettings();
    $('window').setAttribute('aria-busy', 'false');
    document.documentElement.dataset.ready = 'true';
    document.querySelector('.count').focus();
  }

  // The core's words for a core that did not start are put into the page when the site is built.
  init().catch((error) => {
    status.textContent = status.dataset.startFailed;
    console.error(error);
  });
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
})();
