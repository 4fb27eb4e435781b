# The real things the page's tests and benchmark drive: a static web server
# on 127.0.0.1 over a folder, and Debian's headless Chromium through Selenium,
# its profile and temporary files in a folder the caller removes.
import functools
import http.server
import os
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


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
