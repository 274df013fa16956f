"use strict";
// The page's service worker: it keeps the page's files in a cache of this version and serves
// them from there, so that the page opens and converts without a network once it has been
// loaded. scripts/build-web writes the version (the project's version and a hash of the files)
// and the list of the files. A new version is installed beside the old one when the page is
// opened online; it takes over, and the old cache is deleted, when no page of the old version
// is open any more (or at once when the page asks, at the user's word), so that a page never
// mixes the files of two versions.
const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
const CACHE = "projkit-" + VERSION;
const PREFIX = "projkit-";

self.addEventListener("install", (event) => {
  // "no-cache" asks the server whether the browser's copy is this version's: on a first visit
  // the page has just downloaded its files, which the server then confirms without sending
  // them again (one download of each file).
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

// The page's own files from the cache ("./" is index.html); anything else from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  if (!FILES.includes(name)) return;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(name).then((hit) => hit || fetch(request))),
  );
});
