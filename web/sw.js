// The page's service worker: after the first visit the game starts without a network.
// Everything the page runs lives under one version (a folder named by the build), and one
// cache holds one version, so a page never meets files of another build. A new build is
// taken on the next visit that has a network: the page is asked for from the network first,
// and it names its own version's files.
'use strict';
const VERSION = '@VERSION@';
const PREFIX = 'frostbeam-';
const CACHE = PREFIX + VERSION;
const SHELL = @SHELL@;
const GAME_FILES = @GAME_FILES@;
// On a network that answers too slowly, a page already kept is better than a wait.
const PAGE_TIMEOUT_MS = 5000;
const VERSIONED = /^\/(?:.*\/)?([0-9a-f]{12})\/[^/]+$/;

function scoped(path) {
  return new URL(path, self.registration.scope).href;
}

// A page fetched for this cache must be of this version; a newer one on the server means a
// newer worker is on its way, and this one must not keep a page whose files it lacks.
async function keep(cache, url) {
  if (await cache.match(url)) return;
  const response = await fetch(url, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  if (url === scoped('./')) {
    const text = await response.clone().text();
    if (!text.includes(VERSION)) throw new Error(`the page on the server is not version ${VERSION}`);
  }
  await cache.put(url, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      for (const path of [...SHELL, ...GAME_FILES]) await keep(cache, scoped(path));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

async function page(request) {
  try {
    const answer = await Promise.race([
      fetch(request),
      new Promise((_, reject) => setTimeout(() => reject(new Error('timeout')), PAGE_TIMEOUT_MS)),
    ]);
    if (answer.ok) return answer;
  } catch (e) {
    // Offline or too slow: the page of this worker's version, below.
  }
  const kept = await caches.open(CACHE).then((cache) => cache.match(scoped('./')));
  return kept || Response.error();
}

// A file under a version folder never changes: its own version's cache, else the network
// (and into that version's cache, whichever worker is running).
async function versioned(request, version) {
  const cache = await caches.open(PREFIX + version);
  const kept = await cache.match(request.url);
  if (kept) return kept;
  const answer = await fetch(request);
  if (answer.ok) await cache.put(request.url, answer.clone());
  return answer;
}

async function shell(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request.url, { ignoreSearch: true });
  if (kept) return kept;
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
    return;
  }
  const match = VERSIONED.exec(url.pathname);
  if (match) {
    event.respondWith(versioned(request, match[1]));
    return;
  }
  if (SHELL.some((path) => scoped(path) === url.origin + url.pathname)) event.respondWith(shell(request));
});
