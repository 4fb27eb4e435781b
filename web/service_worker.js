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
// it, so it is kept here as shared/NAME, the last share only, and the page
// opened with ?picture=shared/NAME.
const keepShared = async (request) => {
  const file = (await request.formData()).get("picture");
  const name = "shared/" + encodeURIComponent(file.name);
  await caches.delete("shared");
  await (await caches.open("shared")).put(name, new Response(file));
  return Response.redirect("./?picture=" + encodeURIComponent(name), 303);
};
onfetch = (event) => {
  const {request} = event;
  if (request.method === "POST" && request.url.endsWith("?share")) {
    event.respondWith(keepShared(request));
    return;
  }
  if (request.url.includes("/shared/")) {
    event.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
    return;
  }
  const url = request.url.replace(/[?#].*/, "");
  if (Kept.includes(url)) {
    event.respondWith(fetch(fresh(request)).catch(() => caches.match(url)));
  }
};
