// SPDX-License-Identifier: GPL-3.0-or-later
// A long run in headless chromium from 127.0.0.1: 9999 sheets of 30 with 「答えつき」 and 「答えは別紙」, once
// to the print dialog in parts (the dialog replaced by a mark that notes the pages in view) and once as
// 「1 枚ずつのファイル」 to the ZIP's download. For each: when the first print call came, how many calls and
// the time to the last; the ZIP's time and size; the browser's memory at its highest; the page's longest
// freeze. Then one print part through chromium's own print, which the mark does not measure.
//
// Memory: every 50 ms, the resident set (VmRSS) of every process of the browser (the browser process and
// all it started: renderers, GPU, network and storage services, zygotes), summed, from /proc. The sum
// counts the pages processes share (the browser's own code) once per process, so it is above what the
// machine gives up; their proportional share (Pss, from smaps_rollup), summed, is given beside it.
// Freezes: in the page, from the click to the end, the longest task a PerformanceObserver for 'longtask'
// reports, the longest gap between the ticks of a 10 ms interval timer (less the 10 ms), and the longest
// time between two animation frames.
//
//   node web/bench/longrun.bench.cjs [SITE=build/web/site] [SHEETS=9999] [print|zip|part|both=both]

'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { serveSite, launchChromium } = require('./benchkit.cjs');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(root, process.argv[2] || 'build/web/site');
const sheets = Number(process.argv[3] || 9999);
const which = process.argv[4] || 'both';
const MB = (kB) => `${(kB / 1024).toFixed(0)} MB`;
const byProcess = (by) => Object.entries(by).sort((a, b) => b[1] - a[1]).map(([kind, kB]) => `${kind} ${MB(kB)}`).join(', ');

// Every process below pid, pid itself included.
function descendants(pid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone while read
    }
  }
  const all = [];
  const walk = (p) => {
    all.push(p);
    for (const c of children.get(p) || []) walk(c);
  };
  walk(pid);
  return all;
}

function field(text, name) {
  const m = text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'));
  return m ? Number(m[1]) : 0;
}

// The browser's processes' memory, sampled until stopped: the highest sums seen, in kB. Playwright starts
// the browser from this process; its other children (the site's server) are left out.
function memorySampler(others) {
  const browser = () => descendants(process.pid).filter((p) => p !== process.pid && !others.includes(p));
  let processes = browser();
  const peak = { rss: 0, pss: 0, at: 0, by: {} };
  let started = Date.now();
  const rescan = setInterval(() => {
    processes = browser();
  }, 500);
  const sample = setInterval(() => {
    let rss = 0;
    let pss = 0;
    const by = {};
    for (const p of processes) {
      try {
        const own = field(fs.readFileSync(`/proc/${p}/smaps_rollup`, 'utf8'), 'Pss');
        rss += field(fs.readFileSync(`/proc/${p}/status`, 'utf8'), 'VmRSS');
        pss += own;
        const kind = (/--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${p}/cmdline`, 'utf8')) || [, 'browser'])[1];
        by[kind] = (by[kind] || 0) + own;
      } catch {
        // ended between the scan and the sample
      }
    }
    if (rss > peak.rss) Object.assign(peak, { rss, at: Date.now() - started });
    if (pss > peak.pss) peak.by = by;
    peak.pss = Math.max(peak.pss, pss);
  }, 50);
  return {
    peak,
    reset() {
      Object.assign(peak, { rss: 0, pss: 0, at: 0, by: {} });
      started = Date.now();
    },
    stop() {
      clearInterval(rescan);
      clearInterval(sample);
    },
  };
}

// Before the page's own scripts: the print dialog as a mark, a large run's question answered yes, and
// the freeze probes, started by __startProbes().
function initScript() {
  window.__prints = [];
  window.print = () => {
    const pages = document.querySelectorAll('#sheets svg.page');
    window.__prints.push({
      at: performance.now(),
      pages: pages.length,
      first: pages[0] && (pages[0].dataset.sheet ? `s${pages[0].dataset.sheet}` : `k${pages[0].dataset.keyPage}`),
    });
  };
  window.confirm = () => true;
  window.__startProbes = () => {
    const probe = { longestTask: 0, longestGap: 0, longestFrame: 0 };
    let lastFrame = performance.now();
    const frame = (now) => {
      probe.longestFrame = Math.max(probe.longestFrame, now - lastFrame);
      lastFrame = now;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    window.__probe = probe;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) probe.longestTask = Math.max(probe.longestTask, entry.duration);
    }).observe({ type: 'longtask' });
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      probe.longestGap = Math.max(probe.longestGap, now - last - 10);
      last = now;
    }, 10);
  };
}

async function openPage(browser, address) {
  const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1366, height: 768 },
    acceptDownloads: true });
  const page = await context.newPage();
  await page.addInitScript(initScript);
  await page.goto(`${address}?seed=20261215`);
  await page.waitForSelector('html[data-ready="true"]');
  await page.fill('#sheetCount', String(sheets));
  await page.dispatchEvent('#sheetCount', 'change');
  await page.check('#withAnswers');
  await page.check('#answersOnSeparateSheet');
  return { context, page };
}

async function printRun(browser, address, memory) {
  const { context, page } = await openPage(browser, address);
  memory.reset();
  const clicked = await page.evaluate(() => {
    window.__startProbes();
    const t = performance.now();
    document.getElementById('BitBtn68').click(); // Image9, 30 a sheet
    return t;
  });
  // The last part is printed when the status line says n/n and as many calls came.
  await page.waitForFunction(() => {
    const m = document.getElementById('status').textContent.match(/（(\d+)\/(\d+) 回目の印刷）/);
    return m && m[1] === m[2] && window.__prints.length === Number(m[2]);
  }, null, { timeout: 30 * 60000, polling: 200 });
  const { prints, probe } = await page.evaluate(() => ({ prints: window.__prints, probe: window.__probe }));
  const peak = { ...memory.peak };
  await context.close();
  const pages = prints.reduce((sum, p) => sum + p.pages, 0);
  const sizes = [...new Set(prints.map((p) => p.pages))].join('/');
  console.log(`print, ${sheets} sheets of 30 with their key: first print call after ${((prints[0].at - clicked) / 1000).toFixed(1)} s, ` +
    `${prints.length} calls (${pages} pages, ${sizes} a call), the last after ${((prints.at(-1).at - clicked) / 1000).toFixed(1)} s`);
  console.log(`  memory at most ${MB(peak.rss)} (sum of RSS; sum of Pss ${MB(peak.pss)}), ` +
    `${(peak.at / 1000).toFixed(0)} s in; longest task ${probe.longestTask.toFixed(0)} ms, longest timer gap ${probe.longestGap.toFixed(0)} ms, between frames ${probe.longestFrame.toFixed(0)} ms`);
  console.log(`  Pss at its highest by process: ${byProcess(peak.by)}`);
}

async function zipRun(browser, address, memory) {
  const { context, page } = await openPage(browser, address);
  await page.check('#filesPerSheet');
  memory.reset();
  const downloading = page.waitForEvent('download', { timeout: 30 * 60000 });
  const started = Date.now();
  await page.evaluate(() => {
    window.__startProbes();
    document.getElementById('BitBtn68').click();
  });
  const download = await downloading;
  const seconds = (Date.now() - started) / 1000;
  const bytes = fs.statSync(await download.path()).size;
  await page.waitForFunction(() => /ダウンロードしました/.test(document.getElementById('status').textContent));
  const probe = await page.evaluate(() => window.__probe);
  const peak = { ...memory.peak };
  await context.close();
  console.log(`ZIP, ${sheets} sheets of 30 with their key: ${seconds.toFixed(1)} s to the download, ${(bytes / 1e6).toFixed(0)} MB`);
  console.log(`  memory at most ${MB(peak.rss)} (sum of RSS; sum of Pss ${MB(peak.pss)}), ` +
    `${(peak.at / 1000).toFixed(0)} s in; longest task ${probe.longestTask.toFixed(0)} ms, longest timer gap ${probe.longestGap.toFixed(0)} ms, between frames ${probe.longestFrame.toFixed(0)} ms`);
  console.log(`  Pss at its highest by process: ${byProcess(peak.by)}`);
}

// What the print dialog itself costs, which the mark in place of the dialog does not: chromium's own
// print of one part (page.pdf lays the page out for print and draws it as the preview does), here 80 sheets
// of 30, about 17 000 marks.
async function printedPart(browser, address, memory) {
  const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  await page.addInitScript(initScript);
  await page.goto(`${address}?seed=20261215`);
  await page.waitForSelector('html[data-ready="true"]');
  await page.fill('#sheetCount', '80');
  await page.dispatchEvent('#sheetCount', 'change');
  await page.click('#BitBtn68');
  await page.waitForFunction(() => window.__prints.length === 1 && document.querySelector('main').getAttribute('aria-busy') === 'false');
  const marks = await page.evaluate(() => document.querySelectorAll('#sheets svg.page > *').length);
  await page.emulateMedia({ media: 'print' });
  memory.reset();
  const started = Date.now();
  const pdf = await page.pdf({ preferCSSPageSize: true });
  const seconds = (Date.now() - started) / 1000;
  const peak = { ...memory.peak };
  await context.close();
  console.log(`a part of ${marks} marks through chromium's print: ${seconds.toFixed(1)} s, ${(pdf.length / 1e6).toFixed(1)} MB of PDF, ` +
    `memory at most ${MB(peak.rss)} (sum of RSS; sum of Pss ${MB(peak.pss)})`);
}

async function main() {
  const { server, address } = await serveSite(site);
  let browser;
  let memory;
  try {
    browser = await launchChromium();
    memory = memorySampler(descendants(server.pid));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    console.log(`browser started: ${MB(memory.peak.rss)} (sum of RSS)`);
    if (which === 'both' || which === 'print') await printRun(browser, address, memory);
    if (which === 'both' || which === 'zip') await zipRun(browser, address, memory);
    if (which === 'both' || which === 'part') await printedPart(browser, address, memory);
  } finally {
    if (memory) memory.stop();
    if (browser) await browser.close();
    server.kill();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
