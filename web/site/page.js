// SPDX-License-Identifier: GPL-3.0-or-later
// The page: wires the controls to the core (in worker.js), keeps the settings, and shows the pages the
// core drew. The types, the fields' rules, defaults and words, the file names, the layout and the drawing
// are the core's; what goes wrong is told in the core's words, its detail only in the console.
'use strict';
(() => {
  const SETTINGS_KEY = 'quorvel-settings';
  const SVG_NS = 'http://www.w3.org/2000/svg';
  const $ = (id) => document.getElementById(id);

  // --- The core, one request at a time in order, answered by the worker. A worker that cannot run (its
  // file not loaded, or dead) fails what waits for it and all that is asked of it after, instead of leaving
  // the page waiting for ever. 中止 ends a worker that is busy with a run, wherever it stands, and starts
  // another; what was asked of it fails as Stopped.
  class Stopped extends Error {}
  let worker = null;
  let workerLost = null;
  const waiting = new Map();
  let nextId = 1;
  function startWorker() {
    worker = new Worker('worker.js');
    worker.onmessage = (event) => {
      const { id, value, error, progress } = event.data;
      const pending = waiting.get(id);
      if (!pending) return;
      if (progress !== undefined) {
        if (pending.progress) pending.progress(progress);
        return;
      }
      waiting.delete(id);
      if (error !== undefined) pending.reject(new Error(error));
      else pending.resolve(value);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      workerLost = new Error(`worker.js: ${event.message || 'did not load'}`);
      for (const pending of waiting.values()) pending.reject(workerLost);
      waiting.clear();
    };
  }
  function replaceWorker() {
    worker.terminate();
    for (const pending of waiting.values()) pending.reject(new Stopped());
    waiting.clear();
    startWorker();
  }
  const ask = (method, args, progress) =>
    new Promise((resolve, reject) => {
      if (workerLost) {
        reject(workerLost);
        return;
      }
      const id = nextId++;
      waiting.set(id, { resolve, reject, progress });
      worker.postMessage({ id, method, args });
    });
  const core = (method, ...args) => ask(method, args);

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
  const reprintSheets = $('reprintSheets');
  let reprintable = false; // a kept run to print again
  const controls = $('controls');
  const status = $('status');
  const busy = $('busy');
  const sheets = $('sheets');

  let papers = [];
  let lastCount; // SpinEdit2: the count a picture that starts its type uses
  let words; // the core's fixed lines
  let opReader; // the core's pages, read as the core describes them
  let ready = false; // the kept settings are read: until then nothing starts
  let current = null; // the run going on, from the click to its last word
  let lastRun = null; // the last run made, for 再印刷: its options, what it is, and its paper

  // Developer options in the address; a value out of range is ignored, and the console says so.
  function developerOption(name, valid) {
    const text = new URLSearchParams(location.search).get(name);
    if (text === null) return null;
    if (valid(text)) return text;
    console.warn(`?${name}=${text} is out of range and ignored`);
    return null;
  }
  // ?seed=S draws the run of that seed, 0 to 2^64 - 1, as sheettool --seed does.
  const SEED = developerOption('seed', (text) => /^\d{1,20}$/.test(text) && BigInt(text) < 2n ** 64n);

  // A browser lays out and holds a print document of some thousands of marks well, not of millions: a
  // longer run goes to the print dialog in parts, one after another, each part in view only until it is
  // printed. Chromium took 1.6 GB to preview 500 sheets of 30 (about 100 000 marks), and 0.7 GB for 100.
  // ?pages-per-print=N (a developer option) makes every part N pages instead.
  const MARKS_PER_PRINT = 20000;
  const PAGES_PER_PRINT = 500;
  const fixedPagesPerPrint = Number(developerOption('pages-per-print', (text) => /^\d{1,5}$/.test(text) && Number(text) >= 1)
    || 0);
  // Pages go into the view, and out of it, a thousand marks at a time, so that the page answers between.
  const MARKS_PER_SLICE = 1000;

  // The print view's page size, set for each run. Safari before 16.4 cannot make a style sheet; there the
  // rules go into the site's own style sheet, which the page's Content-Security-Policy allows where it
  // refuses a <style> element.
  const setPrintStyle = (() => {
    try {
      const sheet = new CSSStyleSheet();
      document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
      return (rules) => sheet.replaceSync(rules.join('\n'));
    } catch (error) {
      console.warn('no constructable style sheets: the print view\'s rules go into style.css', error);
      const own = [...document.styleSheets].find((sheet) => sheet.ownerNode === document.querySelector('link[href="style.css"]'));
      let added = 0;
      return (rules) => {
        if (!own) return;
        for (; added > 0; --added) own.deleteRule(own.cssRules.length - 1);
        for (const rule of rules) own.insertRule(rule, own.cssRules.length);
        added = rules.length;
      };
    }
  })();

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

  // --- Fields: bounded when left, as the window's spin fields are. Nothing here runs before the kept
  // settings are read: the controls are disabled till then.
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

  // --- The panel, from the core's table of types. Every place is the window's, given to the style sheet
  // as --left, --top, --width and --height; each of the window's three columns holds its own places and
  // knows its box (--origin-left … --box-height), so that the window's picture is drawn where the screen
  // is wide enough, and on a narrow one the columns stack, each arranged as in the window. A column's
  // grid for a coarse pointer is its rows: a type's picture and buttons on a row, a label beside the rows
  // it marks, and a label above them all on the first.
  const vars = (element, values) => {
    for (const [name, value] of Object.entries(values)) element.style.setProperty(`--${name}`, String(value));
  };

  function picture(place, alt) {
    const img = document.createElement('img');
    img.src = `glyphs/${place.file}.svg`;
    img.alt = alt;
    img.id = place.name;
    img.draggable = false;
    vars(img, place.geometry);
    return img;
  }

  // What a click starts with: the pointer that pressed, and 作成枚数 as it stood at that moment. Pressing a
  // button takes the focus from a field being typed in, which is then brought into its bounds while the
  // click is still on its way; the run reads what the teacher typed. A click from the keyboard (no detail)
  // reads the field as it stands, and prints at once as a mouse's click does; a finger's asks first.
  let pressed = { pointer: '', sheetCount: '' };
  document.addEventListener('pointerdown', (event) => {
    pressed = { pointer: event.pointerType, sheetCount: fields.sheetCount.value };
  }, true);
  const clickOf = (event, typeName) => (event.detail > 0
    ? { sheetCount: pressed.sheetCount, touchedType: pressed.pointer === 'touch' && typeName }
    : { sheetCount: fields.sheetCount.value, touchedType: false });

  // A column of the panel: its element, the places of the core's table in it, its types' pictures from the
  // top (row 1 of its grid is its header's, each type's the next), and the types and labels it holds.
  function tableColumn(name) {
    const element = document.createElement('div');
    element.className = 'column types';
    element.id = `column-${name}`;
    element.setAttribute('role', 'group');
    return { element, places: [], pictures: [], types: [], labels: [] };
  }

  function countButton(type, b) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = b.id;
    button.className = `count ${type.caption}`;
    button.textContent = String(b.count);
    button.setAttribute('aria-label', b.name);
    button.title = b.warning;
    vars(button, b.geometry);
    button.addEventListener('click', (event) => {
      lastCount = b.count;
      start(type.handler, b.count, clickOf(event, type.name));
    });
    button.addEventListener('keydown', (event) => arrowKey(event, b.neighbours));
    return button;
  }

  // A label beside types marks the rows of those whose middle it spans; a label beside none heads the
  // column. Each is read before what it marks.
  function placeLabel(column, label) {
    const img = picture(label, label.words);
    const g = label.geometry;
    const marked = column.pictures.filter((p) => {
      const middle = p.place.top + p.place.height / 2;
      return middle >= g.top && middle < g.top + g.height;
    });
    if (marked.length) {
      img.classList.add('label');
      vars(img, { row: marked[0].row, rows: marked.length });
      column.element.insertBefore(img, marked[0].img);
    } else {
      img.classList.add('header');
      vars(img, { row: 1 });
      column.element.prepend(img);
      column.element.setAttribute('aria-labelledby', img.id);
    }
    column.places.push(g);
  }

  function placeType(column, type) {
    const img = picture(type.picture, type.name);
    img.classList.add('picture');
    if (type.pictureStarts) {
      img.classList.add('starts');
      img.addEventListener('click', (event) => start(type.handler, lastCount, clickOf(event, type.name)));
    }
    const group = document.createElement('div');
    group.className = 'buttons';
    for (const b of type.buttons) group.append(countButton(type, b));
    const row = column.pictures.length + 2;
    vars(img, { row });
    vars(group, { row });
    column.pictures.push({ img, row, place: type.picture.geometry });
    column.places.push(type.picture.geometry, ...type.buttons.map((b) => b.geometry));
    column.element.append(img, group);
  }

  // Built apart from the document a column at a time, letting the page answer between (a slow tablet
  // takes long over all of it), and put in at once, so that the browser lays the panel out once.
  async function buildPanel(types, labels) {
    const right = $('column-right');
    // The right-hand column is the page's own, round its fields; its box is the style sheet's. What the
    // table puts there waits in a fragment of its own until the rest is built.
    const columns = new Map([['right',
      { element: document.createDocumentFragment(), places: [], pictures: [], types: [], labels: [] }]]);
    const columnOf = (name) => {
      if (!columns.has(name)) columns.set(name, tableColumn(name));
      return columns.get(name);
    };
    for (const type of types) columnOf(type.picture.column).types.push(type);
    for (const label of labels) columnOf(label.column).labels.push(label);
    for (const column of columns.values()) {
      for (const type of column.types) placeType(column, type);
      for (const label of column.labels) placeLabel(column, label);
      await yieldToPage();
    }

    const tableColumns = document.createDocumentFragment();
    for (const [name, { element, places }] of columns) {
      if (name === 'right') continue;
      const left = Math.min(...places.map((r) => r.left));
      const top = Math.min(...places.map((r) => r.top));
      vars(element, {
        'origin-left': left,
        'origin-top': top,
        'box-width': Math.max(...places.map((r) => r.left + r.width)) - left,
        'box-height': Math.max(...places.map((r) => r.top + r.height)) - top,
      });
      tableColumns.append(element);
    }
    right.insertBefore(columns.get('right').element, $('reprint'));
    controls.insertBefore(tableColumns, right);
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

  // --- A run: from the click to the browser's print dialog or the ZIP's download.
  function seed() {
    if (SEED !== null) return SEED;
    const bits = crypto.getRandomValues(new Uint32Array(2));
    return ((BigInt(bits[0]) << 32n) | BigInt(bits[1])).toString();
  }

  // click: 作成枚数 as typed, and the type's name when a finger started the run, which then asks first
  // what it will make.
  async function start(handler, count, click) {
    if (!ready || current) return;
    const job = beginJob();
    try {
      // A field being typed in is read as typed, as the window's fields are; text that is not a number
      // is refused before any run.
      const { sheetCount: typed, touchedType } = click;
      const sheetCount = await typedValue('sheetCount', typed);
      const check = await core('sheetCountCheck', typed.normalize('NFKC'));
      if (check.verdict === 'refuse') {
        status.textContent = check.words;
        window.alert(check.words);
        return;
      }
      // The finger's question names the sheets, so it asks for a large run too.
      if (touchedType) {
        if (!(await runQuestion(touchedType, count, sheetCount))) return;
      } else if (check.verdict === 'ask' && !window.confirm(check.words)) return;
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
      job.asked.sheets = sheetCount;
      await busyWith(job, async () => {
        busy.className = 'generating';
        status.textContent = words.generating;
        showProgress(words.generating);
        const summary = await core('run', options);
        if (summary.error) {
          status.textContent = summary.error;
          console.error(summary.detail);
          return;
        }
        lastRun = { options, summary, paper: chosen, across };
        await deliver(lastRun, job);
      });
    } catch (error) {
      failed(error);
    } finally {
      current = null;
    }
  }

  // 「再印刷」: the sheets listed beside it (「3, 7-9」) of the newest kept run, read as the window reads them;
  // with no list, the last run again, whole, in its parts.
  reprint.addEventListener('click', async () => {
    if (!ready || current) return;
    try {
      if (reprintSheets.value.trim() === '' && lastRun) {
        const job = beginJob();
        try {
          await busyWith(job, () => deliver(lastRun, job));
        } finally {
          current = null;
        }
        return;
      }
      const problem = await QuorvelHistory.reprintLast(reprintSheets.value);
      if (problem) status.textContent = problem;
    } catch (error) {
      failed(error);
    }
  });
  reprintSheets.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') reprint.click();
  });

  function failed(error) {
    status.textContent = words.runFailed;
    console.error(error);
  }

  // --- While a run goes on: the controls wait, the main region says it is busy, and the bar at the top
  // of the view says what the run is doing, how far it is, and offers 中止.
  const runState = $('run-state');
  const runLine = document.createElement('span');
  runLine.id = 'run-line';
  const runProgress = document.createElement('progress');
  runProgress.setAttribute('aria-labelledby', 'run-line');
  const stopButton = document.createElement('button');
  stopButton.type = 'button';
  stopButton.id = 'stop';
  runState.hidden = true;

  // The run's record of itself: what it was asked for and what has gone to the print dialog.
  function beginJob() {
    current = { stopped: false, intoFiles: filesPerSheet.checked, asked: { sheets: 0, keyPages: 0 }, done: { sheets: 0, keyPages: 0 } };
    return current;
  }

  function showProgress(line, done, total) {
    runLine.textContent = line;
    if (total) {
      runProgress.max = total;
      runProgress.value = done;
    } else {
      runProgress.removeAttribute('value'); // still going, how far not known
    }
  }

  // 中止: what the worker is doing ends where it stands; the page's own steps stop at their next turn.
  stopButton.addEventListener('click', () => {
    if (!current || current.stopped) return;
    current.stopped = true;
    stopButton.disabled = true;
    if (waiting.size > 0) replaceWorker();
  });
  const stopHere = (job) => {
    if (job.stopped) throw new Stopped();
  };

  async function busyWith(job, work) {
    const main = $('window');
    const focused = document.activeElement;
    const waited = [];
    for (const control of main.querySelectorAll('button, input, select')) {
      if (control.disabled) continue;
      control.disabled = true;
      waited.push(control);
    }
    main.setAttribute('aria-busy', 'true');
    busy.textContent = '●';
    stopButton.textContent = words.stop;
    stopButton.disabled = false;
    showProgress('');
    // In the page only while a run goes on: a browser's accessibility tree has no use for a hidden 中止.
    runState.replaceChildren(runLine, runProgress, stopButton);
    runState.hidden = false;
    try {
      await work();
    } catch (error) {
      if (!(error instanceof Stopped) && !job.stopped) failed(error);
      else await stopped(job);
    } finally {
      runState.hidden = true;
      runState.replaceChildren();
      busy.textContent = '';
      busy.className = '';
      for (const control of waited) control.disabled = false;
      reprint.disabled = !reprintable;
      main.setAttribute('aria-busy', 'false');
      // A key that started the run finds its button again.
      if (focused && (document.activeElement === document.body || document.activeElement === null) && !focused.disabled)
        focused.focus();
    }
  }

  // After 中止: the pages not printed leave the view, and the status line says what the run made.
  async function stopped(job) {
    await dropPages();
    const { asked, done } = job;
    status.textContent = await core('stoppedWords', done.sheets, asked.sheets, done.keyPages, asked.keyPages, job.intoFiles);
  }

  // The glyph sprite (sheetglyphs.svg, every glyph a symbol), put into the document when a run first draws
  // its pages: a start has no use for its thousands of elements. Tried again by the next run if it fails.
  let glyphSprite = null;
  function glyphsLoaded() {
    if (glyphSprite) return glyphSprite;
    glyphSprite = fetch('sheetglyphs.svg')
      .then((response) => {
        if (!response.ok) throw new Error(`sheetglyphs.svg: ${response.status}`);
        return response.text();
      })
      .then((sprite) => document.body.insertAdjacentHTML('beforeend', sprite))
      .catch((error) => {
        glyphSprite = null;
        throw error;
      });
    return glyphSprite;
  }

  // A glyph on a page: the drawing of its picture (the glyph sprite's symbol), moved and stretched into the
  // core's rectangle as the symbol's viewBox would stretch it. The drawing itself, not a <use> of the
  // symbol: a <use> makes a copy of the symbol for every glyph besides, and a long run shows, prints and
  // drops millions of glyphs. By glyph id.
  const glyphPictures = new Map();
  function glyphPicture(id) {
    let picture = glyphPictures.get(id);
    if (!picture) {
      const symbol = document.getElementById(id);
      const box = symbol.viewBox.baseVal;
      // The sheet glyphs are one group that sets the pen; its settings go onto the glyph's own group.
      const group = symbol.childElementCount === 1 && symbol.firstElementChild.localName === 'g' ? symbol.firstElementChild : null;
      const settings = group ? [...group.attributes].map((a) => ` ${a.name}="${a.value}"`).join('') : '';
      picture = { width: box.width, height: box.height, settings, drawing: (group || symbol).innerHTML, sizes: new Map() };
      glyphPictures.set(id, picture);
    }
    return picture;
  }

  // One inline <svg> per page in device pixels: the glyphs' drawings, stretched into the core's
  // rectangles, and the pen's lines.
  function pageMarkup(page, width, height) {
    const parts = [];
    const which = page.keyPage ? `data-key-page="${page.keyPage}"` : `data-sheet="${page.sheet}"`;
    parts.push(`<svg xmlns="${SVG_NS}" class="page" viewBox="0 0 ${width} ${height}" role="img" ${which} aria-label="${page.name}">`);
    let pen = 1;
    opReader.each(page.ops, {
      glyph(table, index, left, top, right, bottom) {
        const id = opReader.glyphId(table, index);
        const picture = glyphPicture(id);
        // A page has hundreds of glyphs and few sizes.
        const size = `${right - left} ${bottom - top}`;
        let stretched = picture.sizes.get(size);
        if (!stretched) {
          stretched = `<g data-glyph="${id}"${picture.settings} transform="matrix(${(right - left) / picture.width} 0 0 ${(bottom - top) / picture.height} `;
          picture.sizes.set(size, stretched);
        }
        parts.push(`${stretched}${left} ${top})">${picture.drawing}</g>`);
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

  // Lets the page answer (a click on 中止, a frame drawn) before the next step; a message, not a timer,
  // so that a run in a tab in the background is not slowed to a step a second.
  const yieldToPage = () =>
    new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(null);
    });

  // The print view emptied a slice at a time: a part of tens of thousands of marks goes as it came.
  async function dropPages() {
    let marks = 0;
    while (sheets.lastElementChild) {
      marks += sheets.lastElementChild.childElementCount;
      sheets.lastElementChild.remove();
      if (marks >= MARKS_PER_SLICE) {
        marks = 0;
        await yieldToPage();
      }
    }
  }

  // pages, the run's pages first.. of the run, into the print view in place of those it held, a slice at
  // a time.
  async function showPages(pages, first, run, job) {
    const w = run.paper.widthTenthsMm / 10;
    const h = run.paper.heightTenthsMm / 10;
    const [pageW, pageH] = run.across ? [h, w] : [w, h];
    await Promise.all([dropPages(), glyphsLoaded()]);
    stopHere(job);
    setPrintStyle([`@page { size: ${run.paper.cssSize} ${run.across ? 'landscape' : 'portrait'}; margin: 0; }`,
      `@media print { #sheets svg.page { width: ${pageW}mm; height: ${pageH}mm; } }`]);
    const { width, height, marks } = run.summary;
    let slice = [];
    let sliceMarks = 0;
    for (const [i, page] of pages.entries()) {
      slice.push(pageMarkup(page, width, height));
      sliceMarks += marks[first + i - 1];
      if (sliceMarks >= MARKS_PER_SLICE || i === pages.length - 1) {
        sheets.insertAdjacentHTML('beforeend', slice.join(''));
        slice = [];
        sliceMarks = 0;
        await yieldToPage();
        stopHere(job);
      }
    }
  }

  // The run's pages in print parts, [first, last] 1-based, in order: as many pages as fit the marks of a
  // part, one at least.
  function printParts(marks) {
    const parts = [];
    let first = 1;
    let held = 0;
    for (let page = 1; page <= marks.length; ++page) {
      const full = fixedPagesPerPrint
        ? page - first === fixedPagesPerPrint
        : page - first === PAGES_PER_PRINT || (page > first && held + marks[page - 1] > MARKS_PER_PRINT);
      if (full) {
        parts.push([first, page - 1]);
        first = page;
        held = 0;
      }
      held += marks[page - 1];
    }
    if (marks.length > 0) parts.push([first, marks.length]);
    return parts;
  }

  // The run's pages to the browser's print dialog, a part at a time, each part drawn by the worker when
  // it is wanted and dropped once the next one comes. window.print() returns when the teacher has closed
  // the dialog.
  async function printRun(run, job) {
    const { sheets: sheetCount, keyPages, marks } = run.summary;
    Object.assign(job.asked, { sheets: sheetCount, keyPages });
    busy.className = 'printing';
    const parts = printParts(marks);
    for (const [n, [first, last]] of parts.entries()) {
      stopHere(job);
      showProgress(await core('printingWords', n + 1, parts.length), first - 1, marks.length);
      const [pages, line] = await Promise.all([core('runPages', run.options, first, last),
        core('madeWords', sheetCount, keyPages, n + 1, parts.length)]);
      stopHere(job);
      await showPages(pages, first, run, job);
      status.textContent = line;
      // Kept as it goes to the print dialog: the worker makes its record while the dialog is open.
      QuorvelHistory.printed(run, sheetsIn(first, Math.min(last, sheetCount)));
      window.print();
      job.done.sheets = Math.min(last, sheetCount);
      job.done.keyPages = Math.max(last - sheetCount, 0);
      if (n + 1 < parts.length) await dropPages();
    }
  }

  // 「1 枚ずつのファイル」: the worker writes each sheet as a PDF of its own and the key's pages one more,
  // all in one ZIP that the browser downloads, while the view shows the run's first pages.
  const localTime = (date) => ({
    year: date.getFullYear(),
    month: date.getMonth() + 1,
    day: date.getDate(),
    hour: date.getHours(),
    minute: date.getMinutes(),
    second: date.getSeconds(),
  });

  async function saveFiles(run, job) {
    const { sheets: sheetCount, keyPages, marks } = run.summary;
    Object.assign(job.asked, { sheets: sheetCount, keyPages });
    busy.className = 'printing';
    const [first, last] = printParts(marks)[0] || [1, 0];
    const preview = core('runPages', run.options, first, last);
    // How far it is goes in the bar, which stays in view; the line in the column would only lag behind.
    status.textContent = '';
    showProgress(await core('filesProgressWords', 0, sheetCount), 0, sheetCount);
    const zipping = ask('runZip', [run.options, localTime(new Date()), run.paper, run.across],
      ({ done, total, words: line }) => showProgress(line, done, total));
    // Both end, whichever fails first, before the run is over.
    const [shown, made] = await Promise.allSettled([preview.then((pages) => showPages(pages, first, run, job)), zipping]);
    for (const outcome of [made, shown]) if (outcome.status === 'rejected') throw outcome.reason;
    const { blob, zip, files } = made.value;
    const line = await core('zipWords', files, zip);
    stopHere(job);
    download(blob, zip);
    status.textContent = line;
    await QuorvelHistory.saved(run, sheetsIn(1, sheetCount));
  }

  // A file the page made, to the browser's downloads.
  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  const sheetsIn = (first, last) => Array.from({ length: Math.max(last - first + 1, 0) }, (_, i) => first + i);

  // --- 「履歴」 (history.js): kept runs' sheets into the same print view and dialog, or a ZIP, as a run's.
  const paperNamed = (name) => papers.find((p) => p.name === name) || papers.find((p) => p.id === paper.value) || papers[0];

  async function printKept(pages, { width, height, paperName }, beforePrint) {
    if (current) return;
    const job = beginJob();
    try {
      await busyWith(job, async () => {
        const run = { paper: paperNamed(paperName), across: width > height, summary: { width, height, marks: pages.map((p) => p.ops.length) } };
        busy.className = 'printing';
        const sheetPages = pages.filter((p) => p.sheet > 0).length;
        await showPages(pages, 1, run, job);
        status.textContent = await core('madeWords', sheetPages, pages.length - sheetPages, 1, 1);
        beforePrint();
        window.print();
      });
    } finally {
      current = null;
    }
  }

  async function zipKept(makeZip, { width, height, paperName }, afterDownload) {
    if (current) return;
    const job = beginJob();
    job.intoFiles = true;
    try {
      await busyWith(job, async () => {
        busy.className = 'printing';
        status.textContent = '';
        const { blob, zip, files } = await makeZip(localTime(new Date()), paperNamed(paperName), width > height,
          ({ done, total, words: line }) => showProgress(line, done, total));
        stopHere(job);
        download(blob, zip);
        status.textContent = await core('zipWords', files, zip);
        await afterDownload();
      });
    } finally {
      current = null;
    }
  }

  // 「同じ設定で新しく」: the fields as the kept run had them, then a click's run of its type.
  function startLike(like) {
    for (const name of ['sheetCount', 'denominatorLimit', 'wholeLimit', 'grade', 'classNumber'])
      fields[name].value = String(like[name]);
    withAnswers.checked = like.withAnswers;
    separate.checked = like.answersOnKey;
    schoolForm.checked = like.schoolForm;
    largePrint.checked = like.largePrint;
    separate.disabled = !withAnswers.checked;
    fields.grade.disabled = fields.classNumber.disabled = !schoolForm.checked;
    lastCount = like.countPerSheet;
    saveSettings();
    start(like.handler, like.countPerSheet, { sheetCount: String(like.sheetCount), touchedType: false });
  }

  const historyPage = {
    core,
    ask,
    localTime,
    download,
    ready: () => ready && !current,
    say: (line) => {
      status.textContent = line;
    },
    canReprint: (any) => {
      reprintable = any;
      if (!current) reprint.disabled = !any;
    },
    printPages: printKept,
    saveZip: zipKept,
    startLike,
  };

  const deliver = (run, job) => {
    glyphsLoaded().catch(() => {}); // on its way while the worker draws; showPages waits for it
    return job.intoFiles ? saveFiles(run, job) : printRun(run, job);
  };

  // What a finger's run will make, with one button to go on; true when the teacher goes on. A browser
  // without <dialog> asks with its own box.
  const question = $('run-question');
  $('run-go').addEventListener('click', () => question.close('go'));
  $('run-cancel').addEventListener('click', () => question.close(''));
  // A tap beside the box is no.
  question.addEventListener('click', (event) => {
    if (event.target === question) question.close('');
  });
  async function runQuestion(typeName, count, sheets) {
    const asked = await core('runQuestion', count, sheets, filesPerSheet.checked);
    if (typeof question.showModal !== 'function') return window.confirm(`${typeName}\n${asked.words}`);
    $('run-question-type').textContent = typeName;
    $('run-question-words').textContent = asked.words;
    $('run-go').textContent = asked.go;
    $('run-cancel').textContent = asked.cancel;
    question.returnValue = '';
    question.showModal();
    return new Promise((resolve) => {
      question.addEventListener('close', () => resolve(question.returnValue === 'go'), { once: true });
    });
  }


  // The skip link takes the keyboard to 作成枚数, the first of the fields.
  document.querySelector('.skip-link').addEventListener('click', (event) => {
    event.preventDefault();
    fields.sheetCount.focus();
  });

  // --- Start: the panel from the core's table, then the kept settings; only then are the controls live.
  // The focus starts on 作成枚数, as in the window, so that a stray Enter prints nothing.
  async function init() {
    startWorker();
    const [types, labels, paperTable, ops, fixedWords] = await Promise.all([core('typeTable'), core('panelLabels'),
      core('papers'), core('drawingOps'), core('words')]);
    papers = paperTable;
    opReader = QuorvelOps.reader(ops);
    words = fixedWords;
    for (const p of papers) paper.append(new Option(p.name, p.id));
    // The fields take the kept settings out of sight, and the panel shows with them: the page is laid out
    // and drawn once, with nothing that changes after. A click on the panel's first moment still finds the
    // controls disabled (the observers of its coming run before this goes on).
    await loadSettings();
    await buildPanel(types, labels);
    panelShown();
    try {
      await QuorvelHistory.attach(historyPage, $('history-open'));
    } catch (error) {
      console.error('「履歴」 did not start', error); // the page prints without it
    }
    await Promise.resolve();
    ready = true;
    controls.disabled = false;
    $('window').setAttribute('aria-busy', 'false');
    document.documentElement.dataset.ready = 'true';
    fields.sheetCount.focus({ preventScroll: true });
    QuorvelHistory.pageStarted();
  }

  // The page's own part of the panel is out of sight until the core's part stands in front of it: shown
  // at first, it would be pushed down the page as the panel came, from under the reader's eyes.
  const panelShown = () => {
    document.documentElement.dataset.panel = 'shown';
  };

  // What went wrong at the start is told in view, with what to try, in the core's words that the site's
  // build put into the page (the core cannot be asked then); the detail goes to the console.
  function startFailed(words, error) {
    panelShown();
    const told = $('start-failed');
    told.textContent = words;
    told.hidden = false;
    console.error(error);
  }
  const started = typeof WebAssembly === 'object'
    ? init().catch((error) => startFailed($('start-failed').dataset.failed, error))
    : Promise.reject(new Error('this browser has no WebAssembly'))
      .catch((error) => startFailed($('start-failed').dataset.noWebassembly, error));

  if ('serviceWorker' in navigator) {
    // A new version of the site replaced the one this browser kept: said once, when it took over.
    navigator.serviceWorker.addEventListener('message', (event) => {
      if (event.data?.type !== 'new-version') return;
      started.then(() => {
        if (words) status.textContent = words.newVersion;
      });
    });
    // Once the page has started: its copy for offline use is not fetched while the page itself loads.
    started.finally(() => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }
})();
