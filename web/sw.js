'use strict';
// Keeps the whole game in the browser's cache so it starts without a network once it has
// loaded. Each build has its own cache, filled completely before it takes over, so the page,
// its code and its data always come from the same build. The tracks' songs, which the game
// fetches only when a race wants one, are cached with the rest, so a race offline has music.
const BUILD = '@BANANA_BUILD_ID@';
const CACHE = 'banana-racer-' + BUILD;
const FILES = ['./', 'index.html', 'banana-racer.js', 'banana-racer.wasm', 'banana-racer.data',
  'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'@BANANA_SONGS@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('banana-racer-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself is asked for with its query (a seed): answer it from the cached page.
  const request = url.pathname.endsWith('/') || url.pathname.endsWith('/index.html')
    ? new Request(url.pathname.endsWith('/') ? './' : 'index.html') : event.request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, {ignoreSearch: true})
    .then((hit) => hit || fetch(event.request))));
});
