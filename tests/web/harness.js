'use strict';
// Drives the browser build (build-web/dist) in Debian's headless Chromium through
// playwright-core, as a phone: portrait viewport, touch. Starts our static server and the local
// telemetry server on free ports.
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const dist = process.env.QUIBBLE_WEB_DIST || path.join(root, 'build-web/dist');
const phone = { width: 390, height: 844 };
// The machine has no network: nothing of Chromium's own may try to reach out.
const chromiumArgs = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  '--autoplay-policy=no-user-gesture-required',
];

// Every file of dist/, as paths relative to it ('fonts/NotoSansCJKjp-Bold.otf'), without the
// brotli copies that a host sends in their place.
function distFiles(rel = '') {
  return fs.readdirSync(path.join(dist, rel), { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? distFiles(path.posix.join(rel, e.name)) :
      e.name.endsWith('.br') ? [] : [path.posix.join(rel, e.name)]);
}
// A CJK face of dist/fonts/ (its name carries its hash), fetched only when a language needs it.
const cjkFace = /^fonts\/NotoSansCJK\w+-\w+\.[0-9a-f]{12}\.otf$/;

// Starts a node server and resolves with its port once it prints it.
function startServer(args, portOf) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: child.stdout });
    const timer = setTimeout(() => reject(new Error('server did not start: ' + args.join(' '))), 10000);
    lines.on('line', (line) => {
      const port = portOf(line);
      if (port) {
        clearTimeout(timer);
        resolve({ child, port });
      }
    });
    child.on('exit', (code) => reject(new Error('server exited ' + code + ': ' + args.join(' '))));
  });
}

// Our static server on a free port for a folder; its answers are logged to logFile.
async function startWebServer(folder, logFile) {
  return startServer([path.join(root, 'tools/web/serve.js'), folder, '--port', '0', '--log', logFile],
    (l) => (l.match(/127\.0\.0\.1:(\d+)/) || [])[1]);
}
// The static server's answers so far: [{path, status, bytes}].
const answers = (logFile) => fs.existsSync(logFile) ?
  fs.readFileSync(logFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [];

async function startServers() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quibble-web-'));
  const telemetryLog = path.join(work, 'telemetry.log');
  const webLog = path.join(work, 'web.log');
  const web = await startWebServer(dist, webLog);
  const tel = await startServer([path.join(root, 'tools/telemetry-server/server.js'), '--port', '0',
    '--log', telemetryLog], (l) => {
    try { const j = JSON.parse(l); return j.type === 'listening' && j.port; } catch (e) { return 0; }
  });
  return {
    work, telemetryLog,
    // What the static server has sent: its answers, and their body bytes.
    served: () => answers(webLog),
    // The page's address on this web server, or on another one's port.
    url: (query = '', port = web.port) => `http://127.0.0.1:${port}/?telemetry=ws://127.0.0.1:${tel.port}/socket.io/&autoclose=1${query}`,
    telemetry: () => fs.existsSync(telemetryLog) ?
      fs.readFileSync(telemetryLog, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [],
    // The profiles, screenshots and telemetry log stay for a look when QUIBBLE_KEEP is set.
    stop: () => {
      web.child.kill();
      tel.child.kill();
      if (!process.env.QUIBBLE_KEEP) fs.rmSync(work, { recursive: true, force: true });
    },
  };
}

// A browser whose profile (IndexedDB) lives in userDir: a new dir is a fresh player. device
// changes the phone's viewport, deviceScaleFactor, isMobile or hasTouch.
async function openPhone(userDir, locale = 'en-US', device = {}) {
  const context = await chromium.launchPersistentContext(userDir, {
    executablePath: process.env.QUIBBLE_CHROMIUM || '/usr/bin/chromium',
    headless: true, args: chromiumArgs, viewport: phone, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true, locale, ...device,
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page, errors };
}

// The game's object tree (as --dump writes it), or null before the game runs.
async function dump(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._quibble_dump()));
  });
}

function components(world, type) {
  const out = [];
  const walk = (o) => {
    for (const c of o.components) if (c.type === type) out.push(c);
    for (const child of o.children || []) walk(child);
  };
  for (const o of (world && world.objects) || []) walk(o);
  return out;
}

async function waitFor(page, predicate, seconds, what) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const world = await dump(page);
    if (world && predicate(world)) return world;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what);
    await page.waitForTimeout(50);
  }
}

const savedLevel = (w) => (components(w, 'DataManager')[0] || {}).gameSave?.level;
const endPopupOpen = (w) => (components(w, 'Popup_Endgame')[0] || {}).isOpened === true;
// The English questions of the levels, by level number (the texts table is quoted CSV).
function questions() {
  const out = new Map();
  const text = fs.readFileSync(path.join(root, 'assets/text/levels.csv'), 'utf8');
  for (const line of text.split('\n')) {
    const m = line.match(/^Text_Level_(\d+),(?:"((?:[^"]|"")*)"|([^,]*))/);
    if (m) out.set((m[2] !== undefined ? m[2].replace(/""/g, '"') : m[3]), parseInt(m[1], 10));
  }
  return out;
}
const questionNumbers = questions();

// One row of the texts table by key, its cells by the header's language names.
function textRow(key) {
  const text = fs.readFileSync(path.join(root, 'assets/text/levels.csv'), 'utf8');
  const line = text.split('\n').find((l) => l.startsWith(key + ','));
  const cells = [];
  const re = /(?:^|,)(?:"((?:[^"]|"")*)"|([^,]*))/g;
  let m;
  while (re.lastIndex < line.length && (m = re.exec(line)) !== null) {
    cells.push(m[1] !== undefined ? m[1].replace(/""/g, '"') : m[2]);
  }
  const header = text.split('\n')[0].trim().split(',');
  return Object.fromEntries(header.map((h, i) => [h, cells[i]]));
}
// What the gameplay screen shows: the level counter and the number of the level whose
// question it is (the play order may differ from the numbers); null elsewhere.
function shownLevel(w) {
  if (!w || w.scene !== 'GameplayScene') return null;
  const texts = components(w, 'Text').map((c) => c.text);
  const i = texts.indexOf('LEVEL');
  const template = texts.map((t) => questionNumbers.get(t)).find((n) => n);
  if (i < 0 || !template) return null;
  return { counter: parseInt(texts[i + 1], 10), template };
}
const levelShown = (w, counter) => (shownLevel(w) || {}).counter === counter;
const templateType = (n) => JSON.parse(fs.readFileSync(path.join(root,
  `assets/levels/level_${String(n).padStart(2, '0')}.json`), 'utf8')).root.components[0].type;

// World units to page pixels: the camera shows 10.8 x 19.2 around the origin in the 9:16
// play area, as large as fits and centred on the whole-screen canvas (no insets headless).
async function worldToPage(page, x, y) {
  const r = await page.locator('#canvas').boundingBox();
  const perUnit = Math.min(r.width / 10.8, r.height / 19.2);
  return { x: r.x + r.width / 2 + x * perUnit, y: r.y + r.height / 2 - y * perUnit };
}

async function objectOnPage(page, name) {
  const r = await page.locator('#canvas').boundingBox();
  const c = await page.evaluate((n) => JSON.parse(UTF8ToString(Module.ccall('quibble_center', 'number', ['string'], [n]))), name);
  return c && { x: r.x + c[0] * r.width, y: r.y + c[1] * r.height };
}

async function tapObject(page, name) {
  const p = await objectOnPage(page, name);
  if (!p) throw new Error('no object named ' + name + ' on the screen');
  await page.touchscreen.tap(p.x, p.y);
}

// Taps where level_01.solution presses: the ton of feathers, the answer of level 1.
async function tapLevelOneAnswer(page) {
  const press = fs.readFileSync(path.join(root, 'assets/levels/level_01.solution'), 'utf8')
    .match(/press (\S+) (\S+)/);
  const p = await worldToPage(page, parseFloat(press[1]), parseFloat(press[2]));
  await page.touchscreen.tap(p.x, p.y);
}

// Plays a stored script (press/move/release in world units, timed from now) with one finger.
async function playScriptByTouch(page, file) {
  const cdp = await page.context().newCDPSession(page);
  const events = fs.readFileSync(file, 'utf8').split('\n')
    .map((l) => l.trim()).filter((l) => l && !l.startsWith('#')).map((l) => l.split(/\s+/));
  const start = Date.now();
  let last = { x: 0, y: 0 };
  for (const [time, kind, x, y] of events) {
    const wait = start + parseFloat(time) * 1000 - Date.now();
    if (wait > 0) await page.waitForTimeout(wait);
    if (kind === 'press' || kind === 'move') last = await worldToPage(page, parseFloat(x), parseFloat(y));
    const type = { press: 'touchStart', move: 'touchMove', release: 'touchEnd' }[kind];
    if (!type) throw new Error(file + ': the browser test cannot play "' + kind + '"');
    await cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: last.x, y: last.y, id: 0 }],
    });
  }
  await cdp.detach();
}

// What a hidden page does: the browser fires visibilitychange with document.hidden set.
// With wait, returns once the pause's save is on IndexedDB.
async function hidePage(page, wait = false) {
  const before = await page.evaluate(() => Module.quibbleSavedCount || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  if (wait) {
    await page.waitForFunction((n) => (Module.quibbleSavedCount || 0) > n && !Module.quibbleSyncing,
      before, { timeout: 10000 });
  }
}

module.exports = {
  root, dist, distFiles, cjkFace, phone, chromiumArgs, startServers, startWebServer, answers, openPhone, dump, components, waitFor, savedLevel,
  endPopupOpen, levelShown, shownLevel, templateType, textRow, worldToPage, objectOnPage, tapObject,
  tapLevelOneAnswer,
  playScriptByTouch, hidePage,
};
