// The page around the game: downloads it with a progress bar, hands it the options of the
// address, waits for the gesture browsers want before sound, keeps the keys with the game, adds
// touch controls on touch screens, keeps the player's files in IndexedDB and says goodbye when
// the game ends. The canvas is the size of the game's picture and the page scales it up.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const SAVE_DIR = '/glump4';
  const FRAME_LOG = 4096;

  // What the page is doing, for the player's eyes and for the browser test.
  const page = (window.glump = {
    state: 'loading',           // loading, ready, playing, ended, failed
    args: [],
    output: [],
    exitStatus: null,
    navigationStart: performance.timeOrigin,
    readyAt: 0,
    startedAt: 0,
    titleAt: 0,                 // the first frame filled with colour after the black intro
    frames: 0,                  // frames the game has paced
    frameTimes: new Float64Array(FRAME_LOG),  // performance.now() of the last frames, a ring
  });

  function show(id) {
    for (const panel of ['loading', 'gate', 'message']) $(panel).hidden = panel !== id;
  }

  // One clear sentence instead of the game.
  function fail(sentence, detail) {
    if (page.state === 'failed') return;
    page.state = 'failed';
    if (detail) console.error('glump4:', detail);
    $('sentence').textContent = sentence;
    show('message');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run GLUMP 4: it has no WebAssembly.');
    return;
  }

  // "index.html?--level&3": each part of the query is one argument, URL-decoded
  try {
    page.args = location.search.slice(1).split('&').filter((a) => a !== '').map(decodeURIComponent);
  } catch (e) {
    page.args = ['-h'];
  }

  // ---- downloads, with one bar over the program and its data ----
  const downloads = { 'glump4.wasm': null, 'glump4.data': null };
  const received = {}, expected = {};

  function showProgress() {
    let got = 0, total = 0;
    for (const name in downloads) {
      got += received[name] || 0;
      total += expected[name] || 0;
    }
    const share = total ? Math.min(1, got / total) : 0;
    $('fill').style.width = (share * 100).toFixed(1) + '%';
    $('progress').textContent = 'Loading… ' + Math.round(got / 1024) + ' of ' +
      (total ? Math.round(total / 1024) : '?') + ' KiB';
  }

  async function download(name) {
    const response = await fetch(name, { cache: 'no-cache' });
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    expected[name] = Number(response.headers.get('Content-Length')) || 0;
    received[name] = 0;
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received[name] += value.length;
      showProgress();
    }
    const whole = new Uint8Array(received[name]);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole;
  }

  const DOWNLOAD_FAILED = 'GLUMP 4 could not be downloaded: check the connection and reload the page.';

  // ---- the game's module ----
  function print(line) {
    console.log(line);
    page.output.push(line);
  }
  function printErr(line) {
    console.error(line);
    page.output.push(line);
  }

  const Module = (window.Module = {
    canvas: canvas,
    noInitialRun: true,
    print: print,
    printErr: printErr,
    preRun: [mountSaves],
    onRuntimeInitialized: ready,
    onExit: ended,
    onAbort: (what) => fail('GLUMP 4 stopped with an error: reload the page to play again.', what),
    getPreloadedPackage: (name) => downloads['glump4.data'] && downloads['glump4.data'].buffer,
    // the game paces a frame: the page keeps its time for the speed figures
    onFrame: () => {
      const now = performance.now();
      page.frameTimes[page.frames % FRAME_LOG] = now;
      page.frames++;
      if (!page.titleAt && isColourful()) page.titleAt = now;
    },
    // the game has replaced one of the player's files: it goes to IndexedDB
    saveDir: SAVE_DIR,
  });

  // The player's files live in IndexedDB: read them before the game starts, and work in their
  // folder, where ./data leads to the archives. Each file is stored alone once the game has
  // replaced it (library.js); the folder is never stored as a whole, which the runtime would do
  // on every fsync: that would copy the archives and half-written temporary files, and let one
  // tab delete the files another tab saved since it started.
  function mountSaves() {
    const FS = Module.FS, IDBFS = FS.filesystems.IDBFS;
    FS.mkdir(SAVE_DIR);
    FS.mount(Object.assign({}, IDBFS, { syncfs: (mount, populate, done) => done(null) }), {}, SAVE_DIR);
    Module.addRunDependency('saves');
    IDBFS.syncfs(FS.lookupPath(SAVE_DIR).node.mount, true, (err) => {
      if (err) console.warn('glump4: the saved files could not be read:', err);
      try {
        FS.symlink('/data', SAVE_DIR + '/data');
      } catch (e) {
        // a link kept from an older visit leads to the same place
      }
      FS.chdir(SAVE_DIR);
      Module.removeRunDependency('saves');
    });
  }

  // The intro's pictures stand on black; the title fills the screen with its level. A small
  // copy of the middle of the frame just drawn (always inside the picture, whatever the bars)
  // tells them apart: the intro lights at most half of it, the title all of it.
  const sample = document.createElement('canvas');
  sample.width = 16;
  sample.height = 12;
  const sampleContext = sample.getContext('2d', { willReadFrequently: true });
  function isColourful() {
    const w = canvas.width, h = canvas.height;
    sampleContext.drawImage(canvas, 0.3 * w, 0.3 * h, 0.4 * w, 0.4 * h, 0, 0, sample.width, sample.height);
    const pixels = sampleContext.getImageData(0, 0, sample.width, sample.height).data;
    let lit = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 48) lit++;
    }
    return lit > 0.8 * sample.width * sample.height;
  }

  function ready() {
    page.state = 'ready';
    page.readyAt = performance.now();
    show('gate');
  }

  function ended(status) {
    page.state = 'ended';
    page.exitStatus = status;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    $('touch').hidden = true;
    $('output').textContent = page.output.join('\n');
    // what the game said (the help, a replay's summary, an error) stands alone
    if (page.output.length) $('sentence').textContent = '';
    else if (status === 0) $('sentence').textContent = 'Thanks for playing GLUMP 4!';
    else $('sentence').textContent = 'GLUMP 4 stopped (status ' + status + ').';
    show('message');
  }

  // an error the game's runtime throws instead of aborting still leaves no dead canvas behind
  window.addEventListener('error', (event) => {
    if (page.state === 'playing' || page.state === 'loading') {
      fail('GLUMP 4 stopped with an error: reload the page to play again.', event.error || event.message);
    }
  });

  // ---- the gesture that starts the game (and lets it make sound) ----
  let swallowKeyUp = null;

  function play() {
    if (page.state !== 'ready') return;
    page.state = 'playing';
    page.startedAt = performance.now();
    show(null);
    canvas.focus();
    Module.callMain(page.args);
  }
  page.play = play;

  function start(event) {
    if (page.state !== 'ready') return;
    event.preventDefault();
    event.stopImmediatePropagation();
    // the key that starts the game is not the game's: its release is kept from it too
    if (event.type === 'keydown') swallowKeyUp = event.code;
    play();
  }
  window.addEventListener('keydown', start, true);
  $('gate').addEventListener('pointerdown', start);

  // ---- the keyboard stays with the game ----
  const SCROLL_KEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'PageUp',
    'PageDown', 'Home', 'End', 'Tab', 'Backspace']);

  window.addEventListener('keydown', (event) => {
    if (SCROLL_KEYS.has(event.code)) event.preventDefault();
    // F11 and Alt+Enter switch the page's full screen; the game never hears them
    if (event.code === 'F11' || (event.altKey && event.code === 'Enter')) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!event.repeat) toggleFullScreen();
    }
  }, true);
  window.addEventListener('keyup', (event) => {
    if (SCROLL_KEYS.has(event.code)) event.preventDefault();
    if (event.code === 'F11' || (event.altKey && event.code === 'Enter') ||
        event.code === swallowKeyUp) {
      if (event.code === swallowKeyUp) swallowKeyUp = null;
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  document.addEventListener('pointerdown', (event) => {
    if (page.state === 'playing' && !event.target.closest('#full')) canvas.focus();
  });
  window.addEventListener('focus', () => {
    if (page.state === 'playing') canvas.focus();
  });

  // ---- full screen (the whole page, so the touch controls stay) and the whole multiple ----
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    }
    canvas.focus();
  }
  $('full').addEventListener('mousedown', (event) => event.preventDefault());
  $('full').addEventListener('click', toggleFullScreen);
  if (!document.fullscreenEnabled) $('full').hidden = true;

  // In device pixels, so that each of the game's pixels is a whole square on the screen.
  function fit() {
    const width = canvas.width, height = canvas.height;
    // the game's window is opening (it measures the canvas at one pixel)
    if (width <= 1 || height <= 1) return;
    const ratio = window.devicePixelRatio || 1;
    const roomX = window.innerWidth * ratio, roomY = window.innerHeight * ratio;
    let scale = Math.floor(Math.min(roomX / width, roomY / height));
    // a screen smaller than the picture still shows it whole
    if (scale < 1) scale = Math.min(roomX / width, roomY / height);
    const root = document.documentElement.style;
    root.setProperty('--w', (width * scale) / ratio + 'px');
    root.setProperty('--h', (height * scale) / ratio + 'px');
    if (page.state === 'playing') canvas.classList.add('sized');
  }
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  // ---- touch controls: the game's default keys ----
  const KEYS = {
    left: ['ArrowLeft', 'ArrowLeft', 37], right: ['ArrowRight', 'ArrowRight', 39],
    up: ['ArrowUp', 'ArrowUp', 38], down: ['ArrowDown', 'ArrowDown', 40],
    jump: ['ControlLeft', 'Control', 17], start: ['Enter', 'Enter', 13],
    pause: ['Escape', 'Escape', 27],
  };
  const held = new Set();

  function sendKey(name, down) {
    if (down === held.has(name) || page.state !== 'playing') return;
    if (down) held.add(name); else held.delete(name);
    const [code, key, keyCode] = KEYS[name];
    const event = new KeyboardEvent(down ? 'keydown' : 'keyup', {
      code: code, key: key, location: name === 'jump' ? 1 : 0, ctrlKey: down && name === 'jump',
      bubbles: true, cancelable: true,
    });
    // the game reads the legacy key number, which a made event cannot be given otherwise
    Object.defineProperty(event, 'keyCode', { get: () => keyCode });
    Object.defineProperty(event, 'which', { get: () => keyCode });
    window.dispatchEvent(event);
  }

  // The d-pad: the direction from its centre, diagonals included, a dead spot in the middle.
  function padDirections(event, pad) {
    const box = pad.getBoundingClientRect();
    const dx = (event.clientX - (box.left + box.width / 2)) / (box.width / 2);
    const dy = (event.clientY - (box.top + box.height / 2)) / (box.height / 2);
    return { left: dx < -0.3, right: dx > 0.3, up: dy < -0.3, down: dy > 0.3 };
  }

  function setPad(dirs) {
    for (const name of ['left', 'right', 'up', 'down']) sendKey(name, !!dirs[name]);
  }

  function setUpTouch() {
    const pad = $('dpad');
    let padPointer = null;
    pad.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      padPointer = event.pointerId;
      pad.setPointerCapture(event.pointerId);
      setPad(padDirections(event, pad));
    });
    pad.addEventListener('pointermove', (event) => {
      if (event.pointerId === padPointer) setPad(padDirections(event, pad));
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      pad.addEventListener(type, (event) => {
        if (event.pointerId !== padPointer) return;
        padPointer = null;
        setPad({});
      });
    }
    for (const name of ['jump', 'start', 'pause']) {
      const button = $(name);
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        button.setPointerCapture(event.pointerId);
        button.classList.add('down');
        sendKey(name, true);
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
        button.addEventListener(type, () => {
          button.classList.remove('down');
          sendKey(name, false);
        });
      }
    }
  }

  const touchScreen = navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
  setUpTouch();
  function showTouch() {
    if (page.state !== 'ended' && page.state !== 'failed') $('touch').hidden = false;
  }
  if (touchScreen) showTouch();
  window.addEventListener('touchstart', showTouch, { once: true, passive: true });

  // ---- load: the program and the data with the bar, then the script that runs them ----
  showProgress();
  Promise.all(Object.keys(downloads).map((name) => download(name).then((bytes) => {
    downloads[name] = bytes;
  }))).then(() => {
    Module.wasmBinary = downloads['glump4.wasm'];
    const script = document.createElement('script');
    script.src = 'glump4.js';
    script.onerror = () => fail(DOWNLOAD_FAILED, 'glump4.js');
    document.body.appendChild(script);
  }, (err) => fail(DOWNLOAD_FAILED, err));
})();
