// Starts the game without a network after the first visit. The build's files carry a
// hash of their content in their names, so a cached one never goes stale; the page
// itself (and this list with it) is asked of the server first, so a new build is
// taken up as soon as there is a network, and its files always come together.
'use strict';
const BUILD = /*kelvora-build*/'';
const FILES = /*kelvora-cache*/[];
const CACHE = `kelvora-${BUILD}`;
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('kelvora-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

async function fromNetwork(request, key) {
  const response = await fetch(request);
  if (response.ok) {
    const cache = await caches.open(CACHE);
    await cache.put(key, response.clone());
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  if (HASHED.test(url.pathname)) {
    // Never changes: the cache first.
    event.respondWith(caches.match(request).then((hit) => hit || fromNetwork(request, request)));
    return;
  }
  // The page (whatever its ?level=), the manifest and icons: the server first, the cache offline.
  const key = request.mode === 'navigate' ? new URL('./', self.location).href : url.href;
  event.respondWith(
    fromNetwork(request, key).catch(() =>
      caches.match(key, { ignoreSearch: true }).then((hit) => hit || Response.error()),
    ),
  );
});
