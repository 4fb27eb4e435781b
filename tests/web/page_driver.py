# The real things the page's tests and benchmark drive: a static web server
# on 127.0.0.1 over a folder, and a headless browser of each engine with its
# profile and temporary files in a folder the caller removes: Debian's
# Chromium and WebKitGTK through Selenium, Debian's Firefox ESR through
# puppeteer-core (firefox_driver.js). Each is a Page, one interface, so
# that a test's cases are the same in every engine.
import functools
import http.server
import json
import os
import subprocess
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ENGINES = ("chromium", "firefox", "webkit")
# Keys by their KeyboardEvent.key names (puppeteer's), to Selenium's.
SELENIUM_KEYS = {"Shift": Keys.SHIFT, "Control": Keys.CONTROL, "Escape": Keys.ESCAPE,
                 "Space": Keys.SPACE, "Backspace": Keys.BACKSPACE, "Tab": Keys.TAB,
                 "Enter": Keys.ENTER, "F1": Keys.F1, "F10": Keys.F10, "F12": Keys.F12,
                 "ArrowUp": Keys.ARROW_UP, "Delete": Keys.DELETE, "Numpad7": Keys.NUMPAD7,
                 "Pause": Keys.PAUSE}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder, port=0):
    """Serves folder on port (0: a free one); returns the server and its
    address."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def start_chromium(work, width=1280, height=1000):
    """Headless Chromium whose profile and temporary files are all in work."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-sync",
                 "--disable-background-networking", "--disable-component-update",
                 "--user-data-dir=" + os.path.join(work, "profile"),
                 "--window-size=%d,%d" % (width, height)):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses root otherwise
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    environment = dict(os.environ, TMPDIR=work, HOME=work)
    service = Service("/usr/bin/chromedriver", env=environment,
                      log_path=os.path.join(work, "chromedriver.log"))
    return webdriver.Chrome(service=service, options=options)


def wait_for(driver, script, seconds=20):
    """Polls a JavaScript expression until it is true; returns its value."""
    deadline = time.monotonic() + seconds
    while True:
        value = driver.execute_script("return " + script)
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("never true: " + script)
        time.sleep(0.02)


def start_x_server(work):
    """Xvfb on a free display, for WebKitGTK, which needs one; returns the
    process and the display's name."""
    read, write = os.pipe()
    log = open(os.path.join(work, "xvfb.log"), "w")
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1200x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write,), stderr=log)
    os.close(write)
    log.close()
    with os.fdopen(read) as displays:
        number = displays.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


class Page:
    """A browser showing one page at a time. Scripts are function bodies,
    given arguments as a function's (run_async's last is its callback)."""
    engine = None

    def wait_for(self, script, seconds=20):
        """Polls a JavaScript expression until it is true; returns its value."""
        deadline = time.monotonic() + seconds
        while True:
            value = self.run("return " + script)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("never true: " + script)
            time.sleep(0.02)

    def text(self, id):
        return self.run("return document.getElementById(arguments[0]).innerText.trim()", id)

    def attribute(self, id, name):
        return self.run("return document.getElementById(arguments[0]).getAttribute(arguments[1])",
                        id, name)

    def shown(self, id):
        return self.run("const element = document.getElementById(arguments[0]);"
                        "return element.getClientRects().length > 0 &&"
                        "  getComputedStyle(element).visibility !== 'hidden'", id)

    def cdp(self, command, parameters):
        raise NotImplementedError("Chromium's own protocol, which %s does not speak" % self.engine)


class SeleniumPage(Page):
    def __init__(self, engine, driver, on_quit=None):
        self.engine, self.driver, self.on_quit = engine, driver, on_quit

    def open(self, url):
        self.driver.get(url)

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def run_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def press(self, *keys):
        # To the focused element: sending to an element would click it first.
        keys = [SELENIUM_KEYS.get(key, key) for key in keys]
        actions = ActionChains(self.driver)
        for key in keys[:-1]:
            actions.key_down(key)
        actions.send_keys(keys[-1])
        for key in reversed(keys[:-1]):
            actions.key_up(key)
        actions.perform()

    def click(self, id):
        self.driver.find_element(By.ID, id).click()

    def choose(self, id, path):
        self.driver.find_element(By.ID, id).send_keys(path)

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def window(self, width, height):
        self.driver.set_window_size(width, height)

    def messages(self):
        """The page's errors since last asked, or None where the engine's
        driver does not give them (WebKitGTK's)."""
        if self.engine != "chromium":
            return None
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def cdp(self, command, parameters):
        if self.engine != "chromium":
            return Page.cdp(self, command, parameters)
        return self.driver.execute_cdp_cmd(command, parameters)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            if self.on_quit:
                self.on_quit()


class FirefoxPage(Page):
    engine = "firefox"

    def __init__(self, work, puppeteer, width, height, display=None):
        environment = dict(os.environ, NODE_PATH=os.path.join(puppeteer, "node_modules"),
                           TMPDIR=work, HOME=work)
        environment.pop("DISPLAY", None)
        if display:
            environment["DISPLAY"] = display
        self.log = open(os.path.join(work, "firefox.log"), "w")
        self.process = subprocess.Popen(
            ["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_driver.js"),
             str(width), str(height)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=self.log, env=environment, text=True)
        self.call("messages")  # answered once the browser is up

    def call(self, *request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("firefox_driver.js ended; see firefox.log")
        reply = json.loads(line)
        if "error" in reply:
            raise RuntimeError("Firefox: " + reply["error"])
        return reply["value"]

    def open(self, url):
        self.call("open", url)

    # Values come back as JSON text: a display's 64,000 numbers one
    # driver value each were slow.
    def run(self, script, *args):
        value = self.call("run", "JSON.stringify((function () { %s\n}).apply(null, %s)) ?? 'null'"
                          % (script, json.dumps(args)))
        return json.loads(value)

    def run_async(self, script, *args):
        value = self.call("run", "new Promise((done) => (function () { %s\n}).apply(null, %s"
                          ".concat([done]))).then((value) => JSON.stringify(value) ?? 'null')"
                          % (script, json.dumps(args)))
        return json.loads(value)

    def press(self, *keys):
        self.call("press", *keys)

    def click(self, id):
        self.call("click", "#" + id)

    def choose(self, id, path):
        self.call("choose", "#" + id, path)

    def screenshot(self, path):
        self.call("screenshot", path)

    def window(self, width, height):
        self.call("window", width, height)

    def messages(self):
        return self.call("messages")

    def quit(self):
        try:
            self.call("quit")
            self.process.wait(timeout=20)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.log.close()


def start(engine, work, puppeteer=None, width=1280, height=1000):
    """A Page of engine ("chromium", "firefox" or "webkit") whose files are
    all in work; puppeteer is the folder puppeteer-core is installed in."""
    if engine == "chromium":
        return SeleniumPage(engine, start_chromium(work, width, height))
    if engine == "firefox":
        return FirefoxPage(work, puppeteer, width, height)
    server, display = start_x_server(work)
    # Its caches and data are under HOME, its files under TMPDIR; it takes
    # them, and the display, from this process's environment.
    saved = {name: os.environ.get(name) for name in ("DISPLAY", "HOME", "TMPDIR")}
    os.environ.update(DISPLAY=display, HOME=work, TMPDIR=work)
    try:
        driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver",
                                     options=webdriver.WebKitGTKOptions())
    except BaseException:
        server.terminate()
        server.wait()
        raise
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value

    def stop():
        server.terminate()
        server.wait()
    driver.set_window_size(width, height)
    return SeleniumPage(engine, driver, stop)
