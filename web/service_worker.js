// vgaview's service worker: the page's own files from the network while
// there is one, and from the copies kept at install when there is none. The
// build writes the files' names, from its one list of them, and the
// version, a hash of the files, so every build is a new worker whose install
// keeps that build's files together and whose activation drops the last
// build's. Anything else (a ?picture= URL) is left to the network, as on a
// page without a worker. The handlers are the worker's globals' own.
const Version = "@PAGE_VERSION@";
const Files = "@PAGE_FILES@".split(" ");
const Kept = Files.map((file) => new URL(file, location).href);
// Asked of the server each time, never of the browser's own cache, whose
// guess at a file's freshness would hold back a new build.
const fresh = (request) => new Request(request, {cache: "no-cache"});

oninstall = (event) => event.waitUntil(
  caches.open(Version).then((cache) => cache.addAll(Files.map(fresh))).then(() => skipWaiting()));
onactivate = (event) => event.waitUntil(caches.keys()
  .then((names) => Promise.all(names.map((name) => name !== Version && name !== "shared" &&
    caches.delete(name))))
  .then(() => clients.claim()));
// A file shared to the installed app (the manifest's share_target) comes
// as a form posted to ./?share; the page has no server of its own to take
// it, so it is kept for the page, which ./?shared opens.
const keepShared = async (request) => {
  const file = (await request.formData()).get("picture");
  const cache = await caches.open("shared");
  for (const old of await cache.keys()) await cache.delete(old);
  if (file) await cache.put("shared?" + encodeURIComponent(file.name), new Response(file));
  return Response.redirect("./?shared", 303);
};
onfetch = (event) => {
  if (event.request.method === "POST" && event.request.url.endsWith("?share")) {
    event.respondWith(keepShared(event.request));
    return;
  }
  const url = event.request.url.replace(/[?#].*/, "");
  if (Kept.includes(url)) {
    event.respondWith(fetch(fresh(event.request)).catch(() => caches.match(url)));
  }
};
