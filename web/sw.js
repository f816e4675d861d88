// Juggle's service worker: keeps the whole site in one cache per build, so a reload with no network
// still starts the game. The build step replaces the build id below with a hash of the built files, so a
// new build installs a new worker, fills a new cache and removes the old one.
'use strict';

const CACHE = 'juggle-__JUGGLE_BUILD_ID__';
const SITE = [
  './',
  'index.html',
  'juggle.js',
  'juggle.wasm',
  'juggle.data',
  'manifest.webmanifest',
  'icons/icon.svg',
  'icons/icon-192.png',
  'icons/icon-512.png',
  'icons/icon-maskable-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'reload' skips the HTTP cache: the files must be this build's, not an older copy.
    await cache.addAll(SITE.map((path) => new Request(path, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('juggle-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// Only the game's own files are answered here: any other page or file under the same folder (a
// privacy page beside the game, say) is the network's, neither replaced by the game nor kept.
const OWN = new Set(SITE.map((path) => new URL(path, self.registration.scope).href));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (request.method !== 'GET' || !OWN.has(url.href)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // A navigation may carry a query (a shared link's "?ref=..."): the page is the same one.
    const cached = request.mode === 'navigate'
      ? (await cache.match(request, { ignoreSearch: true })) || (await cache.match('index.html'))
      : await cache.match(request);
    if (cached) return cached;
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') await cache.put(request, response.clone());
    return response;
  })());
});
