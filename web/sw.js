// The site's service worker: the whole game (page, code, packaged assets, manifest, icons)
// in one cache named after the build, so the game starts and plays without a network.
// A new build has a new name: it is fetched whole when the page next loads, takes over when
// the running page says so (once that page has everything it needs in memory, so one page
// never mixes two builds' files) and deletes the caches of older builds; the page then
// tells the player that an update is ready.
// web/site.cmake writes the build id and the file list in.
const BUILD = '@MF_BUILD_ID@';
const FILES = [@MF_SITE_FILES@];
const CACHE = 'marblefall-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's own HTTP cache: every file of this build, from the server.
    await cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'})));
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('marblefall-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page at any address of the site ("?level=3", "?dpr=1") is the one page.
    const hit = request.mode === 'navigate' ? await cache.match('index.html')
                                            : await cache.match(request, {ignoreSearch: true});
    return hit || fetch(request);
  })());
});
