// Keeps the page's build so that a visit without a network plays: every file of the build is put in
// the cache when the worker is installed, and each request is answered by the network when there is
// one (so a new build is always the one played online) and from the cache when there is not.
// Requests to other origins (the configuration service, analytics endpoints) are left alone: offline
// they fail as they do on a desktop without a network.
/* global self, caches, fetch */
const CACHE = 'siegepath-build';
const BUILD = ['./', 'index.html', 'siegepath.js', 'siegepath.wasm', 'siegepath.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request.mode === 'navigate' ? 'index.html' : request, response.clone());
      return response;
    } catch (offline) {
      // A page's query (?autoplay&seed=3) is its command line: any of them is the same index.html.
      const kept = request.mode === 'navigate' ? await cache.match('index.html') : await cache.match(request);
      if (kept) return kept;
      throw offline;
    }
  })());
});
