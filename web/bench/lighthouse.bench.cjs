// SPDX-License-Identifier: GPL-3.0-or-later
// The web's own auditor on a teacher's first visit: Lighthouse (pinned in package-lock.json) against
// Debian's chromium, each run a fresh profile with no cache and no service worker, in its mobile profile
// (a slow phone: the CPU 4x slower and a slow network, simulated) and its desktop one, RUNS times each
// (3 by default); prints each run and the medians.
//
// The site is the release archive served as a school serves it, through Debian's nginx with the shipped
// configuration (compression, HTTPS): the simulated slow network counts the bytes that travel, and
// those are nginx's compressed ones, not the plain files a dev server sends.
//
//   scripts/web.sh dist
//   node web/bench/lighthouse.bench.cjs            (starts nginx itself through web/deploy/with-nginx.sh)
//   RUNS=5 node web/bench/lighthouse.bench.cjs
//   QUORVEL_LIGHTHOUSE_JSON=DIR keeps each run's full report as DIR/PROFILE-N.json

'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');

// Outside nginx: start it on the archive and come back through it.
if (!process.env.QUORVEL_HTTPS) {
  const dir = path.join(root, 'build', 'web');
  const archive = fs.existsSync(dir) && fs.readdirSync(dir).find((f) => /^quorvel-web-.*\.tar\.gz$/.test(f));
  if (!archive) {
    console.error('no release archive: run scripts/web.sh dist first');
    process.exit(2);
  }
  const { status } = spawnSync(path.join(root, 'web', 'deploy', 'with-nginx.sh'),
    [path.join(dir, archive), process.execPath, __filename], { stdio: 'inherit' });
  process.exit(status === null ? 1 : status);
}

const { trustFlag } = require('../deploy/trust.cjs');

const RUNS = Number(process.env.RUNS || 3);
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const METRICS = [
  ['total-blocking-time', 'TBT', 'ms'],
  ['interactive', 'TTI', 'ms'],
  ['largest-contentful-paint', 'LCP', 'ms'],
  ['first-contentful-paint', 'FCP', 'ms'],
  ['mainthread-work-breakdown', 'main thread', 'ms'],
];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// One row of figures: the four scores out of 100 and the metrics in ms.
function figures(lhr) {
  const row = {};
  for (const category of CATEGORIES) row[category] = Math.round(lhr.categories[category].score * 100);
  for (const [audit, name] of METRICS) row[name] = Math.round(lhr.audits[audit].numericValue);
  // Lighthouse's measure of this machine's speed at that moment (higher is faster; it falls when other
  // work shares the CPU): the simulated phone is this machine's trace slowed down 4 times, so a busy
  // machine makes a slow phone.
  row['machine'] = Math.round(lhr.environment.benchmarkIndex);
  return row;
}

// What kept a score below 100: the audits of that category that did not pass.
function misses(lhr) {
  const lines = [];
  for (const category of CATEGORIES) {
    if (lhr.categories[category].score === 1) continue;
    for (const ref of lhr.categories[category].auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1)
        lines.push(`${category}: ${ref.id} ${audit.displayValue || ''} (score ${audit.score})`);
    }
  }
  return lines;
}

const show = (row) => [...CATEGORIES.map((c) => `${c} ${row[c]}`), ...METRICS.map(([, name, unit]) => `${name} ${row[name]} ${unit}`),
  `benchmark index ${row.machine}`].join(', ');

async function main() {
  const { default: lighthouse } = await import('lighthouse');
  const { default: desktopConfig } = await import('lighthouse/core/config/desktop-config.js');
  const chromeLauncher = await import('chrome-launcher');
  const keep = process.env.QUORVEL_LIGHTHOUSE_JSON;
  if (keep) fs.mkdirSync(keep, { recursive: true });
  const url = process.env.QUORVEL_HTTPS;
  const version = require('lighthouse/package.json').version;
  console.log(`Lighthouse ${version} on ${url} (nginx, the release archive), ${RUNS} runs per profile`);

  for (const [profile, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const rows = [];
    for (let n = 1; n <= RUNS; ++n) {
      // A fresh profile each time: a first visit, as Lighthouse means it.
      const chrome = await chromeLauncher.launch({
        chromePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
        chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
          trustFlag(process.env.QUORVEL_CERT)],
      });
      try {
        const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, config);
        const { lhr } = result;
        if (lhr.runtimeError) throw new Error(`${profile} run ${n}: ${lhr.runtimeError.message}`);
        if (keep) fs.writeFileSync(path.join(keep, `${profile}-${n}.json`), result.report);
        const row = figures(lhr);
        rows.push(row);
        console.log(`${profile} ${n}: ${show(row)}`);
        for (const line of misses(lhr)) console.log(`  ${line}`);
      } finally {
        await chrome.kill();
      }
    }
    const middle = {};
    for (const key of Object.keys(rows[0])) middle[key] = median(rows.map((row) => row[key]));
    console.log(`${profile} median of ${RUNS}: ${show(middle)}`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
