// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site after the first visit, so the page starts and prints with the network
// off. The build writes the file list and a version made from the files' contents; a new version
// replaces the old cache whole.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = `quorvel-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The address may carry ?seed=S; the page is the same file.
  event.respondWith(
    caches.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)));
});
