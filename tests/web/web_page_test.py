#!/usr/bin/python3
# The page in a real headless browser of one engine (Chromium, Firefox or
# WebKitGTK; the same cases in each), served from 127.0.0.1, held to
# vgaview on the emulated PC on Linux: for each picture fixture the same
# display memory and DAC at the key wait and at the end, the same text
# screen, standard output and status, and a failure's report on the canvas
# where DOS's console draws it. Keys go in as real key events. Then
# what only a browser can do to it: two loads in one tab, a picture chosen
# during the wait, a 100 MB file dropped, a tiny, a huge and a phone's
# window. And the page as an app: axe-core's audit and what a screen reader
# is told in each phase, keys alone, the manifest, offline and updated.
# Where an engine cannot do a thing, the case says so in its output and
# checks what it can.
#   web_page_test.py ENGINE PAGE_FOLDER VGAVIEW WRITE_FIXTURES SCREENSHOT_FOLDER AXE_JS
#                    PUPPETEER_FOLDER
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402

ENGINE = sys.argv[1]
PAGE, VGAVIEW, WRITE_FIXTURES, SHOTS, AXE, PUPPETEER = map(os.path.abspath, sys.argv[2:8])
del sys.argv[1:8]
assert ENGINE in page_driver.ENGINES, ENGINE

# name: the file served as ?picture= (None: the page's own train.tga), or one
# that is not there.
FIXTURES = ["sample", "full", "rows0", "rows100", "rows101", "rows199", "header", "empty",
            "missing"]
# PNGs, GIFs and WebPs converted by the page as on Linux, byte for byte; a
# JPEG, whose decoders may differ by a level; some that cannot be decoded.
EXACT_FIXTURES = ["320x200.png", "blocks-640x400.png", "wide-2000x1200.png",
                "interlaced-2000x1200.png", "tall-1600x1500.png", "grey.png", "palette.png",
                "16-bit.png", "transparent.png", "translucent.png",
                # and GIFs and WebPs, the same way
                "transparent-320x200.gif", "blocks-640x400.gif", "interlaced-1600x1220.gif",
                "framed-animated.gif", "blocks-640x400.webp", "transparent.webp",
                "translucent.webp", "animated.webp"]
JPEG_LEVELS_APART = 2
# The page's own files and module only, nothing inline.
POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"
# Pictures by their signatures that the browser cannot decode.
REFUSED_FIXTURES = ["cut.png", "empty.jpg", "cut.gif"]
BIG_FILE_BYTES = 100 * 1024 * 1024
# The video modes, as display/display_machine.h and viewer/viewer_machine.h name them.
GRAPHICS_MODE = 0x13
TEXT_MODE = 0x03
# The palette entry DOS's console draws its text in, in graphics modes.
CONSOLE_COLOUR = 0x0F
# Real key presses and the BIOS keystrokes of the PC's key table they make;
# with an Enter before them they fill the BIOS's buffer of 15.
KEYSTROKES = [
    (("a",), 0x1E61), (("Shift", "a"), 0x1E41), (("1",), 0x0231), (("Shift", "1"), 0x0221),
    (("Escape",), 0x011B), (("Space",), 0x3920),
    (("Backspace",), 0x0E08), (("Tab",), 0x0F09), (("Enter",), 0x1C0D),
    (("F1",), 0x3B00), (("Shift", "F10"), 0x5D00), (("ArrowUp",), 0x48E0),
    (("Delete",), 0x53E0), (("Numpad7",), 0x4737),
]

# The PNG palette's 8-bit levels back to the DAC's 6-bit ones.
SIX_BIT = {(level * 255 + 31) // 63: level for level in range(64)}


def read_indexed_png(path):
    """An 8-bit indexed PNG as (pixels, 768 DAC levels)."""
    with open(path, "rb") as file:
        data = file.read()
    position, idat, palette, width, height = 8, b"", b"", 0, 0
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 3), "not an 8-bit indexed PNG"
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    raw, pixels, previous = zlib.decompress(idat), bytearray(), bytearray(width)
    for row in range(height):
        kind, line = raw[row * (width + 1)], bytearray(raw[row * (width + 1) + 1:(row + 1) * (width + 1)])
        for x in range(width):
            left = line[x - 1] if x else 0
            up = previous[x]
            corner = previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        pixels += line
        previous = line
    return list(pixels), [SIX_BIT[level] for level in palette]


def linux_run(folder, picture, break_at_wait=False):
    """vgaview on the emulated PC in folder with picture as train.tga (None:
    no file); Enter at the key wait, or the break key (SIGQUIT) there."""
    os.makedirs(folder)
    capture = os.path.join(folder, "capture")
    os.makedirs(capture)
    if picture is not None:
        shutil.copy(picture, os.path.join(folder, "train.tga"))
    environment = dict(os.environ, VGAVIEW_DISPLAY="none", VGAVIEW_CAPTURE=capture)
    process = subprocess.Popen([VGAVIEW], cwd=folder, env=environment, stdout=subprocess.PIPE,
                               stdin=subprocess.PIPE if break_at_wait else subprocess.DEVNULL)
    if break_at_wait:
        deadline = time.monotonic() + 20
        while not os.path.exists(os.path.join(capture, "wait.png")) and time.monotonic() < deadline:
            time.sleep(0.01)
        time.sleep(0.1)  # the capture is written before the wait's poll
        process.send_signal(signal.SIGQUIT)
    output, _ = process.communicate(timeout=20)
    result = {"status": process.returncode, "output": output.decode("latin-1")}
    for phase, name in (("wait", "wait.png"), ("end", "exit.png")):
        path = os.path.join(capture, name)
        result[phase] = read_indexed_png(path) if os.path.exists(path) else None
    text = os.path.join(capture, "text.txt")
    result["text"] = None
    if os.path.exists(text):
        with open(text, "rb") as file:
            result["text"] = file.read().decode("latin-1")
    return result


class WebPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Cleanups, last first, even when a later step fails.
        cls.work = tempfile.mkdtemp(prefix="vgaview-web-")
        cls.addClassCleanup(shutil.rmtree, cls.work)
        site = os.path.join(cls.work, "site")
        shutil.copytree(PAGE, site)
        cls.fixtures = os.path.join(site, "fixtures")
        os.makedirs(cls.fixtures)
        subprocess.run([WRITE_FIXTURES, cls.fixtures], check=True)
        cls.shots = os.path.join(SHOTS, ENGINE)
        os.makedirs(cls.shots, exist_ok=True)
        cls.server, cls.address = page_driver.serve(site)
        cls.addClassCleanup(cls.server.server_close)
        cls.addClassCleanup(cls.server.shutdown)
        browser = os.path.join(cls.work, ENGINE)
        os.makedirs(browser)
        cls.page = page_driver.start(ENGINE, browser, PUPPETEER)
        cls.addClassCleanup(cls.page.quit)
        cls.references = {}

    def picture_path(self, name):
        if name == "sample":
            return os.path.join(PAGE, "train.tga")
        path = os.path.join(self.fixtures, name if "." in name else name + ".tga")
        return path if os.path.exists(path) else None

    def reference(self, name, break_at_wait=False):
        key = (name, break_at_wait)
        if key not in self.references:
            folder = os.path.join(self.work, "linux", name + ("-break" if break_at_wait else ""))
            self.references[key] = linux_run(folder, self.picture_path(name), break_at_wait)
        return self.references[key]

    def open_page(self, name):
        query = "" if name == "sample" else "?picture=fixtures/%s" % (
            name if "." in name else name + ".tga")
        self.page.open(self.address + query)
        return self.settled()

    def settled(self):
        self.page.wait_for("window.vgaview && vgaview.state && "
                             "document.getElementById('status').textContent !== 'loading' && "
                             "vgaview.state().phase !== 'running'")
        return self.page.run("return vgaview.state()")

    def shoot(self, name):
        self.page.screenshot(os.path.join(self.shots, name + ".png"))

    def assert_screen(self, state, screen, when):
        pixels, dac = screen
        self.assertEqual(state["videoMode"], GRAPHICS_MODE, when)
        differing = [i for i in range(64000) if state["display"][i] != pixels[i]]
        self.assertEqual(differing[:5], [], when + ": display memory differs at these offsets")
        self.assertEqual([level for entry in state["dac"] for level in entry], dac, when + ": DAC")

    def press(self, *keys):
        self.page.press(*keys)

    said = set()

    def cannot(self, what):
        """Says in the test's output, once, what this engine cannot do,
        which the case then leaves unchecked."""
        if what not in self.said:
            self.said.add(what)
            print("\n  %s: %s" % (ENGINE, what), flush=True)

    def ended(self):
        self.page.wait_for("vgaview.state().phase === 'ended'")
        return self.page.run("return vgaview.state()")

    def assert_end(self, state, linux, when):
        self.assertEqual(state["status"], linux["status"], when + ": status")
        self.assertEqual(state["output"], linux["output"], when + ": standard output")
        if linux["text"] is not None:
            self.assertEqual(state["videoMode"], TEXT_MODE, when)
            self.assertEqual(state["text"] + "\n" if state["text"] else "", linux["text"], when)
        else:
            self.assert_screen(state, linux["end"], when + ", at the end")

    def test_each_fixture_as_on_the_emulated_pc(self):
        for name in FIXTURES:
            with self.subTest(name):
                linux = self.reference(name)
                state = self.open_page(name)
                if linux["wait"] is not None:
                    self.assertEqual(state["phase"], "waiting")
                    self.assert_screen(state, linux["wait"], name + ", at the key wait")
                    self.shoot(name + "-waiting")
                    self.press("x")
                    state = self.ended()
                else:
                    self.assertEqual(state["phase"], "ended")
                self.shoot(name + "-ended")
                self.assert_end(state, linux, name)
                if linux["output"] and linux["text"] is None:
                    self.assert_report_shown(state, linux["output"], name)

    def assert_report_shown(self, state, report, when):
        """The report's cells on the canvas as on the PC's screen: the top
        left cell row, as DOS's console draws it in mode 13h."""
        width = len(report.rstrip("\r\n")) * 8
        self.assertIn(CONSOLE_COLOUR, state["display"][:width], when + ": no report in display memory")
        samples = self.canvas_samples([(x, y) for y in range(8) for x in range(width)])
        self.assertEqual(samples["shown"], samples["wanted"], when + ": the report on the canvas")

    def linux_tga(self, name, *options):
        """The TGA vgaview --save-tga makes of a fixture."""
        saved = os.path.join(self.work, "saved-" + name + ".tga")
        subprocess.run([VGAVIEW, "--save-tga=" + saved, *options, self.picture_path(name)],
                       check=True)
        with open(saved, "rb") as file:
            return file.read()

    def saved_tga(self):
        """The bytes behind the page's save link, which must be there."""
        self.assertTrue(self.page.shown("save"), "no save link")
        self.assertEqual(self.page.attribute("save", "download"), "train.tga")
        return bytes(self.page.run_async(
            "const done = arguments[0];"
            "vgaview.saved.arrayBuffer().then((b) => done(Array.from(new Uint8Array(b))))"))

    def test_each_fit_as_on_linux(self):
        """?fit=contain, then the Fit choice back to cover, as --fit on Linux."""
        self.page.open(self.address + "?picture=fixtures/portrait.png&fit=contain")
        self.assertEqual(self.settled()["phase"], "waiting")
        self.assertEqual(self.saved_tga(), self.linux_tga("portrait.png", "--fit=contain"))
        self.page.run("window.contained = vgaview.saved;"
                      "const fit = document.getElementById('fit');"
                      "fit.value = 'cover'; fit.dispatchEvent(new Event('change'))")
        self.page.wait_for("vgaview.saved !== window.contained && "
                           "vgaview.state().phase === 'waiting'")
        self.assertEqual(self.saved_tga(), self.linux_tga("portrait.png"))

    def test_pictures_converted_as_on_linux(self):
        for name in EXACT_FIXTURES + ["phone.jpg", "cmyk.jpg", "ycck.jpg"]:
            with self.subTest(name):
                linux = self.reference(name)
                state = self.open_page(name)
                self.assertEqual(state["phase"], "waiting")
                self.shoot(name + "-waiting")
                page, expected = self.saved_tga(), self.linux_tga(name)
                self.assertEqual(len(page), 192018)
                if ENGINE != "chromium" and name.startswith("translucent"):
                    # Its canvas lays a translucent pixel over black a level
                    # off what Linux (and Chromium) make of it: Firefox's
                    # above, WebKit's below.
                    self.cannot("its canvas rounds translucent pixels over black otherwise: "
                                "translucent pictures held within a level of Linux's")
                    self.assertEqual(page[:18], expected[:18])
                    self.assertLessEqual(max(abs(a - b) for a, b in zip(page, expected)), 1)
                elif not name.endswith(".jpg"):
                    self.assertEqual(page, expected, "the converted TGA")
                    self.assert_screen(state, linux["wait"], name + ", at the key wait")
                else:
                    self.assertEqual(page[:18], expected[:18])
                    apart = max(abs(a - b) for a, b in zip(page, expected))
                    self.assertLessEqual(apart, JPEG_LEVELS_APART, "levels apart from Linux's")
                self.press("x")
                self.assert_end(self.ended(), linux, name)
        for name in REFUSED_FIXTURES:
            with self.subTest(name):
                self.page.open(self.address + "?picture=fixtures/" + name)
                self.assert_idle("fixtures/" + name)
                self.shoot(name + "-refused")

    def assert_idle(self, name):
        """The machine idle after name was refused: powered on, nothing run,
        the screen blank, the file and the reason said, and nothing to run
        again until a picture runs."""
        state = self.settled()
        self.assertEqual((state["phase"], state["videoMode"], state["text"], state["output"]),
                         ("idle", TEXT_MODE, "", ""), name)
        samples = self.canvas_samples()
        self.assertEqual({tuple(colour) for colour in samples["shown"]}, {(0, 0, 0)},
                         name + ": the screen cleared")
        status = self.page.text("status")
        self.assertRegex(status, "^" + re.escape(name) + ": .", "the file and the reason")
        self.assertEqual(self.screen_name(), "the VGA screen, idle, " + status)
        self.assertEqual(self.page.text("name"), name)
        for element in ("again", "save"):
            self.assertFalse(self.page.shown(element), element)
        self.page.click("screen")
        self.press("x")
        time.sleep(0.2)
        self.assertEqual(self.page.run("return vgaview.state().phase"), "idle",
                         "a click or key ran something")

    def screen_name(self):
        return self.page.attribute("screen", "aria-label")

    def test_a_refused_picture_chosen_after_one_shown(self):
        # The last picture goes, with its name and its run.
        self.open_page("320x200.png")
        self.assertTrue(self.page.shown("save"))
        for name in REFUSED_FIXTURES:
            with self.subTest(name):
                self.choose(os.path.join(self.fixtures, name))
                self.assert_idle(name)
        state = self.choose(self.picture_path("full"))
        self.assertEqual(state["phase"], "waiting", "a picture after a refused one")
        self.assertEqual(self.screen_name(), "full.tga on the VGA screen, waiting for a key")

    def test_a_picture_that_cannot_be_fetched(self):
        # The program's report stays as on Linux for a missing file; the
        # status line also names the URL and what the server said.
        linux = self.reference("missing")
        with socket.socket() as closed:  # a port that no server listens on
            closed.bind(("127.0.0.1", 0))
            elsewhere = "http://127.0.0.1:%d/train.tga" % closed.getsockname()[1]
        cases = [
            ("fixtures/missing.tga", self.address + "fixtures/missing.tga: 404 File not found"),
            # Another origin, which the page's policy refuses, is not asked.
            (elsewhere, elsewhere + ": not of this page's site"),
        ]
        for wanted, problem in cases:
            with self.subTest(wanted):
                self.page.open(self.address + "?picture=" + urllib.parse.quote(wanted, safe=""))
                state = self.settled()
                self.assert_end(state, linux, wanted)
                status = self.page.text("status")
                self.assertEqual(status, "ended with status 2 (no picture from %s)" % problem)
        self.page.messages()  # taken: the refused fetch's own error, which is meant

    def test_keys_and_clicks(self):
        # The break key during the wait, then the browser's own shortcuts
        # (not the machine's), a click as Enter, and any key starting it again.
        linux = self.reference("full", break_at_wait=True)
        self.assertEqual(linux["status"], 255)
        self.open_page("full")
        self.press("Control", "Pause")
        state = self.ended()
        self.shoot("break-ended")
        self.assert_end(state, linux, "Ctrl+Pause at the wait")
        self.assertIn("ended with status 255",
                      self.page.text("status"))

        self.press("Space")
        self.assertEqual(self.settled()["phase"], "waiting", "a key after the end runs it again")
        self.press("Control", "b")
        self.press("F12")
        time.sleep(0.2)
        self.assertEqual(self.page.run("return vgaview.state().phase"), "waiting",
                         "browser shortcuts reached the machine")
        self.page.click("screen")
        self.assert_end(self.ended(), self.reference("full"), "a click at the wait")

    def test_loaded_twice_in_one_tab(self):
        linux = self.reference("full")
        self.open_page("full")
        self.page.run("window.beforeReload = true; location.reload()")
        self.page.wait_for("!window.beforeReload")
        state = self.settled()
        self.assert_screen(state, linux["wait"], "after a reload")
        state = self.open_page("full")
        self.assertEqual(state["output"], "")
        self.assert_screen(state, linux["wait"], "loaded again")

    def hand_over(self, path, script, *args):
        """A real file from disk as window.handed, then script run."""
        self.page.run(
            "const input = document.createElement('input'); input.type = 'file';"
            "input.id = 'handed'; input.hidden = true; document.body.append(input);")
        self.page.choose("handed", path)
        self.page.run("window.handed = document.getElementById('handed').files[0];"
                      "document.getElementById('handed').remove();" + script, *args)

    def choose(self, path, drop=False, on="screen"):
        if drop:
            # Handed to the page's drop handler, on the element on.
            self.hand_over(path,
                           "const transfer = new DataTransfer(); transfer.items.add(handed);"
                           "document.getElementById(arguments[0]).dispatchEvent("
                           "new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));", on)
        else:
            self.page.choose("chooser", path)
        # The new run's first show names it; the last run's state is not taken.
        self.page.wait_for("document.getElementById('name').textContent === %r"
                           % os.path.basename(path))
        return self.settled()

    def test_pictures_in_by_every_door(self):
        # Dropped anywhere on the page, outlined while dragged; pasted; shared
        # to the app (a form posted to the share target, as a phone's share
        # sheet does); opened with the app from the file manager.
        linux = self.reference("full")
        dragging = ("return [document.body.classList.contains('dragging'),"
                    "  getComputedStyle(document.body).outlineStyle]")
        self.open_page("sample")
        self.page.run("const over = new DragEvent('dragover', {bubbles: true, cancelable: true});"
                      "document.querySelector('h1').dispatchEvent(over);"
                      "window.refused = over.defaultPrevented;")
        self.assertEqual(self.page.run(dragging), [True, "dashed"], "the cue while dragging")
        self.assertTrue(self.page.run("return refused"), "the browser would open the file itself")
        self.page.run("document.querySelector('h1').dispatchEvent("
                      "new DragEvent('dragleave', {bubbles: true, relatedTarget: null}));")
        self.assertEqual(self.page.run(dragging), [False, "none"], "the cue after leaving")
        for on in ("bar", "screen"):
            with self.subTest("dropped on " + on):
                self.open_page("sample")
                state = self.choose(self.picture_path("full"), drop=True, on=on)
                self.assertEqual(self.page.run(dragging), [False, "none"], "the cue after the drop")
                self.assert_screen(state, linux["wait"], "dropped on " + on)
                self.assertEqual(self.page.text("name"), "full.tga")
        with self.subTest("pasted"):
            self.pasted(linux)
        with self.subTest("shared"):
            self.cannot("no share sheet here: the share target posted the form a share sheet posts"
                        + (" (Firefox installs no app to share to)" if ENGINE == "firefox" else ""))
            self.open_page("sample")
            self.page.wait_for("!!navigator.serviceWorker.controller")
            self.page.run(
                "const form = document.createElement('form');"
                "form.method = 'post'; form.enctype = 'multipart/form-data'; form.action = './?share';"
                "form.innerHTML = '<input type=file name=picture id=shared>';"
                "document.body.append(form);")
            self.page.choose("shared", os.path.join(self.fixtures, "320x200.png"))
            self.page.run("window.beforeShare = true; document.querySelector('form').submit()")
            self.page.wait_for("!window.beforeShare && document.getElementById('name')"
                               "?.textContent === 'shared/320x200.png'")  # parsed, or not yet
            state = self.settled()
            self.assertEqual(self.saved_tga(), self.linux_tga("320x200.png"))
            self.assert_screen(state, self.reference("320x200.png")["wait"], "shared")
            # Kept by the worker, not the server, which has no such file.
            self.assertFalse(os.path.exists(os.path.join(self.fixtures, "..", "shared")))
        with self.subTest("opened from the file manager"):
            if ENGINE != "chromium":
                self.cannot("opens no installed app with a file (no launch queue): "
                            "the manifest's file handlers unchecked")
            else:
                self.opened_from_the_file_manager(linux)

    def pasted(self, linux):
        self.open_page("sample")
        if ENGINE == "firefox":
            self.cannot("a paste event made by a script carries no file, and Ctrl+V pastes "
                        "nothing headless: pasting unchecked")
            return
        if ENGINE == "webkit":
            # A paste event with a file, as a real paste makes it.
            self.cannot("its driver writes nothing to the clipboard: a paste event given the file")
            self.hand_over(self.picture_path("full"),
                           "const transfer = new DataTransfer(); transfer.items.add(handed);"
                           "document.getElementById('screen').dispatchEvent(new ClipboardEvent("
                           "'paste', {clipboardData: transfer, bubbles: true, cancelable: true}));")
            self.page.wait_for("document.getElementById('name').textContent === 'full.tga'")
            self.assert_screen(self.settled(), linux["wait"], "pasted")
            return
        # A picture copied (as a browser copies one, as image.png), then Ctrl+V.
        self.page.cdp("Browser.grantPermissions", {"permissions": ["clipboardReadWrite",
                                                                   "clipboardSanitizedWrite"]})
        self.page.click("screen")  # the key wait's Enter, and the activation the write wants
        self.assertEqual(self.page.run_async(
            "const done = arguments[0]; fetch('fixtures/320x200.png').then((r) => r.blob())"
            ".then((png) => navigator.clipboard.write([new ClipboardItem({'image/png': png})]))"
            ".then(() => done('copied'), (error) => done(String(error)))"), "copied")
        self.press("Control", "v")
        self.page.wait_for("document.getElementById('name').textContent === 'image.png'")
        state = self.settled()
        self.assertEqual(self.saved_tga(), self.linux_tga("320x200.png"))
        self.assert_screen(state, self.reference("320x200.png")["wait"], "pasted")

    def opened_from_the_file_manager(self, linux):
        # The browser's own part, the launch, given to the page's launch
        # queue before its script runs, as Chromium gives it.
        self.cannot("the desktop's file manager is not here: the launch queue given the file "
                    "as Chromium gives it")
        script = self.page.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "Object.defineProperty(window, 'launchQueue', {value: {setConsumer(consume) {"
            "  fetch('fixtures/full.tga').then((r) => r.blob()).then((blob) => consume("
            "    {files: [{getFile: async () => new File([blob], 'full.tga')}]}));"
            "}}});")})
        try:
            self.page.open(self.address)
            self.page.wait_for("document.getElementById('name').textContent === 'full.tga'")
            self.assert_screen(self.settled(), linux["wait"], "opened from the file manager")
        finally:
            self.page.cdp("Page.removeScriptToEvaluateOnNewDocument", script)

    def test_picture_chosen_during_the_wait(self):
        state = self.open_page("sample")
        self.assertEqual(state["phase"], "waiting")
        for name in ("full", "rows100"):
            with self.subTest(name):
                linux = self.reference(name)
                state = self.choose(self.picture_path(name))
                if linux["wait"] is not None:
                    self.assert_screen(state, linux["wait"], name + " chosen")
                    self.press("x")
                    state = self.ended()
                self.assert_end(state, linux, name + " chosen")

    def test_running_while_a_chosen_file_is_read(self):
        # The browser's reads of the file held back, as a slow disk would:
        # the machine is seen running, mode 13h set and the palette loaded,
        # with nothing drawn, and a key pressed meanwhile is not lost.
        linux = self.reference("full")
        self.open_page("sample")
        self.page.run(
            "const read = Blob.prototype.arrayBuffer; window.heldReads = [];"
            "Blob.prototype.arrayBuffer = function () {"
            "  return new Promise((resolve) => heldReads.push(() => resolve(read.call(this))));"
            "};")
        self.page.choose("chooser", self.picture_path("full"))
        self.page.wait_for("heldReads.length > 0")
        self.page.run("heldReads.shift()()")  # the page's look at its first bytes
        self.page.wait_for("heldReads.length > 0")
        state = self.page.run("return vgaview.state()")
        self.shoot("full-running")
        self.assertEqual((state["phase"], state["status"], state["videoMode"]), ("running", None, GRAPHICS_MODE))
        self.assertEqual(self.accessibility()["screen"], "full.tga on the VGA screen, running")
        self.assertEqual(self.page.text("status"), "running")
        self.assertEqual(set(state["display"]), {0})
        self.assertEqual([level for entry in state["dac"] for level in entry], linux["wait"][1])
        self.page.click("screen")  # Enter, for the key wait
        for keys, _ in KEYSTROKES:
            self.press(*keys)
        self.page.run("heldReads.shift()()")
        state = self.ended()
        self.assert_end(state, linux, "keys pressed while the file was read")
        self.assertEqual(["%04X" % keystroke for keystroke in state["keyboard"]],
                         ["%04X" % keystroke for _, keystroke in KEYSTROKES],
                         "the keystrokes left in the BIOS's buffer")

    def test_a_100_mb_file_dropped(self):
        big = os.path.join(self.work, "big.tga")
        shutil.copy(self.picture_path("full"), big)
        with open(big, "r+b") as file:
            file.truncate(BIG_FILE_BYTES)
        linux = self.reference("full")
        self.open_page("sample")
        state = self.choose(big, drop=True)
        self.shoot("dropped-100mb-waiting")
        self.assert_screen(state, linux["wait"], "100 MB file dropped")
        if ENGINE == "chromium":
            self.assertLess(self.page.run("return performance.memory.usedJSHeapSize"), BIG_FILE_BYTES,
                            "the page read the whole file")
        else:
            self.cannot("no performance.memory: the heap's size after the drop unread")
        self.press("x")
        self.assert_end(self.ended(), linux, "100 MB file dropped")

    def canvas_samples(self, points=None):
        """Canvas colours at the centres of display pixels (points, or a grid),
        and at the canvas's corner, with the display's DAC colours there."""
        if points is None:
            points = [(x, y) for y in range(3, 200, 13) for x in range(5, 320, 17)]
        return self.page.run("""
            const points = arguments[0];
            const canvas = document.getElementById('screen'), w = canvas.width, h = canvas.height;
            let aw = w, ah = h;
            if (w * 3 <= h * 4) ah = (w * 3 + 2) / 4 | 0; else aw = (h * 4 + 1) / 3 | 0;
            const context = canvas.getContext('2d'), s = vgaview.state(), shown = [], wanted = [];
            const level = (v) => (v * 255 + 31) / 63 | 0;
            // Read back once: a read a point took seconds in Firefox.
            const pixels = w && h && context.getImageData(0, 0, w, h).data;
            const at = (x, y) => Array.from(pixels.slice((y * w + x) * 4, (y * w + x) * 4 + 3));
            for (const [x, y] of points) {
              const cx = ((w - aw) >> 1) + Math.floor((x + 0.5) * aw / 320);
              const cy = ((h - ah) >> 1) + Math.floor((y + 0.5) * ah / 200);
              shown.push(at(cx, cy));
              wanted.push(s.dac[s.display[y * 320 + x]].map(level));
            }
            return {shown, wanted, corner: pixels ? at(0, 0) : null,
                    surround: s.dac[0].map(level), width: w, height: h};""", points)

    def test_tiny_and_huge_windows(self):
        linux = self.reference("sample")
        for width, height in ((1280, 1100), (120, 90), (7000, 5000)):
            with self.subTest((width, height)):
                self.page.window(width, height)
                state = self.open_page("sample")
                self.assert_screen(state, linux["wait"], "%dx%d window" % (width, height))
                samples = self.canvas_samples()
                self.shoot("window-%dx%d" % (width, height))
                self.assertGreater(samples["width"], 0)
                self.assertGreater(samples["height"], 0, "no room left for the screen")
                if width == 1280:  # every factor 2 or more: each pixel's centre is its own
                    self.assertEqual(samples["shown"], samples["wanted"], "the picture as shown")
                self.assertEqual(samples["corner"], samples["surround"], "the surround")
                errors = self.page.messages()
                if errors is None:
                    self.cannot("its driver gives no console: the page's errors unread")
                else:
                    self.assertEqual([error for error in errors if "missing.tga" not in error], [])
        self.page.window(1280, 1000)

    def test_a_phone_window(self):
        # 390 x 844 CSS pixels at 3 device pixels each, as a phone shows it,
        # with a touch screen; elsewhere than in Chromium a window that size.
        linux = self.reference("sample")
        if ENGINE != "chromium":
            self.cannot("no phone to emulate: a 390 x 844 window (or as narrow as it goes), "
                        "1 device pixel a CSS pixel, no touch screen, so the status for touch "
                        "unchecked")
            self.page.window(390, 844)
            try:
                state = self.open_page("sample")
                self.assert_screen(state, linux["wait"], "a phone-sized window")
                self.shoot("window-phone")
                self.assert_phone_layout(1)
            finally:
                self.page.window(1280, 1000)
            return
        self.page.cdp("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        self.page.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True})
        try:
            state = self.open_page("sample")
            self.assert_screen(state, linux["wait"], "a phone's window")
            self.assertEqual(self.page.text("status"), "tap or press a key")
            self.assertEqual(self.screen_name(), "train.tga on the VGA screen, tap or press a key")
            self.shoot("window-phone")
            self.assert_phone_layout(3)
        finally:
            self.page.cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})
            self.page.cdp("Emulation.clearDeviceMetricsOverride", {})

    def assert_phone_layout(self, scale):
        layout = self.page.run(
            "const page = document.documentElement;"
            "const box = document.getElementById('screen').getBoundingClientRect();"
            "return [page.scrollWidth, page.clientWidth, box.left, box.width];")
        # A WebKitGTK window is 447 wide at the least.
        width = 390 if ENGINE != "webkit" else max(390, layout[1])
        self.assertLess(width, 480)
        self.assertEqual(layout, [width, width, 0, width],
                         "scroll width, width, the screen's left and width")
        samples = self.canvas_samples()
        self.assertEqual(samples["width"], width * scale)
        self.assertGreaterEqual(samples["height"] * 4, samples["width"] * 3,
                                "the picture is narrower than the screen")
        if scale >= 2:  # every factor 2 or more: each pixel's centre is its own
            self.assertEqual(samples["shown"], samples["wanted"], "the picture as shown")

    def accessibility(self):
        """What a screen reader is given: the screen's role and name, and the
        text of each polite live region; from Chromium's accessibility tree,
        elsewhere from the page's roles and attributes."""
        if ENGINE != "chromium":
            self.cannot("its accessibility tree is not open to the driver: read from the page's "
                        "roles and attributes")
            found = self.page.run(
                "const live = '[aria-live=polite], [role=status]';"
                "return {screens: Array.from(document.querySelectorAll('[role=img]'))"
                "    .filter((element) => element.getClientRects().length)"
                "    .map((element) => element.getAttribute('aria-label')),"
                "  live: Array.from(document.querySelectorAll(live))"
                "    .filter((element) => !element.parentElement.closest(live))"
                "    .map((element) => element.textContent)};")
            self.assertEqual(len(found["screens"]), 1, "one image on the page")
            return {"screen": found["screens"][0], "live": found["live"]}
        nodes = {node["nodeId"]: node for node in
                 self.page.cdp("Accessibility.getFullAXTree", {})["nodes"]}

        def text(node):
            if node["role"]["value"] == "StaticText":
                return node["name"]["value"]
            return "".join(text(nodes[child]) for child in node.get("childIds", []) if child in nodes)

        def live(node):
            return any(item["name"] == "live" and item["value"]["value"] == "polite"
                       for item in node.get("properties", []))
        screens = [node for node in nodes.values()
                   if not node.get("ignored") and node["role"]["value"] == "image"]
        self.assertEqual(len(screens), 1, "one image on the page")
        parents = {child: node for node in nodes.values() for child in node.get("childIds", [])}
        regions = [text(node) for node in nodes.values() if live(node) and
                   not live(parents.get(node["nodeId"], {}))]
        return {"screen": screens[0]["name"]["value"], "live": regions}

    def axe_violations(self):
        with open(AXE) as file:
            self.page.run(file.read())
        return self.page.run_async(
            "const done = arguments[arguments.length - 1];"
            "axe.run().then((results) => done(results.violations.map((rule) =>"
            "  [rule.id, rule.nodes.map((node) => node.html)])), (error) => done(String(error)));")

    def test_accessible_in_each_phase(self):
        # picture, keys pressed, then the screen's name and the live regions'
        # texts (the output, then the status line), with axe-core's audit.
        phases = [
            ("sample", "", "train.tga on the VGA screen, waiting for a key", ["", "waiting for a key"]),
            ("320x200.png", "", "fixtures/320x200.png on the VGA screen, waiting for a key",
             ["", "waiting for a key"]),
            ("sample", "x", "the VGA text screen: blank, ended with status 0",
             ["", "ended with status 0"]),
            ("missing", "", "the VGA screen, ended with status 2",
             [self.reference("missing")["output"].strip(), "ended with status 2 (no picture from "
              + self.address + "fixtures/missing.tga: 404 File not found)"]),
        ]
        for name, keys, screen, live in phases:
            with self.subTest((name, keys)):
                self.open_page(name)
                if keys:
                    self.press(keys)
                    self.ended()
                self.assertEqual(self.accessibility(), {"screen": screen, "live": live})
                self.assertEqual(self.axe_violations(), [])
        with self.subTest("refused"):
            self.open_page("cut.png")
            status = self.page.text("status")
            self.assertEqual(self.accessibility(), {
                "screen": "the VGA screen, idle, " + status, "live": ["", status]})
            self.assertEqual(self.axe_violations(), [])

    def test_what_the_page_says_it_is(self):
        # A visible title, the picture's name beside the screen, and a
        # chooser that offers the pictures vgaview takes.
        self.open_page("sample")
        title = self.page.run("const title = document.querySelector('h1');"
                              "return [title.getBoundingClientRect().height, title.innerText]")
        self.assertGreater(title[0], 10, "the title's height")
        self.assertIn("DOS picture viewer", title[1])
        self.assertEqual(self.page.text("name"), "train.tga")
        self.assertEqual(self.page.attribute("chooser", "accept").split(","),
                         [".tga", ".png", ".jpg", ".jpeg", ".gif", ".webp"])
        self.choose(self.picture_path("full"))
        self.assertEqual(self.page.text("name"), "full.tga")
        self.assertEqual(self.screen_name(), "full.tga on the VGA screen, waiting for a key")

    def test_locked_down(self):
        # The policy as served, nothing inline for it to refuse, and nothing
        # refused while the page loads, converts, ends in text mode and runs
        # again.
        with open(os.path.join(PAGE, "index.html")) as file:
            html = file.read()
        self.assertEqual(re.findall(r'http-equiv=Content-Security-Policy content="([^"]*)"', html),
                         [POLICY])
        self.assertEqual(re.findall(r"<script>|<style|\sstyle=|\son[a-z]+=", html), [], "inline")
        self.page.messages()
        self.open_page("sample")
        self.page.run(
            "window.refused = [];"
            "document.addEventListener('securitypolicyviolation', (event) =>"
            "  refused.push(event.violatedDirective + ' ' + event.blockedURI));")
        self.assertEqual(self.page.run(
            "return getComputedStyle(document.body).backgroundColor"), "rgb(34, 34, 34)",
            "the style sheet applied")
        self.choose(os.path.join(self.fixtures, "320x200.png"))
        self.assertEqual(len(self.saved_tga()), 192018)
        self.press("x")
        self.assertEqual(self.ended()["videoMode"], TEXT_MODE)
        self.page.click("again")
        self.assertEqual(self.settled()["phase"], "waiting")
        self.page.wait_for("!!navigator.serviceWorker.controller")
        self.assertEqual(self.page.run("return refused"), [])
        errors = self.page.messages()
        if errors is None:
            self.cannot("its driver gives no console: a refusal while loading unread, "
                        "but the page ran and its style applied")
        else:
            self.assertEqual([error for error in errors
                              if re.search("Content.Security.Policy", error, re.I)], [])

    def test_live_regions_told_only_of_changes(self):
        # The screen redrawn for a new window size leaves the live regions'
        # text as it was, so a screen reader is not told it again.
        self.open_page("missing")
        self.page.run(
            "window.shown = ['output', 'status'].map((id) => document.getElementById(id).firstChild);"
            "window.width = document.getElementById('screen').width;")
        self.page.window(900, 700)
        try:
            self.page.wait_for("document.getElementById('screen').width !== width")
            self.assertTrue(self.page.run(
                "return ['output', 'status'].every((id, at) =>"
                "  document.getElementById(id).firstChild === shown[at]);"))
        finally:
            self.page.window(1280, 1000)

    def focused(self):
        return self.page.run(
            "const element = document.activeElement;"
            "return [element.id, element.matches(':focus-visible') &&"
            "  getComputedStyle(element).outlineStyle !== 'none'];")

    def test_keys_alone(self):
        # Tab is the PC's key until the end, then the browser's: it reaches the
        # controls, each with its focus shown, and Shift+Tab comes back to the
        # screen, whose keys are the PC's again.
        self.open_page("sample")
        self.assertEqual(self.focused(), ["screen", False], "the screen at the start, no ring yet")
        self.press("Tab")
        self.assertEqual(self.ended()["status"], 0, "Tab at the wait is the PC's key")
        for keys, focus in ((("Tab",), ["again", True]), (("Tab",), ["chooser", True]),
                            (("Tab",), ["fit", True]), (("Shift", "Tab"), ["chooser", True]),
                            (("Shift", "Tab"), ["again", True]),
                            (("Shift", "Tab"), ["screen", True])):
            self.press(*keys)
            self.assertEqual(self.focused(), focus, "after %s" % (keys,))
        self.press("Tab")
        self.press("Enter")
        self.assertEqual(self.settled()["phase"], "waiting", "Enter on Run again")
        self.assertEqual(self.focused()[0], "screen")
        self.press("x")
        self.assertEqual(self.ended()["status"], 0)

    def test_the_manifest(self):
        self.open_page("sample")
        with urllib.request.urlopen(self.address + "manifest.webmanifest") as response:
            manifest = json.load(response)
        background = self.page.run(
            "return getComputedStyle(document.body).backgroundColor")
        colour = manifest["background_color"].lstrip("#")
        self.assertEqual("rgb(%s)" % ", ".join(str(int(digit * 2, 16)) for digit in colour), background)
        self.assertEqual(manifest["theme_color"], manifest["background_color"])
        self.assertEqual((manifest["name"], manifest["short_name"], manifest["start_url"],
                          manifest["display"]), ("vgaview", "vgaview", "./", "standalone"))
        sizes = []
        for icon in manifest["icons"]:
            with urllib.request.urlopen(self.address + icon["src"]) as response:
                png = response.read()
            self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n", icon["src"])
            width, height = struct.unpack(">II", png[16:24])
            self.assertEqual("%dx%d" % (width, height), icon["sizes"], icon["src"])
            sizes.append(width)
        self.assertEqual(sorted(sizes), [192, 512])
        self.assertEqual(manifest["share_target"], {
            "action": "./?share", "method": "POST", "enctype": "multipart/form-data",
            "params": {"files": [{"name": "picture", "accept": ["image/*", ".tga"]}]}})
        extensions = sorted(extension for handler in manifest["file_handlers"]
                            for kinds in handler["accept"].values()
                            for extension in ([kinds] if isinstance(kinds, str) else kinds))
        self.assertEqual(extensions, [".gif", ".jpeg", ".jpg", ".png", ".tga", ".webp"])
        # What Chromium itself says before it offers to install the page.
        self.open_page("sample")
        self.page.wait_for("!!navigator.serviceWorker.controller")
        if ENGINE != "chromium":
            self.cannot("does not install web apps: the manifest and its icons checked, "
                        "an install verdict not" if ENGINE == "firefox" else
                        "its driver cannot ask whether it would install the page: the manifest, "
                        "its icons and the worker checked")
            return
        self.assertEqual(self.page.cdp("Page.getAppManifest", {})["errors"], [])
        self.assertEqual(self.page.cdp("Page.getInstallabilityErrors", {}),
                         {"installabilityErrors": []})

    def test_offline_then_updated(self):
        # A copy of its own on an origin of its own, stopped and started
        # again on the same port.
        site = os.path.join(self.work, "offline")
        shutil.copytree(PAGE, site)
        shutil.copytree(self.fixtures, os.path.join(site, "fixtures"))
        server, address = page_driver.serve(site)
        port = server.server_address[1]

        def stop():
            server.shutdown()
            server.server_close()

        def reload(query=""):
            self.page.open(address + query)
            return self.settled()
        try:
            reload()
            self.page.wait_for("!!navigator.serviceWorker.controller")
            stop()
            for picture in ("sample", "missing"):
                with self.subTest(picture):
                    linux = self.reference(picture)
                    state = reload("" if picture == "sample" else "?picture=fixtures/full.tga")
                    if linux["wait"] is not None:
                        self.assert_screen(state, linux["wait"], "offline")
                    else:
                        self.assert_end(state, linux, "a ?picture= URL offline")

            # A new build: another train.tga, and so another version.
            shutil.copy(self.picture_path("full"), os.path.join(site, "train.tga"))
            worker = os.path.join(site, "service_worker.js")
            with open(worker) as file:
                script = file.read()
            versions = re.findall(r'"([0-9a-f]{16})"', script)
            self.assertEqual(len(versions), 1, "the version in the worker")
            with open(worker, "w") as file:
                file.write(script.replace(versions[0], "0" * 16))
            server, _ = page_driver.serve(site, port)
            linux = self.reference("full")
            self.assert_screen(reload(), linux["wait"], "the next visit with a network")
            # The new worker's copies kept, the last build's dropped.
            deadline = time.monotonic() + 20
            while self.page.run_async(
                    "caches.keys().then(arguments[arguments.length - 1])") != ["0" * 16]:
                self.assertLess(time.monotonic(), deadline, "the new build's copies never alone")
                time.sleep(0.05)
            stop()
            self.assert_screen(reload(), linux["wait"], "offline after the update")
        finally:
            if server.socket.fileno() != -1:
                stop()
            self.page.open("about:blank")
            self.page.messages()  # the refused requests, as wanted


if __name__ == "__main__":
    unittest.main(verbosity=2)
