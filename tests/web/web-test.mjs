// The browser build in a real browser: Debian's chromium, headless, through the DevTools
// protocol, against the page served on 127.0.0.1. The desktop build is the reference: the ten
// level routes replay in the page with its summaries and world checksums, its pictures, and the
// page does what a player expects (keys, touch, files kept across a reload, clear messages).
//   node web-test.mjs NATIVE_BUILD WEB_BUILD NODE_MODULES_FOLDER
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import zlib from 'node:zlib';

const [native, web, modules] = process.argv.slice(2);
const puppeteer = createRequire(path.join(modules, 'index.js'))('puppeteer-core');
const site = path.join(web, 'site');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'glump4-web-test-'));
const SAVE = '/glump4';
const failures = [];
let browser, server;

function check(ok, what) {
  if (!ok) {
    failures.push(what);
    console.log('FAIL: ' + what);
  }
  return ok;
}

// ---- the desktop build: the reference runs ----

// Runs the desktop game in an empty folder of its own (the routes replay without saved files).
function desktop(args, name) {
  const dir = path.join(scratch, 'desktop-' + name);
  fs.mkdirSync(dir, { recursive: true });
  fs.symlinkSync(path.join(native, 'data'), path.join(dir, 'data'));
  const run = spawnSync(path.join(native, 'glump4'), args, {
    cwd: dir, encoding: 'utf8', timeout: 300000,
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  return { status: run.status, out: run.stdout.trim(), err: run.stderr.trim(), dir: dir };
}

function lastLine(text) {
  const lines = text.trim().split('\n');
  return lines[lines.length - 1];
}

// ---- the page ----

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [path.resolve('scripts/web-serve.py'), site, '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.setEncoding('utf8');
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error('the server stopped with ' + code)));
  });
}

async function launch() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(scratch, 'profile-')),
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=no-user-gesture-required'],
    protocolTimeout: 600000,
  });
}

// A fresh profile's worth of state: its own IndexedDB, nothing kept from other checks.
async function freshPage(context, query, options = {}) {
  const page = await context.newPage();
  page.messages = [];
  page.on('console', (m) => page.messages.push(m.text()));
  page.on('pageerror', (e) => page.messages.push('page error: ' + e.message));
  // a trap of the program is never meant: a function missing from web/waits.txt stops at its
  // first wait this way, and is named here rather than left to look like a hang
  page.on('console', (m) => check(!/unreachable/.test(m.text()), 'the program trapped: ' + m.text()));
  page.on('pageerror', (e) => check(!/unreachable/.test(e.message), 'the program trapped: ' + e.message));
  if (options.setUp) await options.setUp(page);
  await page.goto(baseUrl + 'index.html' + (query ? '?' + query : ''));
  if (options.noWait) return page;
  await page.waitForFunction(() => window.glump && window.glump.state !== 'loading',
    { timeout: 60000, polling: 200 });
  return page;
}

// (every wait below polls on a timer: a page behind another tab gets no animation frames)
async function writeFile(page, file, text) {
  await page.evaluate((f, t) => Module.FS.writeFile(f, t), file, text);
}

async function readFile(page, file) {
  return page.evaluate((f) => {
    try {
      const bytes = Module.FS.readFile(f);
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      return btoa(text);
    } catch (e) {
      return null;
    }
  }, file).then((b64) => (b64 === null ? null : Buffer.from(b64, 'base64')));
}

// Starts the game as the page's gesture would, outside the call, so that a replay that keeps
// the page busy until its end does not hold the protocol up.
async function play(page) {
  await page.evaluate(() => setTimeout(() => window.glump.play(), 0));
}

async function untilEnded(page, seconds) {
  await page.waitForFunction(() => window.glump.state === 'ended' || window.glump.state === 'failed',
    { timeout: seconds * 1000, polling: 200 });
  return page.evaluate(() => ({ status: window.glump.exitStatus, output: window.glump.output }));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the checks ----

const KEY = { enter: 13, up: 273, down: 274, right: 275, left: 276 };

function typed(poll, sym) {
  return `k ${poll} 1 ${sym} 0\nk ${poll + 3} 0 ${sym} 0\n`;
}


const ROUTES = 10;
const LEVEL_SHOT = 600;

async function checkRoutes() {
  let same = 0;
  for (let n = 1; n <= ROUTES; n++) {
    const name = 'glump4' + String(n).padStart(2, '0');
    const route = path.join(native, 'routes', name + '.rec');
    const shot = n === 1 ? ['--shot', LEVEL_SHOT + ':level.bmp'] : [];
    const ref = desktop(['--level', String(n), '--replay', route, '--record', 'ref.rec', '--fast',
      ...shot], 'route' + n);
    if (!check(ref.status === 0, `desktop route ${n} ended with ${ref.status}: ${ref.err}`)) continue;
    const recording = fs.readFileSync(path.join(ref.dir, 'ref.rec'), 'utf8');
    const context = await browser.createBrowserContext();
    const page = await freshPage(context, ['--level', n, '--replay', SAVE + '/route.rec',
      '--record', SAVE + '/web.rec', '--fast',
      ...(n === 1 ? ['--shot', LEVEL_SHOT + ':' + SAVE + '/level.bmp'] : [])].join('&'));
    // the desktop's recording carries its world checksums: the page stops at the first departure
    await writeFile(page, SAVE + '/route.rec', recording);
    const started = Date.now();
    await play(page);
    const result = await untilEnded(page, 600);
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    const webRecording = await readFile(page, SAVE + '/web.rec');
    const summary = lastLine(result.output.join('\n'));
    const ok = result.status === 0 && summary === lastLine(ref.out) && webRecording !== null &&
      webRecording.toString('utf8') === recording;
    if (ok) same++;
    check(ok, `route ${n}: web "${summary}" (status ${result.status}) against desktop "${lastLine(ref.out)}"` +
      (webRecording && webRecording.toString('utf8') !== recording ? ', checksums differ' : ''));
    console.log(`route ${n}: ${summary} (${seconds} s in the page)`);
    if (n === 1) {
      const webShot = await readFile(page, SAVE + '/level.bmp');
      const deskShot = fs.readFileSync(path.join(ref.dir, 'level.bmp'));
      check(webShot && webShot.equals(deskShot), `the level picture at poll ${LEVEL_SHOT} differs from the desktop's`);
    }
    await context.close();
  }
  console.log(`web: ${same} of ${ROUTES} routes replay as on the desktop`);
}

// A player who lets the intro run and passes its two notices with Return into the title.
const TITLE_POLL = 900;
const IDLE = 'GLUMP4 REPLAY 1\nseed 7\nlevel 0\ntest 0\n' + typed(450, 13) + typed(550, 13) +
  `end ${TITLE_POLL + 10}\n`;

async function checkTitlePictures() {
  for (const scaler of ['-x1', '-s2x']) {
    fs.writeFileSync(path.join(scratch, 'idle.rec'), IDLE);
    const ref = desktop([scaler, '--replay', path.join(scratch, 'idle.rec'), '--fast', '--shot',
      TITLE_POLL + ':title.bmp'], 'title' + scaler);
    if (!check(ref.status === 0, `desktop title run ${scaler} ended with ${ref.status}`)) continue;
    const context = await browser.createBrowserContext();
    const page = await freshPage(context, [scaler, '--replay', SAVE + '/idle.rec', '--fast',
      '--shot', TITLE_POLL + ':' + SAVE + '/title.bmp'].join('&'));
    await writeFile(page, SAVE + '/idle.rec', IDLE);
    await play(page);
    const result = await untilEnded(page, 120);
    const webShot = await readFile(page, SAVE + '/title.bmp');
    const deskShot = fs.readFileSync(path.join(ref.dir, 'title.bmp'));
    check(result.status === 0 && webShot && webShot.equals(deskShot),
      `the title picture (${scaler}) differs from the desktop's`);
    await context.close();
  }
}

// The last lines of the game's trace (written in buffered blocks, so a few polls behind).
async function traceTail(page) {
  const bytes = await readFile(page, SAVE + '/trace.txt');
  if (!bytes) return [];
  // the last line may be cut where the buffer was written out
  return bytes.toString('utf8').split('\n').map((line) => line.split(' '))
    .filter((f) => f.length === 25).slice(-5)
    .map((f) => ({ poll: +f[0], level: +f[2], x: +f[4], alive: +f[10], energy: +f[22] }));
}

async function hero(page) {
  const tail = await traceTail(page);
  return tail.length ? tail[tail.length - 1] : { level: -1, x: 0, poll: 0 };
}

// Through the intro, whose notices wait for a key, into the title: a press every 0.7 s.
async function untilTitle(page, press) {
  for (let i = 0; i < 60; i++) {
    if (await page.evaluate(() => window.glump.titleAt > 0)) return true;
    await press();
    await sleep(700);
  }
  return false;
}

// Level 1 is being played: the hero's energy runs down (it stands still in the story pages, the
// start phase and the pause menu).
async function playingLevelOne(page) {
  const before = await hero(page);
  await sleep(600);
  const after = await hero(page);
  return after.level === 1 && after.alive === 1 && after.poll > before.poll && after.energy < before.energy;
}

// From the title with the given press (a key, or a touch on the overlay) until level 1 plays;
// a press too many opens the pause menu, and the next one closes it again.
async function intoLevelOne(page, press) {
  for (let i = 0; i < 40; i++) {
    if (await playingLevelOne(page)) return true;
    await press();
    await sleep(700);
  }
  return false;
}

async function speedFigures(page) {
  const from = await page.evaluate(() => window.glump.frames);
  const t0 = Date.now();
  await sleep(10000);
  return page.evaluate((first, wall) => {
    const g = window.glump, n = g.frames - first, size = g.frameTimes.length;
    const intervals = [];
    for (let i = Math.max(first + 1, g.frames - size + 1); i < g.frames; i++) {
      intervals.push(g.frameTimes[i % size] - g.frameTimes[(i - 1) % size]);
    }
    intervals.sort((a, b) => a - b);
    const span = g.frameTimes[(g.frames - 1) % size] - g.frameTimes[first % size];
    return { fps: (n - 1) / (span / 1000), p99: intervals[Math.floor(intervals.length * 0.99)],
      frames: n, wall: wall };
  }, from, Date.now() - t0);
}

// The pixels of a PNG as chromium writes its screenshots (8 bits, RGB or RGBA, not interlaced).
function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), type = png[25];
  const channels = type === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels, out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      out[y * stride + x] = (v + [0, a, b, (a + b) >> 1, paeth][filter]) & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// Where the picture is in a screenshot: the box round everything that is not black.
function pictureBox(shot) {
  let left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (let y = 0; y < shot.height; y++) {
    for (let x = 0; x < shot.width; x++) {
      const i = (y * shot.width + x) * shot.channels;
      if (shot.pixels[i] + shot.pixels[i + 1] + shot.pixels[i + 2] > 24) {
        left = Math.min(left, x); right = Math.max(right, x);
        top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
    }
  }
  return { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

async function checkKeysAndSpeed() {
  const context = await browser.createBrowserContext();
  const page = await freshPage(context, '--trace&' + SAVE + '/trace.txt', {
    setUp: (p) => p.setViewport({ width: 1000, height: 760, deviceScaleFactor: 1 }),
  });
  check(await page.evaluate(() => document.getElementById('touch').hidden),
    'the touch controls show on a desktop browser');
  check(await page.evaluate(() => !document.getElementById('gate').hidden &&
    /click or press a key to play/.test(document.getElementById('gate').textContent)),
    'the page does not ask for a click or key once loaded');
  await page.bringToFront();
  await page.keyboard.press('Enter');
  check(await untilTitle(page, () => page.keyboard.press('Enter')), 'Return did not lead to the title');
  const times = await page.evaluate(() => ({ ready: window.glump.readyAt,
    started: window.glump.startedAt, title: window.glump.titleAt }));
  console.log(`time to first title frame: ${Math.round(times.ready + times.title - times.started)} ms ` +
    `(page ready after ${Math.round(times.ready)} ms, then the intro with Return every 0.7 s ` +
    `${Math.round(times.title - times.started)} ms)`);
  check(await page.evaluate(() => document.activeElement === document.getElementById('canvas')),
    'the canvas does not have the focus');
  // 320 x 240 three times in 1000 x 760, in the middle; the full screen button aside
  await page.evaluate(() => { document.getElementById('full').style.visibility = 'hidden'; });
  const box = pictureBox(decodePng(await page.screenshot({ type: 'png' })));
  await page.evaluate(() => { document.getElementById('full').style.visibility = ''; });
  // (the bottom rows of the title are black: the height is not checked)
  check(box.w === 960 && box.x === 20 && box.y === 20,
    `the title is not shown three times over in the middle of 1000 x 760: ${JSON.stringify(box)}`);
  const scrolled = await page.evaluate(() => window.scrollY);
  check(await intoLevelOne(page, () => page.keyboard.press('Enter')), 'the keys did not lead into level 1');
  await sleep(1500);
  const before = await hero(page);
  await page.keyboard.down('ArrowRight');
  await sleep(1500);
  await page.keyboard.up('ArrowRight');
  await sleep(500);
  const after = await hero(page);
  check(after.level === 1 && after.x > before.x + 16,
    `the hero did not walk right (x ${before.x} -> ${after.x})`);
  await page.keyboard.press('Space');
  check(scrolled === 0 && await page.evaluate(() => window.scrollY === 0), 'the page scrolled');
  const speed = await speedFigures(page);
  console.log(`level 1 over 10 s: mean ${speed.fps.toFixed(1)} frames a second (goal 59), ` +
    `99th percentile of the frame interval ${speed.p99.toFixed(1)} ms`);
  await context.close();
}

async function checkExit() {
  const context = await browser.createBrowserContext();
  const page = await freshPage(context, '');
  await page.bringToFront();
  await page.keyboard.press('Enter');
  check(await untilTitle(page, () => page.keyboard.press('Enter')), 'Return did not lead to the title');
  await page.keyboard.press('ArrowUp');
  await sleep(800);
  await page.keyboard.press('Enter');
  const result = await untilEnded(page, 60);
  const text = await page.evaluate(() => document.getElementById('message').innerText);
  check(result.status === 0 && /thanks for playing/i.test(text),
    `EXIT in the menu does not end with "thanks for playing" (${result.status}, "${text}")`);
  await context.close();
}

async function checkTouch() {
  const context = await browser.createBrowserContext();
  const page = await freshPage(context, '--trace&' + SAVE + '/trace.txt', {
    setUp: (p) => p.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true, isLandscape: true }),
  });
  check(await page.evaluate(() => !document.getElementById('touch').hidden),
    'the touch controls are hidden on a touch screen');
  const centreOf = async (id) => page.evaluate((i) => {
    const r = document.getElementById(i).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width };
  }, id);
  await page.bringToFront();
  const gate = await centreOf('gate');
  await page.touchscreen.tap(gate.x, gate.y);
  const start = await centreOf('start');
  check(await untilTitle(page, () => page.touchscreen.tap(start.x, start.y)),
    'the touch START did not lead to the title');
  // the middle third of the picture is the game's alone
  const covered = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const hits = [];
    for (let i = 1; i < 6; i++) {
      for (let j = 1; j < 6; j++) {
        const x = r.left + r.width * (1 / 3 + i / 18), y = r.top + r.height * (1 / 3 + j / 18);
        const e = document.elementFromPoint(x, y);
        if (!e || e.id !== 'canvas') hits.push(e ? e.id || e.tagName : 'nothing');
      }
    }
    return hits;
  });
  check(covered.length === 0, 'the touch controls cover the middle of the picture: ' + covered.join(', '));
  check(await intoLevelOne(page, () => page.touchscreen.tap(start.x, start.y)),
    'the touch START did not lead into level 1');
  await sleep(1500);
  const before = await hero(page);
  const pad = await centreOf('dpad');
  await page.touchscreen.touchStart(pad.x + pad.w * 0.4, pad.y);
  await sleep(1500);
  await page.touchscreen.touchEnd();
  await sleep(500);
  const after = await hero(page);
  check(after.level === 1 && after.x > before.x + 16,
    `the d-pad did not walk the hero right (x ${before.x} -> ${after.x})`);
  await context.close();
}

async function checkMessages() {
  const context = await browser.createBrowserContext();
  let page = await freshPage(context, '--bogus');
  await play(page);
  let result = await untilEnded(page, 30);
  const text = await page.evaluate(() => document.body.innerText);
  check(result.status !== 0 && /-h : help/.test(text) && page.messages.some((m) => /-h : help/.test(m)),
    'an unknown option does not show the usage on the page and in the console');
  await page.close();

  page = await freshPage(context, '', {
    noWait: true,
    setUp: (p) => p.evaluateOnNewDocument(() => { delete window.WebAssembly; }),
  });
  await page.waitForFunction(() => window.glump && window.glump.state === 'failed', { timeout: 20000, polling: 200 });
  check(/no WebAssembly/.test(await page.evaluate(() => document.body.innerText)),
    'a browser without WebAssembly is not told so');
  await page.close();

  page = await freshPage(context, '', {
    noWait: true,
    setUp: async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().endsWith('.data') ? r.abort() : r.continue()));
    },
  });
  await page.waitForFunction(() => window.glump && window.glump.state === 'failed', { timeout: 20000, polling: 200 });
  check(/could not be downloaded/.test(await page.evaluate(() => document.body.innerText)),
    'a failed download is not told in one sentence');
  await context.close();
}

// A game played into the hiscore table, with the options changed after it: the route of level 1
// (its savegame), then in level 2 the hero walks right into his death life after life; at the
// game over he types his name, goes back to the title and turns the music down in the options.
function hiscoreRecording() {
  const route = fs.readFileSync(path.join(native, 'routes', 'glump401.rec'), 'utf8')
    .split('\n').filter((l) => l && !/^(end|c) /.test(l));
  const walk = (until) => {
    let text = route.join('\n') + '\n';
    // the route has ended at poll 4175 with level 2 about to start; every 300 polls the hero
    // is sent right again, a new life's first steps
    for (let p = 4400; p < until; p += 300) text += `k ${p} 0 ${KEY.right} 0\nk ${p + 1} 1 ${KEY.right} 0\n`;
    return text;
  };
  // where the last life is lost, from the game's trace of the walk alone
  fs.writeFileSync(path.join(scratch, 'walk.rec'), walk(30000) + 'end 30000\n');
  const probe = desktop(['--level', '1', '--replay', path.join(scratch, 'walk.rec'), '--fast',
    '--trace', 'trace.txt'], 'walk');
  const over = fs.readFileSync(path.join(probe.dir, 'trace.txt'), 'utf8').split('\n')
    .find((l) => / lives 0 /.test(l));
  if (!over) return null;
  const g = +over.split(' ')[0];
  let text = walk(g - 300);
  const steps = [['enter', 100], ['enter', 200], ['right', 300], ['enter', 400], ['down', 450],
    ['enter', 500], ['down', 560], ['down', 600], ['left', 640], ['up', 680], ['up', 720],
    ['up', 760], ['enter', 800]];
  for (const [key, at] of steps) text += typed(g + at, KEY[key]);
  return text + `end ${g + 900}\n`;
}

// Another player, in another tab, only turns the effects up in the options.
function optionsRecording() {
  let text = 'GLUMP4 REPLAY 1\nseed 9\nlevel 0\ntest 0\n' + typed(450, 13) + typed(550, 13);
  const steps = [['enter', 600], ['down', 650], ['down', 690], ['down', 730], ['enter', 770],
    ['down', 830], ['down', 870], ['down', 910], ['right', 950], ['up', 990], ['up', 1030],
    ['up', 1070], ['up', 1110], ['enter', 1150]];
  for (const [key, at] of steps) text += typed(at, KEY[key]);
  return text + 'end 1250\n';
}

// The player's files: a game played into the hiscores in one tab, the options changed in a
// second tab opened before it; after a reload every file is there, each as the last tab to save
// it wrote it, and as the desktop build writes it. A second tab's save must not undo the first's
// other files.
async function checkFilesKept() {
  const played = hiscoreRecording();
  if (!check(played !== null, 'the game over for the hiscore run was not found')) return;
  const options = optionsRecording();
  fs.writeFileSync(path.join(scratch, 'play.rec'), played);
  fs.writeFileSync(path.join(scratch, 'options.rec'), options);
  const refPlay = desktop(['--replay', path.join(scratch, 'play.rec'), '--fast'], 'play');
  const refOptions = desktop(['--replay', path.join(scratch, 'options.rec'), '--fast'], 'options');
  const file = (ref, name) => {
    const f = path.join(ref.dir, name);
    return fs.existsSync(f) ? fs.readFileSync(f) : null;
  };
  if (!check(file(refPlay, 'hiscores.dat') && file(refPlay, 'savegame.dat') &&
      /mus_volume=95\n/.test(file(refPlay, 'glump4.cfg')) &&
      /sfx_volume=20\n/.test(file(refOptions, 'glump4.cfg')),
  'the desktop build did not play into the hiscores and options as planned')) return;
  const context = await browser.createBrowserContext();
  const first = await freshPage(context, '--replay&' + SAVE + '/play.rec&--fast');
  const second = await freshPage(context, '--replay&' + SAVE + '/options.rec&--fast');
  await writeFile(first, SAVE + '/play.rec', played);
  await writeFile(second, SAVE + '/options.rec', options);
  const started = Date.now();
  await play(first);
  const result = await untilEnded(first, 600);
  console.log(`the hiscore game: ${lastLine(result.output.join('\n'))} ` +
    `(${((Date.now() - started) / 1000).toFixed(1)} s in the page)`);
  const compare = async (expected, when) => {
    await first.reload();
    await first.waitForFunction(() => window.glump && window.glump.state !== 'loading', { timeout: 60000, polling: 200 });
    if (!check(await first.evaluate(() => window.glump.state) === 'ready',
      `the page did not load again ${when}: ${first.messages.join(' | ')}`)) return;
    for (const [name, ref] of Object.entries(expected)) {
      const kept = await readFile(first, SAVE + '/' + name);
      check(kept && kept.equals(file(ref, name)), `${name} ${when} is not as the last save wrote it`);
    }
  };
  await compare({ 'hiscores.dat': refPlay, 'savegame.dat': refPlay, 'glump4.cfg': refPlay },
    'after the hiscore game and a reload');
  // the second tab never saw those files: it writes its own new hiscore table and options
  await play(second);
  await untilEnded(second, 120);
  await compare({ 'hiscores.dat': refOptions, 'savegame.dat': refPlay, 'glump4.cfg': refOptions },
    'after a second tab saved its options');
  await context.close();
}

async function downloadSize() {
  let total = 0;
  const files = [];
  for (const f of fs.readdirSync(site)) {
    total += fs.statSync(path.join(site, f)).size;
    files.push(f);
  }
  console.log(`download: ${total} bytes (${(total / 1e6).toFixed(2)} MB: ${files.join(', ')})`);
  check(total <= 2000000, 'the page downloads more than 2.0 MB');
}

// ---- the run ----
// GLUMP_WEB_CHECKS=routes,touch runs only those (while working on one of them)
const CHECKS = { size: downloadSize, messages: checkMessages, pictures: checkTitlePictures,
  keys: checkKeysAndSpeed, touch: checkTouch, exit: checkExit, files: checkFilesKept,
  routes: checkRoutes };
const chosen = process.env.GLUMP_WEB_CHECKS ? process.env.GLUMP_WEB_CHECKS.split(',') : Object.keys(CHECKS);
const baseUrl = await startServer();
try {
  browser = await launch();
  for (const name of chosen) {
    const started = Date.now();
    await CHECKS[name]();
    console.log(`(${name}: ${((Date.now() - started) / 1000).toFixed(0)} s)`);
  }
} catch (e) {
  check(false, 'the browser test stopped: ' + (e && e.stack || e));
} finally {
  if (browser) await browser.close();
  server.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`web-test: ${failures.length} failed`);
  process.exit(1);
}
console.log('web-test: all passed');
