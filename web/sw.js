// The page's service worker: it keeps one build's files in a cache named after that build, serves
// them from there (so the game starts offline), and takes a new build when the browser finds a
// changed copy of this file, which it looks for at every start. The build step fills in the version
// and the file list.

const VERSION = '{{{ VERSION }}}';
const FILES = {{{ FILES }}};
const CACHE = 'tumbleberry-' + VERSION;

self.addEventListener('install', (event) => {
  // Fetched past the HTTP cache, so the new build's files are the ones kept, all or none.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('tumbleberry-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page is asked for with its options (?scene=...): one copy serves them all.
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  const file = name === '' ? 'index.html' : name;
  if (file === null || !FILES.includes(file)) return;  // the rest is asked of the network
  // (Matched by the cache's name, which, unlike opening it, never makes a cache that is gone.)
  event.respondWith(caches.match(file, { cacheName: CACHE }).then((kept) => kept || fetch(request)));
});
