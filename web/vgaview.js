// vgaview's page: the emulated PC's module (vgaview.wasm) given its picture
// file, its keyboard and a screen. Covers:
//   the picture: train.tga next to the page or ?picture=URL (a file shared
//     to the app among them), fetched first (none when it could not), or a file
//     chosen, dropped anywhere on the page (outlined while dragged), pasted,
//     or opened with the installed app (its launch queue)
//   the key wait and the reads of a chosen file, as asyncify suspensions
//   the screen: mode 13h or the 80 x 25 text screen, 4:3, whole-factor
//     nearest-neighbour scaling then fitted, the surround in DAC entry 0,
//     scaled by the module as the Linux window scales it
//   keys by KeyboardEvent.code (US layout) into the PC's key table;
//     Ctrl+Pause is the break key, a click or tap is Enter
//   a PNG, JPEG, GIF or WebP (told by its first bytes) decoded by the browser, upright
//     and with its numbers as they are, and converted by the module into the
//     TGA the program reads, which the save link offers as train.tga;
//     fitted as the Fit choice (or ?fit=contain) says, and again when it changes
//   one that cannot be decoded: the machine idle (powered on, nothing run)
//     and the file and the reason said, until a picture runs
//   the picture's name beside the screen and in the screen's name, which
//     says what it shows and the phase, for a screen reader;
//     the status and output lines are live regions, told only of changes
//   Tab left to the browser once the run has ended, so the controls can be
//     reached with keys alone; until then it is the PC's
//   the service worker registered once the first run is on the screen
//   window.vgaview.state(): a copy of the machine's state for scripts
"use strict";
(() => {
  // The module and the picture (train.tga, or ?picture=URL of the page's
  // own site, such as shared/NAME, a file shared to the app, which the
  // service worker keeps; null when it cannot be fetched) asked for first:
  // index.html preloads the module and runs this script once parsed.
  const load = {
    name: new URLSearchParams(location.search).get("picture") || "train.tga",
    module: fetch("vgaview.wasm").then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)),
  };
  // None when it cannot be fetched; then load.problem says why.
  load.picture = (async (load) => {
    let url;
    try {
      url = new URL(load.name, location.href);
    } catch (error) {} // not a URL at all: of no site
    // The page's policy would refuse it: said here rather than as a network error.
    if (url?.origin !== location.origin) {
      load.problem = load.name + ": not of this page's site";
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
  })(load);

  const byId = (id) => document.getElementById(id);
  const canvas = byId("screen");
  const outputLine = byId("output");
  const statusLine = byId("status");
  const again = byId("again");
  const chooser = byId("chooser");
  const fit = byId("fit");
  if (new URLSearchParams(location.search).get("fit") === "contain") fit.value = "contain";
  let converted = null; // {file, bytes} of the picture converted last, for a new fit
  const save = byId("save");
  const nameLine = byId("name");
  // A phone's or tablet's screen, where a tap is what ends the wait.
  const touch = matchMedia("(pointer: coarse)");
  const context = canvas.getContext("2d");

  const BreakKeyEvent = 0x10000;
  const ReadAhead = 1 << 18; // a chosen file is read in windows this big
  const LargestSide = 4096; // canvas pixels: past it a huge window stretches the canvas
  const AsyncifyBytes = 4096;
  const TgaBytes = 192018;
  const BandRows = 64; // a picture's rows are read from the canvas this many at a time

  // KeyboardEvent.code to [group, scan code or F-key number]; groups in the
  // order of pc/bios/pc_keys.h's KeyGroup. A lone digit or letter stands
  // for its Digit or Key code; "-" holds the place of a scan code no key
  // here sends.
  const Keys = {};
  ("Escape 1 2 3 4 5 6 7 8 9 0 Minus Equal Backspace Tab Q W E R T Y U I O P " +
    "BracketLeft BracketRight Enter - A S D F G H J K L Semicolon Quote Backquote - " +
    "Backslash Z X C V B N M Comma Period Slash - - - Space")
    .split(" ").forEach((name, index) => {
      Keys[name.length > 1 ? name : (name < "A" ? "Digit" : "Key") + name] = [0, index + 1];
    });
  for (let number = 1; number <= 12; number++) Keys["F" + number] = [1, number];
  // The edit keys and the keypad's from scan code 0x47 on.
  "Home ArrowUp PageUp - ArrowLeft - ArrowRight - End ArrowDown PageDown Insert Delete"
    .split(" ").forEach((code, index) => { Keys[code] = [2, 0x47 + index]; });
  // The last three keypad keys are elsewhere in the scan codes.
  "7 8 9 Subtract 4 5 6 Add 1 2 3 0 Decimal Multiply Divide Enter"
    .split(" ").forEach((name, index) => {
      Keys["Numpad" + name] = [3, [0x37, 0xe0, 0x1c][index - 13] || 0x47 + index];
    });
  // Left to the browser: reload, full screen, its tools.
  const BrowserKeys = ["F5", "F11", "F12"];

  let compiled, machine, asyncifyData;
  let picture = null; // {length, bytes, start, blob}: bytes hold the file from start
  let pictureProblem = null; // why the page's picture could not be fetched, in words
  let pictureName = load.name;
  let refusal = null; // while idle: the picture that could not be decoded, and why
  let run = 0; // which run a suspension belongs to
  let phase = "running", exitStatus = null, output = "";
  let events = [], wake = null, unwinding = false, rewinding = false;

  const ProgramEnd = {}; // what exit throws out of the module
  const heap = () => new Uint8Array(machine.memory.buffer);
  const textAt = (start, length) => String.fromCharCode(...heap().subarray(start, start + length));
  const address = (name) => machine[name].value;

  // An import that must wait calls this: the first call unwinds the module
  // and starts work(done); done rewinds the module into the same import,
  // whose second call gets true and goes on.
  function suspend(work) {
    if (rewinding) {
      machine.asyncify_stop_rewind();
      rewinding = false;
      return true;
    }
    new Int32Array(machine.memory.buffer, asyncifyData, 2).set(
      [asyncifyData + 8, asyncifyData + AsyncifyBytes]);
    machine.asyncify_start_unwind(asyncifyData);
    unwinding = true;
    const mine = run;
    work(() => {
      if (mine !== run) return; // a new run has begun: this one is dropped
      rewinding = true;
      machine.asyncify_start_rewind(asyncifyData);
      enter();
    });
    return false;
  }

  function enter() {
    try {
      machine.RunPage();
    } catch (thrown) {
      if (thrown !== ProgramEnd) throw thrown;
    }
    if (unwinding) {
      machine.asyncify_stop_unwind();
      unwinding = false;
    }
    if (phase !== "waiting") show(); // the key wait's start has shown it
  }

  // Each run on a fresh instance: the program loaded anew with every global
  // at zero, as DOS loads it, and the PC powered on.
  // Idle (refusal set) is the PC powered on with nothing run.
  async function restart() {
    const mine = ++run;
    const instance = await WebAssembly.instantiate(compiled, {env: imports});
    if (mine !== run) return;
    machine = instance.exports;
    asyncifyData = address("AsyncifyData");
    events = [];
    wake = null;
    unwinding = rewinding = false;
    phase = refusal ? "idle" : "running";
    exitStatus = null;
    output = "";
    machine.StartRun();
    if (refusal) show();
    else enter();
  }

  function queue(event) {
    events.push(event);
    if (wake) {
      const resume = wake;
      wake = null;
      resume();
    }
  }

  const imports = {
    pictureLength: () => (picture ? picture.length : -1),
    readPicture(position, target, count) {
      const file = picture;
      position >>>= 0;
      const inWindow = () => position >= file.start &&
        position + count <= file.start + file.bytes.length;
      if (rewinding || !inWindow()) {
        const loaded = suspend((done) => file.blob.slice(position, position + Math.max(count, ReadAhead))
          .arrayBuffer().then((bytes) => { file.bytes = new Uint8Array(bytes); file.start = position; },
            () => { file.bytes = new Uint8Array(0); }).then(done));
        if (!loaded || !inWindow()) return 0;
      }
      heap().set(file.bytes.subarray(position - file.start, position - file.start + count), target);
      return 1;
    },
    writeOutput(text, length) {
      output += textAt(text, length);
    },
    takeEvent: () => (events.length ? events.shift() : -1),
    keyWaitStarted() {
      phase = "waiting";
      show();
      if (!vgaview.pictureShownAt) vgaview.pictureShownAt = performance.now();
    },
    waitForInput() {
      if (events.length && !rewinding) return;
      suspend((done) => { wake = done; });
    },
    // Thrown rather than unwound: the run is over and its instance is
    // dropped, and the module need not be made able to suspend on every
    // path to its end (some 650 bytes).
    exit(status) {
      phase = "ended";
      exitStatus = status;
      throw ProgramEnd;
    },
  };

  // A canvas's size set only when it changes: setting it clears the canvas.
  function resize(target, width, height) {
    if (target.width !== width) target.width = width;
    if (target.height !== height) target.height = height;
  }

  // The screen (web/page_screen.cpp draws it) onto the page, and the lines
  // under it.
  function show() {
    present(machine.DrawScreen());
    const status = refusal || (phase === "ended" ? "ended with status " + exitStatus :
      phase === "waiting" ? (touch.matches ? "tap or press a key" : "waiting for a key") : "running");
    setText(outputLine, output.replace(/\r\n/g, "\n").replace(/\n$/, ""));
    setText(statusLine, status + (pictureProblem ? " (no picture from " + pictureProblem + ")" : ""));
    setText(nameLine, pictureName);
    // After a failure the picture may be part drawn or not at all.
    canvas.ariaLabel = (refusal ? "the VGA screen, idle" : heap()[address("VideoMode")] !== 0x13 ?
      "the VGA text screen: " + (screenText() || "blank") :
      exitStatus ? "the VGA screen" : pictureName + " on the VGA screen") + ", " + status;
    again.hidden = phase !== "ended";
  }

  // Set again, the same text would be read out again.
  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  // The text screen's rows as screen/ trims them, with no last line break.
  function screenText() {
    const text = address("TextScreenText");
    return textAt(text, machine.WriteTextScreenText()).replace(/\n$/, "");
  }

  // The screen, sourceWidth pixels wide, at 4:3, fitted and centred on a
  // surround of DAC entry 0, a band of rows at a time.
  function present(sourceWidth) {
    const scale = window.devicePixelRatio || 1;
    const width = Math.min(LargestSide, Math.round(canvas.clientWidth * scale));
    const height = Math.min(LargestSide, Math.round(canvas.clientHeight * scale));
    resize(canvas, width, height);
    if (width === 0) return; // hidden: no band to put
    for (let y = 0; y < height;) {
      const rows = machine.ScaleScreenBand(width, height, y, sourceWidth);
      const pixels = new Uint8ClampedArray(machine.memory.buffer, address("ScaledBand"),
        width * rows * 4);
      context.putImageData(new ImageData(pixels, width, rows), 0, y);
      y += rows;
    }
  }

  // The converted TGA of a picture vgaview converts: the browser decodes it, a canvas
  // lays it over black a band at a time, and a module of its own converts
  // the rows, so the picture is never held as RGBA whole.
  async function convert(blob, head) {
    // Whole PNGs, GIFs and WebPs only, as on Linux: a browser may show
    // what there is of one cut short. (A JPEG may have bytes after its end.)
    const end = String.fromCharCode(...new Uint8Array(await blob.slice(-12).arrayBuffer()));
    if (head[0] === 0x89 ? end !== "\0\0\0\0IEND\xaeB`\x82" : head[0] === 0x47 ? !end.endsWith(";") :
      head[0] === 0x52 && new DataView(head.buffer, head.byteOffset).getUint32(4, true) + 8 > blob.size) {
      throw Error("the file ends early");
    }
    const bitmap = await createImageBitmap(blob,
      {imageOrientation: "from-image", colorSpaceConversion: "none", premultiplyAlpha: "none"});
    const {width, height} = bitmap;
    const converter = (await WebAssembly.instantiate(compiled, {env: imports})).exports;
    const target = converter.StartPicture(width, height, fit.value === "contain" ? 1 : 0);
    if (!target) throw Error(width + " x " + height + " is too large");
    const memory = new Uint8Array(converter.memory.buffer);
    const band = new OffscreenCanvas(width, BandRows).getContext("2d");
    let rows;
    for (let y = 0; y < height; y++) {
      const row = y % BandRows;
      if (!row) {
        band.fillRect(0, 0, width, BandRows); // black, under any transparency
        band.drawImage(bitmap, 0, -y);
        rows = band.getImageData(0, 0, width, BandRows).data;
      }
      memory.set(rows.subarray(row * width * 4, (row + 1) * width * 4), target);
      converter.AddPictureRow(y, width);
    }
    const start = converter.FinishPicture();
    return memory.slice(start, start + TgaBytes);
  }

  // A file chosen, dropped or fetched (then its bytes are given) becomes
  // the PC's train.tga; one that cannot be decoded leaves the machine idle.
  async function usePicture(file, bytes) {
    const mine = ++run;
    pictureProblem = refusal = null;
    pictureName = file.name;
    // The signatures vgaview on Linux tells its pictures by.
    const head = (bytes || new Uint8Array(await file.slice(0, 12).arrayBuffer())).subarray(0, 12);
    const image = /^(\x89PNG\r\n\x1a\n|\xff\xd8\xff|GIF8[79]a|RIFF[^]{4}WEBP)/
      .test(String.fromCharCode(...head));
    save.hidden = true;
    converted = image ? {file, bytes} : null;
    if (image) {
      try {
        bytes = await convert(bytes ? new Blob([bytes]) : file, head);
      } catch (error) {
        if (mine !== run) return;
        picture = null;
        refusal = file.name + ": " + error.message;
        return restart();
      }
      vgaview.saved = new Blob([bytes]);
      save.href = URL.createObjectURL(vgaview.saved);
      save.hidden = false;
    }
    if (mine !== run) return;
    picture = bytes ? {length: bytes.length, bytes, start: 0, blob: null} :
      {length: file.size, bytes: new Uint8Array(0), start: 0, blob: file};
    canvas.focus();
    return restart();
  }

  document.addEventListener("keydown", (event) => {
    if (!machine || (event.target !== canvas && event.target !== document.body)) return;
    const withCommand = event.ctrlKey || event.altKey || event.metaKey;
    if (event.code === "Pause" && event.ctrlKey && phase !== "ended") {
      event.preventDefault();
      queue(BreakKeyEvent);
      return;
    }
    if (withCommand || BrowserKeys.includes(event.code)) return;
    if (phase === "idle") return;
    if (phase === "ended") {
      if (event.code === "Tab") return;
      event.preventDefault();
      restart();
      return;
    }
    const key = Keys[event.code];
    if (!key) return;
    event.preventDefault();
    const keystroke = machine.PageKeystroke(key[0], key[1], event.shiftKey, false, false,
      event.getModifierState("CapsLock"));
    if (keystroke) queue(keystroke);
  });
  canvas.addEventListener("click", () => {
    if (!machine || phase === "idle") return;
    if (phase === "ended") restart();
    else queue(0x1c0d); // Enter
  });
  again.addEventListener("click", () => { restart(); canvas.focus(); });
  fit.addEventListener("change", () => {
    if (converted) usePicture(converted.file, converted.bytes);
  });
  chooser.addEventListener("change", () => {
    if (chooser.files[0]) usePicture(chooser.files[0]);
    chooser.value = ""; // so that the same file can be chosen again
  });
  // The whole page takes a drop; the outline says so while a file is over it.
  const dragging = (on) => document.body.classList.toggle("dragging", on);
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    dragging(true);
  });
  document.addEventListener("dragleave", (event) => { if (!event.relatedTarget) dragging(false); });
  const take = (file) => { if (machine && file) usePicture(file); };
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    dragging(false);
    take(event.dataTransfer.files[0]);
  });
  // Ctrl+V of a picture copied, or of a file copied in a file manager.
  document.addEventListener("paste", (event) => {
    const item = Array.from(event.clipboardData.items).find((entry) => entry.kind === "file");
    if (item) {
      event.preventDefault();
      take(item.getAsFile());
    }
  });
  new ResizeObserver(() => { if (machine) show(); }).observe(canvas);

  const vgaview = window.vgaview = {
    pictureShownAt: 0, // performance.now() when the first run's picture was drawn
    saved: null, // the TGA behind the save link, which the page's policy keeps from fetch()
    state() {
      const memory = heap();
      const display = address("DisplayMemory"), dac = address("DacPalette");
      const ring = new Uint16Array(machine.memory.buffer, address("KeyboardBuffer"), 16);
      const keyboard = [];
      for (let slot = memory[address("KeyboardBufferHead")];
        slot !== memory[address("KeyboardBufferTail")]; slot = (slot + 1) % 16) {
        keyboard.push(ring[slot]);
      }
      return {
        phase, status: exitStatus, videoMode: memory[address("VideoMode")],
        display: Array.from(memory.subarray(display, display + machine.VisibleDisplayBytes())),
        dac: Array.from({length: 256}, (_, entry) =>
          Array.from(memory.subarray(dac + entry * 3, dac + entry * 3 + 3))),
        text: screenText(), output, keyboard,
      };
    },
  };

  Promise.all([load.module, load.picture]).then(([module, bytes]) => {
    compiled = module;
    pictureProblem = load.problem || null;
    canvas.focus({focusVisible: false}); // the keys' target, with no ring yet
    (bytes ? usePicture({name: load.name}, bytes) : restart())
      .then(() => navigator.serviceWorker?.register("service_worker.js"));
    // A file the installed app was opened with, from the desktop's file manager.
    window.launchQueue?.setConsumer((launch) => launch.files[0]?.getFile().then(take));
  });
})();
