// Debian's Firefox ESR, headless, driven by puppeteer-core over WebDriver
// BiDi, for page_driver.py: a request a line on standard input, as JSON
// [operation, arguments...], answered in order a line each on standard
// output, {value} or {error}. Scripts come as source text, run by the
// driver, so that the page's own policy does not refuse them.
//   NODE_PATH=PUPPETEER/node_modules node firefox_driver.js WIDTH HEIGHT
"use strict";
const puppeteer = require("puppeteer-core");
const readline = require("readline");

(async () => {
  const [width, height] = process.argv.slice(2).map(Number);
  const browser = await puppeteer.launch({browser: "firefox", executablePath: "/usr/bin/firefox-esr",
    headless: true, defaultViewport: {width, height}});
  // A tab of its own brought to the front: in the first one the document
  // never had the focus, so no element matched :focus and Enter pressed no
  // button.
  const page = await browser.newPage();
  await page.bringToFront();
  const messages = []; // the page's errors, as a browser's console shows them
  page.on("console", (message) => {
    if (message.type() === "error") messages.push(message.text());
  });
  page.on("pageerror", (error) => messages.push(String(error)));
  const operations = {
    open: (url) => page.goto(url, {waitUntil: "load"}),
    run: (source) => page.evaluate(source),
    async press(...keys) {
      keys = keys.map((key) => (key === "Space" ? " " : key)); // puppeteer's name for it
      for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
      await page.keyboard.press(keys[keys.length - 1]);
      for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
    },
    click: (selector) => page.click(selector),
    choose: async (selector, path) => (await page.$(selector)).uploadFile(path),
    screenshot: (path) => page.screenshot({path}),
    window: (width, height) => page.setViewport({width, height}),
    messages: () => messages.splice(0),
    quit: () => browser.close(),
  };
  for await (const line of readline.createInterface({input: process.stdin})) {
    const [operation, ...values] = JSON.parse(line);
    let reply;
    try {
      const value = await operations[operation](...values);
      reply = {value: typeof value === "string" || Array.isArray(value) ? value : null};
    } catch (error) {
      reply = {error: String(error && error.message || error)};
    }
    process.stdout.write(JSON.stringify(reply) + "\n");
    if (operation === "quit") process.exit(0);
  }
})().catch((error) => {
  process.stderr.write("firefox_driver: " + (error && error.stack || error) + "\n");
  process.exit(1);
});
