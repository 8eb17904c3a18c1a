// SPDX-License-Identifier: GPL-3.0-or-later
// 「履歴」 in headless chromium from 127.0.0.1: what keeping a count button's 30 sheets of 30 costs (the
// worker's run file, the page's write into IndexedDB and the weighing against the limits, within
// history.js's 'quorvel-keep' measure, the threads' running time from a trace) beside the click to the print
// call, which it follows without delaying;
// 「履歴」 opened with 100 runs kept, from the click to its rows shown and the newest run's sheets in the
// field; then a run kept into that full store. Medians of RUNS.
//
//   node web/bench/history.bench.cjs [SITE=build/web/site] [RUNS=7]
'use strict';
const path = require('node:path');
const { serveSite, launchChromium } = require('./benchkit.cjs');
const { keepCopies } = require('../testkit/page.cjs');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(root, process.argv[2] || 'build/web/site');
const runs = Number(process.argv[3] || 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// What the threads of the browser spent on keeping, from a trace of the click: the time each thread ran
// (not the time it waited for a core, which on a machine of two cores busy laying out the pages just
// printed is most of the time that passes), between the worker asked for the run's file and the run kept
// and weighed. The page: its tasks that took a worker's answer or an IndexedDB request or event (not the
// layout and paint of the pages it just showed). The worker: all its tasks (it does nothing else then).
// The browser: its own work in IndexedDB, each of its outermost steps once.
function keepingCpu(trace) {
  const events = JSON.parse(trace).traceEvents;
  const threads = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}/${e.tid}`, e.args.name);
  const thread = (e) => threads.get(`${e.pid}/${e.tid}`);
  const keep = events.filter((e) => e.name === 'quorvel-keep');
  const from = Math.min(...keep.map((e) => e.ts));
  const to = Math.max(...keep.map((e) => e.ts));
  const page = keep[0].pid;
  const within = (e) => e.ph === 'X' && e.ts >= from && e.ts <= to;
  const inside = (outer, e) => e !== outer && e.pid === outer.pid && e.tid === outer.tid && outer.ts <= e.ts
    && e.ts + (e.dur ?? 0) <= outer.ts + outer.dur;
  const ms = (list) => list.reduce((sum, e) => sum + (e.tdur ?? e.dur), 0) / 1000;
  const tasks = (name) => events.filter((e) => within(e) && e.pid === page && thread(e) === name
    && e.name === 'ThreadControllerImpl::RunTask');
  const keeping = events.filter((e) => within(e) && e.pid === page && thread(e) === 'CrRendererMain'
    && (e.cat === 'IndexedDB' || e.name === 'HandlePostMessage'));
  const pageTasks = tasks('CrRendererMain').filter((task) => keeping.some((e) => inside(task, e)));
  const store = events.filter((e) => within(e) && e.cat === 'IndexedDB' && e.pid !== page);
  const outermost = store.filter((e) => !store.some((o) => inside(o, e)));
  return { page: ms(pageTasks), worker: ms(tasks('DedicatedWorker thread')), store: ms(outermost) };
}

// A click on 30 sheets of 30 and its run kept: the click to the print call, and the keep's figures.
async function keptRun(browser, page) {
  await page.evaluate(() => {
    window.__printedAt = 0;
  });
  await page.fill('#sheetCount', '30');
  await page.dispatchEvent('#sheetCount', 'change');
  await browser.startTracing(page, { categories: ['toplevel', 'IndexedDB', 'blink.user_timing', 'devtools.timeline'] });
  const clicked = await page.evaluate(() => {
    const t = performance.now();
    document.getElementById('BitBtn68').click(); // Image9, 30 a sheet
    return t;
  });
  await page.waitForFunction(() => window.__printedAt && performance.getEntriesByName('quorvel-keep').length > 0);
  const cpu = keepingCpu(String(await browser.stopTracing()));
  const kept = await page.evaluate((at) => ({ print: window.__printedAt - at, calls: window.__prints,
    known: performance.getEntriesByName('quorvel-keep')[0].duration }), clicked);
  return { ...kept, ...cpu, cpu: cpu.page + cpu.worker + cpu.store };
}

async function main() {
  const { server, address } = await serveSite(site);
  const browser = await launchChromium();
  const first = []; // into an empty store
  const full = []; // with 100 runs kept already
  const opens = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1366, height: 768 } });
      const page = await context.newPage();
      await page.addInitScript(() => {
        window.__prints = 0;
        window.print = () => {
          window.__prints += 1;
          window.__printedAt = performance.now();
        };
      });
      await page.goto(`${address}?seed=${i + 1}`);
      await page.waitForSelector('html[data-ready="true"]');
      first.push(await keptRun(browser, page));

      // 99 more runs like it in the browser's store (as many as the limits keep), then the page anew.
      await keepCopies(page, 99);
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
      opens.push(await page.evaluate(async () => {
        const t = performance.now();
        document.getElementById('history-open').click();
        await new Promise((resolve) => {
          const look = () => (document.querySelectorAll('#history-runs tbody tr').length === 100
            && document.getElementById('history-sheets').value !== '' ? resolve() : requestAnimationFrame(look));
          look();
        });
        return performance.now() - t;
      }));

      // The same run again, into the full store: its write drops the oldest.
      await page.click('#history-close');
      full.push(await keptRun(browser, page));
      await context.close();
    }
  } finally {
    await browser.close();
    server.kill();
  }
  const figures = (label, values) => `${label}: median ${median(values).toFixed(1)} ms (${values.map((t) => t.toFixed(1)).join(' ')})`;
  for (const [name, kept] of [['into an empty store', first], ['into a store of 100 runs', full]]) {
    const print = median(kept.map((k) => k.print));
    const cpu = median(kept.map((k) => k.cpu));
    console.log(`30 sheets of 30, ${name} (print calls: ${[...new Set(kept.map((k) => k.calls))].join(', ')}):`);
    console.log(`  ${figures('click to print call', kept.map((k) => k.print))}`);
    // The keeping starts at the print call and delays nothing.
    console.log(`  ${figures('keeping, its work (threads running)', kept.map((k) => k.cpu))} = ${(100 * cpu / print).toFixed(1)} % of the click to print call`);
    console.log(`    ${figures('the page', kept.map((k) => k.page))}`);
    console.log(`    ${figures('the worker', kept.map((k) => k.worker))}`);
    console.log(`    ${figures('the browser writing and reading', kept.map((k) => k.store))}`);
    console.log(`  ${figures('keeping, from the print call to kept (time passing)', kept.map((k) => k.known))}`);
  }
  console.log(figures('「履歴」 open with 100 runs kept', opens));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
