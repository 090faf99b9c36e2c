// The browser build end to end: the site (make web) served on 127.0.0.1, Debian's Chromium
// headless (puppeteer-core, no browser download), the real game on WebGL 2 (SwiftShader).
// Pin positions come from the game itself (mf_web_pin_drag), never fixed coordinates.
//   node browser_test.mjs SITE_DIR      (MF_BROWSER_SHOTS=DIR also saves pictures of the pages)
// Checks: the canvas fits (portrait on a phone, letterboxed on a desktop); a mouse drag at
// 720x1280 and a touch drag in a 390x844 touch viewport pull the pin and the level decides;
// the clear screen answers a tap (continue starts level 2, kept across a reload); a page
// closed on the clear screen comes back on level 2 with the clear paid once;
// page hide stops the game and show resumes it; the loading bar follows a slow download;
// a reload keeps the stored level
// (IndexedDB); no page error and no error line on the console. Prints the wasm size, the
// gzipped transfer size and the times from page load to the first drawn and first
// playable frame.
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

for (const f of ['index.html', 'marblefall.js', 'marblefall.wasm', 'marblefall.data'])
  if (!fs.existsSync(path.join(site, f))) {
    console.log(`browser test: ${path.join(site, f)} is missing; build the site with \`make web\``);
    process.exit(1);
  }
if (!fs.existsSync(chromium)) {
  console.log(`browser test: no Chromium at ${chromium}; run scripts/install-web-deps.sh`);
  process.exit(1);
}

// The site's server, on 127.0.0.1 only, on a free port (it prints its address).
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../web/serve.py'), site, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({server, url: m[0]});
    });
    server.on('exit', (code) => reject(new Error(`the site server stopped (status ${code}): ${out}`)));
  });
}

const errors = [];  // page errors and console error lines, from every page
const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('mf_web_state', 'string', [], [])));

async function openGame(context, url, viewport) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console error: ${m.text()}`);
  });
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
    check(s.width === 780 && s.height === 1688, 'the game draws at the phone\'s pixel density', `${s.width}x${s.height}`);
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
    page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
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
  check(errors.length === 0, 'no page error and no console error line', errors.join(' | '));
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
if (timing)
  console.log(`browser build: page load to first drawn frame ${Math.round(timing.firstFrameMs)} ms, ` +
              `to first playable frame ${Math.round(timing.firstPlayableMs)} ms; ${fps.toFixed(1)} frames a second at 720x1280 ` +
              `(headless Chromium, SwiftShader, ${os.cpus().length} cores, load ${os.loadavg()[0].toFixed(1)})`);
console.log(`browser test: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
