// The offline copy of the page. The build writes the list of files with a revision each (their
// content's hash); a new list is a new version, which installs beside the old one and waits
// until the player taps "update" (the page posts skip-waiting), so nothing swaps mid-level.
// The CJK faces are kept once fetched rather than precached: a Latin player never needs them.
'use strict';
const PRECACHE = self.__QUIBBLE_PRECACHE || [];
const VERSION = self.__QUIBBLE_VERSION || 'dev';
const CACHE = 'quibble-' + VERSION;
const FONTS = 'quibble-fonts';
const scope = new URL(self.registration.scope);
const urlOf = (path) => new URL(path, scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(PRECACHE.map((entry) =>
    // Hashed names are immutable (the HTTP cache may answer); the others are asked again.
    fetch(urlOf(entry.url), { cache: entry.hashed ? 'default' : 'no-cache' }).then((r) => {
      if (!r.ok) throw new Error(entry.url + ': HTTP ' + r.status);
      return cache.put(urlOf(entry.url), r);
    })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
    .filter((k) => k.startsWith('quibble-') && k !== CACHE && k !== FONTS)
    .map((k) => caches.delete(k)))).then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'skip-waiting') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(scope.href)) return;
  if (request.mode === 'navigate') {
    // The page's address carries its arguments (?lang=, ?level=): one copy answers them all.
    event.respondWith(caches.open(CACHE).then((cache) =>
      cache.match(urlOf('index.html')).then((hit) => hit || fetch(request))));
    return;
  }
  const path = request.url.slice(scope.href.length).replace(/[?#].*$/, '');
  if (path.startsWith('fonts/')) {
    event.respondWith(caches.open(FONTS).then((cache) => cache.match(request).then((hit) =>
      hit || fetch(request).then((r) => {
        if (r.ok) cache.put(request, r.clone());
        return r;
      }))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(urlOf(path)).then((hit) => hit || fetch(request))));
});
