// The browser build end to end: the site (make web) served on 127.0.0.1, Debian's Chromium
// headless (puppeteer-core, no browser download), the real game on WebGL 2 (SwiftShader).
// Pin positions come from the game itself (mf_web_pin_drag), never fixed coordinates.
//   node browser_test.mjs SITE_DIR      (MF_BROWSER_SHOTS=DIR also saves pictures of the pages)
// Checks: the canvas fits (portrait on a phone, letterboxed on a desktop); a mouse drag at
// 720x1280 and a touch drag in a 390x844 touch viewport pull the pin and the level decides;
// the clear screen answers a tap (continue starts level 2, kept across a reload); a page
// closed on the clear screen comes back on level 2 with the clear paid once;
// page hide stops the game and show resumes it; the loading bar follows a slow download;
// a reload keeps the stored level (IndexedDB). As an installed phone app (390x844, three
// device pixels per CSS pixel): Chromium finds it installable; a reload with the network
// off starts and plays level 1 from the service worker's cache; the drawing is capped (at
// most 2 canvas pixels per CSS pixel, 1440 on the long side); the safe area reaches the
// game; the screen is kept awake while a level is played (released when hidden, taken
// again when shown); sound starts at the first touch; a clear vibrates navigator.vibrate
// with its pattern; the rating button opens the store's web page in a new tab without
// opener. A new build replaces the old one's cache at the next load and says so once. No
// page error and no warning or error on the console (but the few lines the browser itself
// prints, listed with their reasons). Prints the wasm size, the gzipped transfer size, the
// times from page load to the first drawn and first playable frame, and the frame rates at
// one and three device pixels per CSS pixel, with and without the cap.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../build-web/site'));
const chromium = process.env.MF_CHROMIUM || '/usr/lib/chromium/chromium';
const shots = process.env.MF_BROWSER_SHOTS;  // a folder: pictures of the phone and desktop pages go there
const GAME_WAIT = 120000;  // ms; SwiftShader on a busy machine can be slow

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`  ok    ${what}`);
  } else {
    failed++;
    console.log(`  FAIL  ${what}${detail ? ': ' + detail : ''}`);
  }
}

for (const f of ['index.html', 'marblefall.js', 'marblefall.wasm', 'marblefall.data', 'sw.js', 'manifest.webmanifest'])
  if (!fs.existsSync(path.join(site, f))) {
    console.log(`browser test: ${path.join(site, f)} is missing; build the site with \`make web\``);
    process.exit(1);
  }
if (!fs.existsSync(chromium)) {
  console.log(`browser test: no Chromium at ${chromium}; run scripts/install-web-deps.sh`);
  process.exit(1);
}

// The site's server, on 127.0.0.1 only, on a free port (it prints its address).
function serve(dir = site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../web/serve.py'), dir, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({server, url: m[0]});
    });
    server.on('exit', (code) => reject(new Error(`the site server stopped (status ${code}): ${out}`)));
  });
}

const errors = [];  // page errors and console warnings and errors, from every page
const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('mf_web_state', 'string', [], [])));

// Lines the browser itself prints about the page, not the game's: each with why it stays.
const browserLines = [
  // None so far: the game's own warnings and errors always count.
];
function watch(page) {
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() !== 'error' && m.type() !== 'warn') return;
    const text = m.text();
    if (browserLines.some((re) => re.test(text))) return;
    errors.push(`console ${m.type()}: ${text}`);
  });
}

async function openGame(context, url, viewport, before = null) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  watch(page);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  await waitPlayable(page);
  return page;
}

async function waitPlayable(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun &&
      JSON.parse(Module.ccall('mf_web_state', 'string', [], [])).firstPlayableMs >= 0, {timeout: GAME_WAIT, polling: 100});
}

// Waits until the game has run `n` more frames.
async function frames(page, n) {
  const start = (await state(page)).frames;
  await page.waitForFunction((until) => JSON.parse(Module.ccall('mf_web_state', 'string', [], [])).frames >= until,
                             {timeout: GAME_WAIT, polling: 20}, start + n);
}

// Pin `n`'s grab point and drag end in page coordinates, from the game's own camera.
async function pinDrag(page, n) {
  return page.evaluate((n) => {
    const d = JSON.parse(Module.ccall('mf_web_pin_drag', 'string', ['number'], [n]));
    if (!d.ok) return null;
    const r = document.getElementById('canvas').getBoundingClientRect();
    const sx = r.width / d.width, sy = r.height / d.height;
    return {x: r.left + d.x * sx, y: r.top + d.y * sy, toX: r.left + d.toX * sx, toY: r.top + d.toY * sy};
  }, n);
}

// Waits for an interface button whose path ends with `suffix` to take presses; its centre in
// page coordinates, or null.
async function buttonAt(page, suffix) {
  const found = await page.waitForFunction((suffix) => {
    const b = JSON.parse(Module.ccall('mf_web_buttons', 'string', [], [])).find((b) => b.path.endsWith(suffix));
    if (!b) return null;
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = JSON.parse(Module.ccall('mf_web_state', 'string', [], []));
    return {x: r.left + b.x * r.width / s.width, y: r.top + b.y * r.height / s.height};
  }, {timeout: GAME_WAIT, polling: 100}, suffix).catch(() => null);
  return found ? found.jsonValue() : null;
}

async function canvasRect(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
}

async function waitDecided(page) {
  await page.waitForFunction(() => JSON.parse(Module.ccall('mf_web_state', 'string', [], [])).state !== 'None',
                             {timeout: GAME_WAIT, polling: 100}).catch(() => {});
  return (await state(page)).state;
}

// One pointer path: press at the grab point, move along the pull in steps, release; the
// game sees every step (each waits for game frames, as a hand is slower than a frame).
async function drag(page, d, input) {
  const steps = 12;
  await input.down(d.x, d.y);
  await frames(page, 2);
  for (let i = 1; i <= steps; i++) {
    await input.move(d.x + (d.toX - d.x) * i / steps, d.y + (d.toY - d.y) * i / steps);
    await frames(page, 1);
  }
  await input.up(d.toX, d.toY);
  await frames(page, 2);
}
const mouseOf = (page) => ({
  down: async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); },
  move: (x, y) => page.mouse.move(x, y),
  up: () => page.mouse.up(),
});
const touchOf = (page) => ({
  down: (x, y) => page.touchscreen.touchStart(x, y),
  move: (x, y) => page.touchscreen.touchMove(x, y),
  up: () => page.touchscreen.touchEnd(),
});

async function setVisible(page, visible) {
  await page.evaluate((visible) => {
    Object.defineProperty(document, 'visibilityState', {value: visible ? 'visible' : 'hidden', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, visible);
}

const near = (a, b) => Math.abs(a - b) <= 1;
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marblefall-browser-'));
const {server, url} = await serve();
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  // Headless needs no display; without one Chromium stays off the X server the windowed tests use.
  env: Object.fromEntries(Object.entries(process.env).filter(([k]) => k !== 'DISPLAY' && k !== 'WAYLAND_DISPLAY')),
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--no-first-run'],
});
// Installed on a phone: stand-ins for the vibrator, the screen's wake lock and new tabs,
// put in before the game loads; they record what the page asks of them.
function phoneStandIns() {
  window.mfTest = {vibrations: [], wakeLocks: 0, held: 0, opened: []};
  Object.defineProperty(navigator, 'vibrate', {configurable: true, value: (pattern) => {
    mfTest.vibrations.push(Array.isArray(pattern) ? Array.from(pattern) : [pattern]);
    return true;
  }});
  Object.defineProperty(navigator, 'wakeLock', {configurable: true, value: {request: async (type) => {
    mfTest.wakeLocks++;
    mfTest.held++;
    const lock = new EventTarget();
    lock.type = type;
    lock.released = false;
    lock.release = async () => {
      if (lock.released) return;
      lock.released = true;
      mfTest.held--;
      lock.dispatchEvent(new Event('release'));
    };
    return lock;
  }}});
  window.open = (...args) => {
    mfTest.opened.push(args);
    return null;
  };
}
const recorded = (page) => page.evaluate(() => JSON.parse(JSON.stringify(mfTest)));

// Waits until the service worker controls the page and holds every file of the site.
async function waitOfflineReady(page) {
  const files = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const FILES = \[(.*)\];/)[1].split(',').length;
  await page.waitForFunction(async (files) => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length === files;
  }, {timeout: GAME_WAIT, polling: 200}, files);
}

// Frames a second over 30 frames of balls pouring out at the start of a level.
async function measureFps(page) {
  await frames(page, 5);
  const t0 = Date.now(), f0 = (await state(page)).frames;
  await frames(page, 30);
  return (1000 * ((await state(page)).frames - f0)) / (Date.now() - t0);
}

const fpsAt = {};
async function installedApp() {
  console.log('installed on a phone (390x844, touch, 3 device pixels per CSS pixel):');
  const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  // The browser's own profile (a fresh one each run): Chromium installs nothing from an
  // incognito context, which every other part of this test uses.
  const context = browser.defaultBrowserContext();
  let page = await openGame(context, url, phone, phoneStandIns);
  const cdp = await page.createCDPSession();
  const installability = await cdp.send('Page.getInstallabilityErrors').catch((e) => ({failed: e.message}));
  check(Array.isArray(installability.installabilityErrors) && installability.installabilityErrors.length === 0,
        'Chromium finds the page installable', JSON.stringify(installability));
  const manifest = await cdp.send('Page.getAppManifest').catch((e) => ({failed: e.message}));
  const app = manifest.data ? JSON.parse(manifest.data) : {};
  const iconSizes = (app.icons || []).map((i) => `${i.sizes}${i.purpose === 'maskable' ? ' maskable' : ''}`).sort();
  check(Array.isArray(manifest.errors) && manifest.errors.length === 0 && app.name === 'Marblefall' &&
        ['fullscreen', 'standalone'].includes(app.display) && app.orientation === 'portrait' &&
        iconSizes.join() === ['192x192', '512x512', '512x512 maskable'].join(),
        'the manifest names the game, full screen, upright, with its icons', JSON.stringify({errors: manifest.errors, iconSizes}));

  // The second start, with the network off: from the service worker's cache, with a notch.
  await waitOfflineReady(page);
  const insets = await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 47, bottom: 34}})
    .then(() => true, (e) => e.message);
  await page.setOfflineMode(true);
  const response = await page.reload();
  await waitPlayable(page);
  let s = await state(page);
  check(response && response.fromServiceWorker() && s.level === 1 && s.pins >= 1,
        'with the network off the page starts level 1 from the service worker', JSON.stringify(s));
  const ratio = s.width / 390;
  check(Math.max(s.width, s.height) <= 1440 && ratio <= 2 && near(s.height, 844 * ratio),
        'three device pixels per CSS pixel draw at most 2 canvas pixels each, 1440 on the long side', `${s.width}x${s.height}`);
  check(insets === true && near(s.safeArea[3], 47 * ratio) && near(s.safeArea[1], 34 * ratio) && s.safeArea[0] === 0,
        'the screen\'s safe area reaches the game in canvas pixels', `${insets} ${JSON.stringify(s.safeArea)}`);
  let r = await recorded(page);
  check(s.levelInPlay && r.held === 1, 'the screen is kept awake while the level is played', JSON.stringify(r));
  check(!s.audio, 'no sound output before the first touch');
  fpsAt['3, capped'] = {fps: await measureFps(page), size: `${s.width}x${s.height}`};
  if (shots) await page.screenshot({path: path.join(shots, 'browser-installed-390x844.png')});

  await setVisible(page, false);
  r = await recorded(page);
  check(r.held === 0, 'hiding the page lets the screen sleep', JSON.stringify(r));
  await setVisible(page, true);
  await page.waitForFunction(() => mfTest.held === 1, {timeout: GAME_WAIT, polling: 50}).catch(() => {});
  r = await recorded(page);
  check(r.held === 1 && r.wakeLocks === 2, 'showing it again keeps the screen awake again', JSON.stringify(r));

  // The rating button: the store's web page in a new tab that cannot reach back.
  const settings = await buttonAt(page, 'Button (setting)');
  check(settings !== null, 'the HUD shows its settings button');
  if (settings) {
    await page.touchscreen.tap(settings.x, settings.y);
    await page.waitForFunction(() => JSON.parse(Module.ccall('mf_web_state', 'string', [], [])).audio,
                               {timeout: GAME_WAIT, polling: 50}).catch(() => {});
    check((await state(page)).audio, 'the first touch starts the sound');
    // The output keeps asking the game for mixed sound (the worklet runs ahead of it).
    const mixed = await page.evaluate(() => Module.mfAudioFramesMixed);
    const more = await page.waitForFunction((n) => Module.mfAudioFramesMixed >= n + 8192, {timeout: GAME_WAIT, polling: 50},
                                            mixed).then(() => true, () => false);
    check(more, 'the sound output keeps taking the game\'s mixed sound', `${mixed} frames, then no more`);
    const rate = await buttonAt(page, 'Button (rate)');
    check(rate !== null, 'the settings screen shows its rating button');
    if (rate) {
      await page.touchscreen.tap(rate.x, rate.y);
      await page.waitForFunction(() => mfTest.opened.length > 0, {timeout: GAME_WAIT, polling: 50}).catch(() => {});
      const opened = (await recorded(page)).opened;
      check(opened.length === 1 && /^https:\/\/play\.google\.com\/store\/apps\/details\?id=[\w.]+$/.test(opened[0][0]) &&
            opened[0][1] === '_blank' && opened[0][2] === 'noopener',
            'the rating button opens the store\'s web page in a new tab, without opener', JSON.stringify(opened));
    }
  }

  // Level 1 played offline; the clear vibrates (a pause of 50 ms, then 50 ms).
  await frames(page, 10);
  const d = await pinDrag(page, 1);
  check(d !== null, 'the game tells where pin 1 is');
  if (d) {
    await drag(page, d, touchOf(page));
    const outcome = await waitDecided(page);
    check(outcome === 'Clear', 'level 1 is played and cleared offline', outcome);
    await page.waitForFunction(() => mfTest.vibrations.some((p) => p.join() === '0,50,50'), {timeout: GAME_WAIT, polling: 50})
      .catch(() => {});
    const vibrations = (await recorded(page)).vibrations;
    check(vibrations.some((p) => p.join() === '0,50,50'), 'the clear vibrates 50 ms after a pause of 50 ms',
          JSON.stringify(vibrations.slice(-8)));
    check(vibrations.every((p) => p.join() === '10' || p.join() === '0,50,50'),
          'every vibration is an impact of 10 ms or the clear\'s pattern', JSON.stringify(vibrations.slice(-8)));
  }
  await page.close();

  // The frame rate with the device's own ratio, 1 and 3 ("?dpr=N"), from the same cache.
  for (const n of [1, 3]) {
    page = await openGame(context, `${url}?dpr=${n}`, phone);
    s = await state(page);
    fpsAt[`${n}`] = {fps: await measureFps(page), size: `${s.width}x${s.height}`};
    await page.close();
  }
  check(fpsAt['3'].size === '1170x2532' && fpsAt['1'].size === '390x844', '"?dpr=N" sets the drawing ratio',
        JSON.stringify(fpsAt));
}

// A new build on the server: the next load fetches it into a cache of its own, the old
// cache goes, and the page says once that an update is ready.
async function update() {
  console.log('a new build of the site:');
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'marblefall-site-'));
  fs.cpSync(site, copy, {recursive: true});
  const second = await serve(copy);
  try {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, second.url, {width: 720, height: 1280});
    await waitOfflineReady(page);
    const before = await page.evaluate(() => caches.keys());
    const worker = path.join(copy, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-next'"));
    await page.reload();
    await waitPlayable(page);
    const shown = await page.waitForFunction(() => getComputedStyle(document.getElementById('update')).display !== 'none',
                                             {timeout: GAME_WAIT, polling: 50}).then(() => true, () => false);
    check(shown, 'the page tells the player that an update is ready');
    // The old cache goes once the new worker has taken over: wait for that, not a time.
    await page.waitForFunction(async (old) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === old + '-next';
    }, {timeout: GAME_WAIT, polling: 100}, before[0]).catch(() => {});
    const after = await page.evaluate(() => caches.keys());
    check(before.length === 1 && after.length === 1 && after[0] === before[0] + '-next',
          'the new build\'s cache replaces the old one', `${before} -> ${after}`);
    await page.reload();
    await waitPlayable(page);
    await frames(page, 30);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('update')).display === 'none'),
          'the next load says nothing more');
    await context.close();
  } finally {
    second.server.kill();
    fs.rmSync(copy, {recursive: true, force: true});
  }
}

let timing = null, fps = 0;
try {
  console.log(`browser test: ${url} in ${await browser.version()}`);

  console.log('mouse at 720x1280:');
  {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, url, {width: 720, height: 1280});
    const s = await state(page);
    timing = s;
    const r = await canvasRect(page);
    check(near(r.left, 0) && near(r.width, 720) && near(r.height, 1280), 'the canvas fills a 9:16 window', JSON.stringify(r));
    check(s.width === 720 && s.height === 1280, 'the game draws 720x1280 pixels', `${s.width}x${s.height}`);
    check(s.level === 1 && s.pins >= 1 && s.state === 'None', 'a fresh player starts on level 1 with a pin', JSON.stringify(s));
    check(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'),
          'the loading bar is gone once the game draws');
    const t0 = Date.now(), f0 = (await state(page)).frames;
    await frames(page, 60);  // the balls come out onto the pin
    fps = (1000 * ((await state(page)).frames - f0)) / (Date.now() - t0);
    const d = await pinDrag(page, 1);
    check(d !== null, 'the game tells where pin 1 is');
    if (d) {
      await drag(page, d, mouseOf(page));
      const outcome = await waitDecided(page);
      check(outcome === 'Clear', 'pulling the pin with the mouse clears level 1', outcome);
    }
    // A landscape desktop window: a centred portrait column, drawn at its own size.
    await page.setViewport({width: 1280, height: 720});
    await frames(page, 3);
    const wide = await canvasRect(page), after = await state(page);
    check(near(wide.width, 405) && near(wide.height, 720) && near(wide.left, (1280 - wide.width) / 2),
          'a landscape window letterboxes the portrait canvas', JSON.stringify(wide));
    check(near(after.width, wide.width) && after.height === 720, 'the game follows the canvas size', `${after.width}x${after.height}`);
    if (shots) await page.screenshot({path: path.join(shots, 'browser-desktop.png')});
    await context.close();
  }

  console.log('touch at 390x844 (phone, 2x pixels):');
  {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, url, {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    const s = await state(page);
    const r = await canvasRect(page);
    check(near(r.left, 0) && near(r.width, 390) && near(r.height, 844), 'the canvas fills the phone screen', JSON.stringify(r));
    // Two device pixels per CSS pixel would be 780x1688: the long side is held to 1440.
    check(s.height <= 1440 && s.height >= 1439 && near(s.width, Math.floor(390 * 1440 / 844)),
          'the game draws at most 1440 pixels on the long side', `${s.width}x${s.height}`);
    await frames(page, 60);
    if (shots) await page.screenshot({path: path.join(shots, 'browser-phone.png')});
    const d = await pinDrag(page, 1);
    check(d !== null, 'the game tells where pin 1 is on the phone');
    if (d) {
      await drag(page, d, touchOf(page));
      const outcome = await waitDecided(page);
      check(outcome === 'Clear', 'one finger pulling the pin clears level 1', outcome);
      // The clear screen answers a tap: its continue button starts level 2, which is stored.
      const next = await buttonAt(page, 'Button (next)');
      check(next !== null, 'the clear screen shows its continue button');
      if (next) {
        await page.touchscreen.tap(next.x, next.y);
        await page.waitForFunction(() => JSON.parse(Module.ccall('mf_web_state', 'string', [], [])).level === 2,
                                   {timeout: GAME_WAIT, polling: 100}).catch(() => {});
        const s2 = await state(page);
        check(s2.level === 2 && s2.state === 'None', 'a tap on continue starts level 2', JSON.stringify(s2));
        await page.waitForFunction(() => !Module.mfPersistPending(), {timeout: 30000});
        await page.reload();
        await waitPlayable(page);
        check((await state(page)).level === 2, 'a reload after the tap keeps level 2');
      }
    }
    await context.close();
  }

  console.log('a reload on the clear screen; pause, resume and the stored level:');
  {
    const context = await browser.createBrowserContext();
    {
      // The page is reloaded with the clear screen up: the clear was kept the moment it
      // happened, so the next load is on level 2 with the coins and the gift point, paid once.
      const page = await openGame(context, url, {width: 720, height: 1280});
      await frames(page, 60);
      const before = await state(page);
      const d = await pinDrag(page, 1);
      check(d !== null, 'the game tells where pin 1 is');
      if (d) {
        await drag(page, d, mouseOf(page));
        const outcome = await waitDecided(page);
        const cleared = await state(page);
        check(outcome === 'Clear' && cleared.clearCoin > 0, 'level 1 is cleared', JSON.stringify(cleared));
        check((await buttonAt(page, 'Button (next)')) !== null, 'the clear screen is up');
        await page.waitForFunction(() => !Module.mfPersistPending(), {timeout: 30000});
        for (let load = 1; load <= 2; load++) {
          await page.reload();
          await waitPlayable(page);
          const s = await state(page);
          check(s.level === 2 && s.state === 'None' && s.gold === before.gold + cleared.clearCoin &&
                s.giftPoint === before.giftPoint + 1,
                `load ${load} after a reload on the clear screen: level 2, the clear's ${cleared.clearCoin} coins and one gift point`,
                JSON.stringify(s));
          await page.waitForFunction(() => !Module.mfPersistPending(), {timeout: 30000});
        }
      }
      await page.close();
    }
    let page = await openGame(context, url + '?level=3', {width: 720, height: 1280});
    check((await state(page)).level === 3, 'the page starts on the level asked for');
    await setVisible(page, false);
    const hidden = await state(page);
    await new Promise((r) => setTimeout(r, 600));
    const still = await state(page);
    check(hidden.hidden && still.frames === hidden.frames, 'a hidden page stops the game', `${hidden.frames} -> ${still.frames}`);
    await setVisible(page, true);
    await frames(page, 5);
    check(!(await state(page)).hidden, 'showing the page resumes the game');
    await page.waitForFunction(() => !Module.mfPersistPending(), {timeout: 30000});
    await page.close();
    page = await openGame(context, url, {width: 720, height: 1280});
    const back = await state(page);
    check(back.level === 3, 'a reload keeps the stored level (IndexedDB)', `level ${back.level}`);
    await context.close();
  }
  console.log('loading on a slow network (2 MB/s):');
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 720, height: 1280});
    watch(page);
    await page.emulateNetworkConditions({download: 2e6, upload: 2e6, latency: 10});
    const seen = [];
    const loaded = page.goto(url);
    for (let i = 0; i < 200; i++) {
      await new Promise((r) => setTimeout(r, 50));
      const w = await page.evaluate(() => document.getElementById('fill') && document.getElementById('fill').style.width).catch(() => null);
      if (w) seen.push(parseFloat(w));
      if (seen.length && seen[seen.length - 1] >= 100) break;
    }
    await loaded;
    await waitPlayable(page);
    check(seen.some((p) => p > 0 && p < 100), 'the loading bar shows the download going', seen.slice(0, 8).join(','));
    check(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'),
          'the bar makes way for the game');
    await context.close();
  }
  await installedApp();
  await update();
  check(errors.length === 0, 'no page error and no warning or error on the console', errors.join(' | '));
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, {recursive: true, force: true});
}

const size = (f) => fs.statSync(path.join(site, f)).size;
const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), {level: 6}).length;
const files = ['index.html', 'marblefall.js', 'marblefall.wasm', 'marblefall.data'];
const transfer = files.reduce((sum, f) => sum + gz(f), 0);
console.log(`browser build: wasm ${mb(size('marblefall.wasm'))} (gzip ${mb(gz('marblefall.wasm'))}), ` +
            `js ${mb(size('marblefall.js'))}, assets ${mb(size('marblefall.data'))}; whole site gzipped ${mb(transfer)}`);
const rate = (k) => fpsAt[k] ? `${fpsAt[k].fps.toFixed(1)} at ${fpsAt[k].size}` : 'not measured';
console.log(`browser build: frames a second on a 390x844 phone: ratio 1 ${rate('1')}; ratio 3 uncapped ${rate('3')}, ` +
            `capped ${rate('3, capped')}`);
if (timing)
  console.log(`browser build: page load to first drawn frame ${Math.round(timing.firstFrameMs)} ms, ` +
              `to first playable frame ${Math.round(timing.firstPlayableMs)} ms; ${fps.toFixed(1)} frames a second at 720x1280 ` +
              `(headless Chromium, SwiftShader, ${os.cpus().length} cores, load ${os.loadavg()[0].toFixed(1)})`);
console.log(`browser test: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
