// The module and the picture (train.tga, ?picture=URL of the page's own
// site, or ?shared, a file shared to the app, which the service worker
// kept; null when it cannot be fetched) asked for before the rest of the
// page has loaded.
var vgaviewLoad = {
  name: new URLSearchParams(location.search).get("picture") || "train.tga",
  module: fetch("vgaview.wasm").then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)),
};
// None when it cannot be fetched; then vgaviewLoad.problem says why.
vgaviewLoad.picture = (async (load) => {
  if (location.search === "?shared") {
    // Taken once: a reload shows the sample.
    const cache = await caches.open("shared");
    const [request] = await cache.keys();
    if (request) {
      const response = await cache.match(request);
      await cache.delete(request);
      load.name = decodeURIComponent(request.url.replace(/.*[?]/, ""));
      return new Uint8Array(await response.arrayBuffer());
    }
  }
  let url;
  try {
    url = new URL(load.name, location.href);
  } catch (error) {
    load.problem = load.name + ": not a URL";
    return null;
  }
  // The page's policy would refuse it: said here rather than as a network error.
  if (url.origin !== location.origin) {
    load.problem = url + ": not of this page's site";
    return null;
  }
  try {
    const r = await fetch(url);
    if (r.ok) return new Uint8Array(await r.arrayBuffer());
    load.problem = url + ": " + (r.status + " " + r.statusText).trim();
  } catch (error) {
    load.problem = url + ": network error"; // unreachable or refused
  }
  return null;
})(vgaviewLoad);
