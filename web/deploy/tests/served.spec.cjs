// SPDX-License-Identifier: GPL-3.0-or-later
// The release archive, unpacked and served through nginx with the shipped configuration, over HTTPS: the
// headers of every file, the way from plain HTTP, and the page in chromium as a teacher meets it (first
// visit, offline start, a new version on the server).
'use strict';
const { test, expect } = require('@playwright/test');
const fs = require('node:fs');
const path = require('node:path');
const http = require('node:http');
const https = require('node:https');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..', '..');
const docroot = process.env.QUORVEL_DOCROOT;
const cert = fs.readFileSync(process.env.QUORVEL_CERT);
const accessLogLines = () => fs.readFileSync(process.env.QUORVEL_ACCESS_LOG, 'utf8').split('\n').filter(Boolean).length;

// One request, answered whole; https trusts the test's certificate only.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const lib = url.startsWith('https:') ? https : http;
    lib.get(url, { headers: { 'accept-encoding': 'gzip', ...headers }, ca: cert }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

function siteFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => (entry.isDirectory()
    ? siteFiles(path.join(dir, entry.name), `${prefix}${entry.name}/`)
    : [`${prefix}${entry.name}`]));
}

// What the browser needs of each kind of file: a script under nosniff runs only with a JavaScript type,
// WebAssembly compiles while downloading only as application/wasm. The licence's text is not compressed.
const KINDS = {
  '.html': { type: /^text\/html; charset=utf-8$/, gzip: true },
  '.js': { type: /^(application|text)\/javascript; charset=utf-8$/, gzip: true },
  '.css': { type: /^text\/css\b/, gzip: true },
  '.svg': { type: /^image\/svg\+xml$/, gzip: true },
  '.png': { type: /^image\/png$/, gzip: false },
  '.wasm': { type: /^application\/wasm$/, gzip: true },
  '.webmanifest': { type: /^application\/manifest\+json$/, gzip: true },
  '.txt': { type: /^text\/plain\b/, gzip: false },
};

const pagePolicy = () => fs.readFileSync(path.join(docroot, 'index.html'), 'utf8')
  .match(/http-equiv="Content-Security-Policy" content="([^"]+)"/)[1];

test('every file of the site comes with its type, compressed, revalidated by ETag, and with the page\'s policies', async () => {
  const policy = `${pagePolicy()}; frame-ancestors 'none'`;
  const files = siteFiles(docroot);
  expect(files).toContain('quorvel_core.wasm');
  for (const file of ['', ...files]) {
    const kind = KINDS[path.extname(file || 'index.html')];
    expect(kind, `a kind for ${file}`).toBeDefined();
    const response = await get(`${process.env.QUORVEL_HTTPS}${file}`);
    const h = response.headers;
    const what = `/${file}`;
    expect(response.status, what).toBe(200);
    expect(h['content-type'], what).toMatch(kind.type);
    expect(h['content-encoding'], what).toBe(kind.gzip ? 'gzip' : undefined);
    const body = kind.gzip ? zlib.gunzipSync(response.body) : response.body;
    expect(body.equals(fs.readFileSync(path.join(docroot, file || 'index.html'))), `${what} is the file`).toBe(true);
    // Kept, but asked again before every use; an unchanged file costs no body.
    expect(h['cache-control'], what).toBe('no-cache');
    expect(h.etag, what).toBeTruthy();
    expect((await get(`${process.env.QUORVEL_HTTPS}${file}`, { 'if-none-match': h.etag })).status, what).toBe(304);
    expect(h['content-security-policy'], what).toBe(policy);
    expect(h['x-content-type-options'], what).toBe('nosniff');
    expect(h['referrer-policy'], what).toBe('no-referrer');
    expect(h['permissions-policy'], what).toMatch(/^[a-z-]+=\(\)(, [a-z-]+=\(\))+$/);
  }
});

test('plain HTTP sends the browser to the same address over HTTPS', async () => {
  const cases = [
    // [path, Host header, where it must lead]
    ['?seed=7', undefined, 'https://127.0.0.1/?seed=7'],
    ['glyphs/app-icon.svg', undefined, 'https://127.0.0.1/glyphs/app-icon.svg'],
    ['', 'quorvel.school.example', 'https://quorvel.school.example/'],
  ];
  for (const [file, host, location] of cases) {
    const response = await get(`${process.env.QUORVEL_HTTP}${file}`, host ? { host } : {});
    expect(response.status, file).toBe(301);
    expect(response.headers.location, file).toBe(location);
  }
});

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => {
    window.__prints = 0;
    window.print = () => {
      window.__prints += 1;
    };
    window.__workerMessages = [];
    navigator.serviceWorker.addEventListener('message', (event) => window.__workerMessages.push(event.data));
  });
});

const prints = (page) => page.evaluate(() => window.__prints);
const sheetsView = (page) => page.getByRole('region', { name: '印刷プレビュー' });

async function load(page, how) {
  await how();
  await expect(page.locator('html')).toHaveAttribute('data-ready', 'true');
}

async function printOne(page, sheets = 1) {
  await page.getByLabel('作成枚数').fill(String(sheets));
  const before = await prints(page);
  await page.getByRole('button', { name: '分数のかけ算・約分あり・分数×分数・10 問' }).click();
  await expect(sheetsView(page).locator('svg[data-sheet]')).toHaveCount(sheets);
  expect(await prints(page)).toBe(before + 1);
}

test('chromium starts the page over HTTPS, the service worker takes it over, 3 sheets print, and offline it starts and prints', async ({ page, context }) => {
  const troubles = [];
  page.on('pageerror', (error) => troubles.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error' || /Permissions-Policy|Unrecognized feature/i.test(message.text())) troubles.push(message.text());
  });
  await load(page, () => page.goto(''));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);
  await printOne(page, 3);

  // Every feature the header names is one this browser knows, and refused.
  const named = (await get(process.env.QUORVEL_HTTPS)).headers['permissions-policy'].split(', ').map((d) => d.split('=')[0]);
  const refused = await page.evaluate((features) => features.map((f) =>
    [f, document.featurePolicy.features().includes(f), document.featurePolicy.allowsFeature(f)]), named);
  for (const [feature, known, allowed] of refused) expect({ feature, known, allowed }).toEqual({ feature, known: true, allowed: false });

  await context.setOffline(true);
  const asked = accessLogLines();
  await load(page, () => page.reload());
  await printOne(page);
  expect(accessLogLines(), 'nothing reached the server while offline').toBe(asked);
  await context.setOffline(false);
  // A first visit is not a new version.
  expect(await page.evaluate(() => window.__workerMessages)).toEqual([]);
  expect(troubles).toEqual([]);
});

// A second build of the site with one file changed: the style sheet sets a mark the page can read.
function buildSecondVersion(out) {
  const pageDir = fs.mkdtempSync(path.join(path.dirname(docroot), 'page-'));
  fs.cpSync(path.join(root, 'web', 'site'), pageDir, { recursive: true });
  fs.appendFileSync(path.join(pageDir, 'style.css'), '\n:root { --quorvel-test-build: 2; }\n');
  execFileSync(process.execPath, [path.join(root, 'web', 'build-site.cjs'), path.join(root, 'build', 'wasm', 'web'), out, pageDir],
    { env: { ...process.env, NODE_PATH: '/usr/share/nodejs' }, stdio: 'pipe' });
  fs.rmSync(pageDir, { recursive: true });
  return fs.readFileSync(path.join(out, 'sw.js'), 'utf8').match(/const VERSION = '([^']+)'/)[1];
}

// What the page says when the new version has taken over, in the core's words.
const NEW_VERSION = 'Quorvel が新しい版になりました。';

const build = (page) => page.evaluate(() =>
  getComputedStyle(document.documentElement).getPropertyValue('--quorvel-test-build').trim() || '1');

test('a new version put in place of the old one is used on the next load, offline after that, and said once', async ({ page, context }) => {
  const second = `${docroot}.2`;
  const secondVersion = buildSecondVersion(second);
  await load(page, () => page.goto(''));
  await page.evaluate(() => navigator.serviceWorker.ready);
  expect(await build(page)).toBe('1');

  // Put in place as the archive's README says: whole, in one move.
  fs.renameSync(docroot, `${docroot}.1`);
  fs.renameSync(second, docroot);
  await load(page, () => page.reload());
  expect(await build(page)).toBe('2');
  // The browser looks for a new sw.js a few seconds into the load; the new worker then fills its cache
  // and takes over, and only then does the page start offline in the new version.
  await expect.poll(() => page.evaluate(() => window.__workerMessages), { timeout: 20000 })
    .toEqual([{ type: 'new-version', version: secondVersion }]);
  await expect(page.getByRole('status')).toHaveText(NEW_VERSION);

  await context.setOffline(true);
  await load(page, () => page.reload());
  expect(await build(page)).toBe('2');
  await printOne(page);
  await context.setOffline(false);

  await load(page, () => page.reload());
  expect(await build(page)).toBe('2');
  await expect(page.getByRole('status')).toBeEmpty();
  await printOne(page);
  expect(await page.evaluate(() => window.__workerMessages), 'said on one load only').toEqual([]);
});
