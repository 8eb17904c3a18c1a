// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site after the first visit, so the page starts and prints with the network
// off. The build writes the file list and a version made from the files' contents; a new version
// replaces the old cache whole.
//
// Online, every file comes from the server, asked again each time (an unchanged file costs a 304), and
// the cache answers only when the network fails or the server is slow to begin its answer. Served from
// the cache first, a load showed the version of the worker in charge when it began; the browser looks
// for a new sw.js only seconds after a load, and the new worker takes over when it has filled its cache,
// so a new version on the server reached the teacher on the second load at best and on the third when
// they reloaded at once. One load is also one version: once the cache answers a load, the rest of it
// comes from the same cache.
//
// When this version replaces an older one it tells every open page, once: { type: 'new-version', version }.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = `quorvel-${VERSION}`;

// Past the HTTP cache's own freshness: a host that gives the files a max-age must not hand back the
// previous version's copy, neither to a load nor to the new cache.
const NO_CACHE = { cache: 'no-cache' };

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, NO_CACHE))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const older = (await caches.keys()).filter((key) => key.startsWith('quorvel-') && key !== CACHE);
    await Promise.all(older.map((key) => caches.delete(key)));
    await self.clients.claim();
    if (older.length === 0) return; // the first visit: nothing was replaced
    for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
      client.postMessage({ type: 'new-version', version: VERSION });
  })());
});

// A network that hangs rather than fails (a school's proxy, a Wi-Fi with no way out) would keep the
// teacher waiting for ever: the server has this long to begin its answer before the cache gives it.
const SERVER_WAIT_MS = 3000;

// The loads (clients) answered from the cache: the rest of such a load comes from the same cache, not
// partly from a server that has woken up with another version. A page's worker is a client of its own,
// tied to its page when the browser names it (resultingClientId) as the page asks for worker.js.
const fromCache = new Set();

async function cached(request) {
  // The address may carry ?seed=S; the page is the same file.
  return caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }));
}

async function answer(event) {
  const { request } = event;
  const load = event.resultingClientId || event.clientId;
  // A request of no client (an empty id) belongs to no load.
  const servedFromCache = (hit) => {
    if (event.clientId) fromCache.add(event.clientId);
    if (load) fromCache.add(load);
    return hit;
  };
  if (fromCache.has(event.clientId) || fromCache.has(load)) {
    const hit = await cached(request);
    if (hit) return servedFromCache(hit);
  }
  const stop = new AbortController();
  const asked = fetch(request, { ...NO_CACHE, signal: stop.signal });
  let waited;
  const late = new Promise((resolve) => {
    waited = setTimeout(resolve, SERVER_WAIT_MS);
  });
  try {
    const first = await Promise.race([asked, late]);
    if (first) return first;
    // No answer yet: the cache's, if it has the file; else the server may still answer.
    const hit = await cached(request);
    if (!hit) return await asked;
    stop.abort();
    return servedFromCache(hit);
  } catch (error) {
    const hit = await cached(request);
    if (!hit) throw error;
    return servedFromCache(hit);
  } finally {
    clearTimeout(waited);
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(event));
});
