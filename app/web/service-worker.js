// Keeps the files of one version of the page, named after their content, so the game starts and
// plays offline after the first visit. The page itself is asked for afresh first (a new version
// then arrives at once) and comes from the cache when the network fails. A new version's worker
// removes the caches of the old ones; the saved data (IndexedDB) is never touched here.
const VERSION = /*HEXFALL_VERSION*/null;
const PRECACHE = /*HEXFALL_PRECACHE*/[];
const CACHE = `hexfall-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PRECACHE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('hexfall-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    // The page without its query (?seed=7 and the like) is the one kept.
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put('./', copy));
      }
      return response;
    }).catch(() => caches.match('./', { cacheName: CACHE })));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true })
    .then((kept) => kept || fetch(request)));
});
