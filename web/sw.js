'use strict';
// Keeps the game in the browser's cache so it starts without a network once it has loaded,
// without fetching anything a second time: the page hands over the files it has already
// fetched (taken from the browser's own cache), and from then on every file the page fetches
// (another screen's art, a track's song when first played) is kept as it passes. Each build has
// its own cache, and a new build's worker drops the old one, so the page, its code and its data
// always come from one build.
const BUILD = '@BANANA_BUILD_ID@';
const CACHE = 'banana-racer-' + BUILD;

// The first worker takes over at once. A new build's worker waits until no page of the old
// build is open: an old page still fetches the old build's art and songs, which only the old
// cache has.
self.addEventListener('install', () => {
  if (!self.registration.active) self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('banana-racer-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

/** Keeps `response` for `key` when it is a whole, good answer from this site. */
const keep = (cache, key, response) => {
  if (response && response.ok && response.status === 200 && response.type === 'basic') {
    return cache.put(key, response);
  }
  return undefined;
};
/** The files on their way into the cache, by address: asked for again meanwhile, they are
 * awaited rather than fetched a second time. */
const arriving = new Map();
const once = (key, work) => {
  if (!arriving.has(key)) {
    arriving.set(key, work().catch(() => undefined).finally(() => arriving.delete(key)));
  }
  return arriving.get(key);
};

// The files the page fetched before this worker was there: read from the browser's cache, where
// they are (a file missing there is fetched, once).
self.addEventListener('message', (event) => {
  // Only a page of this build hands its files over: an old page's are the old build's.
  const urls = event.data && event.data.build === BUILD && Array.isArray(event.data.keep)
    ? event.data.keep : [];
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(urls.map((url) => {
    const key = new URL(url, self.location.href).href.split('?')[0];
    return (arriving.get(key) || Promise.resolve()).then(() =>
      cache.match(key, {ignoreSearch: true})).then((hit) => hit || once(key, () =>
      fetch(new Request(url, {cache: 'force-cache'})).then((r) => keep(cache, key, r))));
  }))));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  // The score server's answers are never kept: a board read offline is no board.
  if (url.origin !== self.location.origin || url.pathname.includes('/v1/')) return;
  const key = event.request.url.split('?')[0];
  event.respondWith(caches.open(CACHE).then((cache) => (arriving.get(key) || Promise.resolve())
    .then(() => cache.match(event.request, {ignoreSearch: true})).then((hit) => {
      if (hit) return hit;
      const answer = fetch(event.request);
      // Copied before the page reads the answer: the copy goes into the cache.
      once(key, () => answer.then((response) => keep(cache, key, response.clone())));
      return answer;
    })));
});
