// SPDX-License-Identifier: GPL-3.0-or-later
// The page: wires the controls to the core (in worker.js), keeps the settings, and shows the pages the
// core drew. The types, the fields' rules and words, the layout and the drawing are the core's.
'use strict';
(() => {
  const SETTINGS_KEY = 'quorvel-settings';
  const TABLES = ['digit', 'symbol', 'number'];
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
  let lastCount = 30; // SpinEdit2: the count a picture that starts its type uses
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
    const buttons = [];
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
        button.title = `クリックするとすぐに印刷します（${b.count} 題 × 作成枚数）`;
        place(button, b.geometry);
        button.addEventListener('click', () => {
          lastCount = b.count;
          start(type.handler, b.count);
        });
        button.addEventListener('keydown', (event) => arrowKey(event, button, buttons));
        buttons.push(button);
        panel.append(button);
      }
    }
  }

  // The arrow keys move to the nearest count button in that direction among those in line with this one;
  // Enter is the button's own click.
  function arrowKey(event, from, buttons) {
    const directions = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const direction = directions[event.key];
    if (!direction) return;
    event.preventDefault();
    const [dx, dy] = direction;
    const a = from.getBoundingClientRect();
    let best = null;
    let bestDistance = [Infinity, Infinity];
    for (const candidate of buttons) {
      if (candidate === from) continue;
      const b = candidate.getBoundingClientRect();
      const offsetX = b.left + b.width / 2 - (a.left + a.width / 2);
      const offsetY = b.top + b.height / 2 - (a.top + a.height / 2);
      const along = dx ? dx * offsetX : dy * offsetY;
      const inLine = dx ? b.top < a.bottom && a.top < b.bottom : b.left < a.right && a.left < b.right;
      const across = Math.abs(dx ? offsetY : offsetX);
      if (along > 0 && inLine && (along < bestDistance[0] || (along === bestDistance[0] && across < bestDistance[1]))) {
        best = candidate;
        bestDistance = [along, across];
      }
    }
    if (best) best.focus();
  }

  // --- A run: from the click to the browser's print dialog.
  function seed() {
    const fixed = new URLSearchParams(location.search).get('seed');
    if (fixed !== null && /^\d{1,20}$/.test(fixed)) return fixed;
    const words = crypto.getRandomValues(new Uint32Array(2));
    return ((BigInt(words[0]) << 32n) | BigInt(words[1])).toString();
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
        answers: withAnswers.checked ? (separate.checked ? 'key' : 'strip') : 'off',
        page: await core('pageSize', chosen.id, across),
        seed: seed(),
        schoolForm: schoolForm.checked,
        grade: await typedValue('grade', fields.grade.value),
        classNumber: await typedValue('classNumber', fields.classNumber.value),
        largePrint: largePrint.checked,
      };
      busy.textContent = '●';
      busy.className = 'generating';
      status.textContent = '問題を作っています…';
      const result = await core('run', options);
      if (result.error) {
        status.textContent = result.error;
        return;
      }
      busy.className = 'printing';
      lastRun = { pages: result.pages, width: result.width, height: result.height, paper: chosen, across };
      reprint.disabled = false;
      await deliver(lastRun);
    } catch (error) {
      status.textContent = `作れませんでした（${error.message}）`;
    } finally {
      busy.textContent = '';
      busy.className = '';
      running = false;
    }
  }

  // One inline <svg> per page in device pixels: glyphs as <use> of the glyph symbols, stretched into the
  // core's rectangles, and the pen's lines.
  function pageMarkup(page, width, height) {
    const parts = [];
    const which = page.keyPage
      ? `data-key-page="${page.keyPage}" aria-label="答え ${page.keyPage} 枚目"`
      : `data-sheet="${page.sheet}" aria-label="用紙 ${page.sheet} 枚目"`;
    parts.push(`<svg xmlns="${SVG_NS}" class="page" viewBox="0 0 ${width} ${height}" role="img" ${which}>`);
    const ops = page.ops;
    let pen = 1;
    for (let i = 0; i < ops.length;) {
      if (ops[i] === 0) {
        const [table, index, left, top, right, bottom] = ops.subarray(i + 1, i + 7);
        parts.push(`<use href="#${TABLES[table]}-${index}" x="${left}" y="${top}" width="${right - left}" height="${bottom - top}"/>`);
        i += 7;
      } else if (ops[i] === 1) {
        pen = ops[i + 1];
        i += 2;
      } else {
        parts.push(`<line x1="${ops[i + 1]}" y1="${ops[i + 2]}" x2="${ops[i + 3]}" y2="${ops[i + 4]}" stroke="#000" stroke-width="${pen}"/>`);
        i += 5;
      }
    }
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
    const made = `用紙 ${run.pages.length - keyPages} 枚${keyPages ? `と答え ${keyPages} 枚` : ''}を作りました。`;
    for (let part = 0; part < parts; ++part) {
      await showPages(run.pages.slice(part * PAGES_PER_PRINT, (part + 1) * PAGES_PER_PRINT), run);
      status.textContent = parts > 1 ? `${made}（${part + 1}/${parts} 回目の印刷）` : made;
      window.print();
    }
  }

  // 「1 枚ずつのファイル」: each sheet a PDF of its own and the key's pages one more, all in one ZIP that
  // the browser downloads: "name-01.pdf" (two digits, more when the highest sheet needs them) and
  // "name-こたえ.pdf", named as the desktop names them in a folder.
  function stamp(date) {
    const two = (n) => String(n).padStart(2, '0');
    return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  }

  // A long run leaves the page responsive: it yields between groups of files and tells how far it is.
  async function runFiles(run, name) {
    const sheetPages = run.pages.filter((p) => !p.keyPage);
    const keyPages = run.pages.filter((p) => p.keyPage);
    const highest = sheetPages.reduce((most, p) => Math.max(most, p.sheet), 0);
    const digits = Math.max(2, String(highest).length);
    const files = {};
    for (const [i, p] of sheetPages.entries()) {
      files[`${name}-${String(p.sheet).padStart(digits, '0')}.pdf`] = QuorvelSheetPdf.pagesPdf([p], run);
      if ((i + 1) % 50 === 0 && i + 1 < sheetPages.length) {
        status.textContent = `PDF ファイルを作っています…（${i + 1}/${sheetPages.length}）`;
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
    }
    if (keyPages.length) files[`${name}-こたえ.pdf`] = QuorvelSheetPdf.pagesPdf(keyPages, run);
    return files;
  }

  async function saveFiles(run) {
    await showPages(run.pages.slice(0, PAGES_PER_PRINT), run);
    const name = `Quorvel-${stamp(new Date())}`;
    const files = await runFiles(run, name);
    // PDFs are compressed already: stored, the ZIP is made at once.
    const zip = fflate.zipSync(files, { level: 0 });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
    link.download = `${name}.zip`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    status.textContent = `${Object.keys(files).length} 個の PDF ファイルを ${name}.zip にまとめてダウンロードしました。`;
  }

  const deliver = (run) => (filesPerSheet.checked ? saveFiles(run) : printRun(run));

  reprint.addEventListener('click', async () => {
    if (!lastRun || running) return;
    running = true;
    try {
      await deliver(lastRun);
    } catch (error) {
      status.textContent = `作れませんでした（${error.message}）`;
    } finally {
      running = false;
    }
  });

  // --- Start: the panel from the core's table, then the kept settings.
  async function init() {
    const [types, labels, paperTable] = await Promise.all([core('typeTable'), core('panelLabels'), core('papers')]);
    papers = paperTable;
    for (const p of papers) paper.append(new Option(p.name, p.id));
    buildPanel(types, labels);
    await loadSettings();
    $('window').setAttribute('aria-busy', 'false');
    document.documentElement.dataset.ready = 'true';
    document.querySelector('.count').focus();
  }

  init().catch((error) => {
    status.textContent = `始められませんでした（${error.message}）`;
  });
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
})();
