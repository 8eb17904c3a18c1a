// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site after the first visit, so the page starts and prints with the network
// off. The build writes the file list and a version made from the files' contents; a new version
// replaces the old cache whole.
//
// Online, every file comes from the server, asked again each time (an unchanged file costs a 304), and
// the cache answers only when the network fails. Served from the cache first, a load showed the version
// of the worker in charge when it began; the browser looks for a new sw.js only seconds after a load, and
// the new worker takes over when it has filled its cache, so a new version on the server reached the
// teacher on the second load at best and on the third when they reloaded at once. One load is also one
// version: all its files come from the server, or all from the one cache of the worker in charge.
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

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request, NO_CACHE).catch(async (error) => {
      // The address may carry ?seed=S; the page is the same file.
      const hit = await caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }));
      if (hit) return hit;
      throw error;
    }));
});
