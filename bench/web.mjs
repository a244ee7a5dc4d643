// Measures the web build in Debian's Chromium as a phone (390 x 844 CSS pixels, ratio 3, touch)
// and prints each figure beside its target (bench/web.sh runs it). Every run is a fresh browser
// profile unless said otherwise; every wait is bounded.
//
//   node bench/web.mjs GAME_URL BARE_URL SERVER_LOG [--check] [--runs N]
//
// SERVER_LOG is the game server's answer log (scripts/web-serve.py --log): path, status, body
// bytes, encoding a line; the bytes over the wire are read from it. --check exits 1 when a
// figure misses its target.
import {createRequire} from 'node:module';
import fs from 'node:fs';

const require = createRequire(import.meta.url);
const {chromium} = require('playwright-core');

const args = process.argv.slice(2);
const [gameUrl, bareUrl, serverLog] = args;
const checking = args.includes('--check');
const runsAt = args.indexOf('--runs');
const runs = runsAt > 0 ? Math.max(1, +args[runsAt + 1]) : 3;
if (!gameUrl || !bareUrl || !serverLog) {
  console.error('usage: node bench/web.mjs GAME_URL BARE_URL SERVER_LOG [--check] [--runs N]');
  process.exit(2);
}
const overall = setTimeout(() => {
  console.error('web bench: gave up after 900 s');
  process.exit(1);
}, 900000);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
async function until(what, fn, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(50);
  }
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist'],
});
const phone = {
  viewport: {width: 390, height: 844},
  screen: {width: 390, height: 844},
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/126.0 Mobile Safari/537.36',
};

/** A fresh profile's page with its console lines gathered; `setup` gets the CDP session. */
async function freshPage(setup) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const cdp = await context.newCDPSession(page);
  if (setup) await setup(cdp);
  return {context, page, log, cdp};
}
/** Seconds from the page's request to the console line `line`. */
async function timeTo(page, log, url, line, seconds) {
  const start = Date.now();
  await page.goto(url, {waitUntil: 'commit', timeout: seconds * 1000});
  await until(line, () => log.some((l) => l.includes(line)), seconds);
  return (Date.now() - start) / 1000;
}

const query = (page, name) => page.evaluate((n) => {
  try {
    return window.Module && Module.calledRun ? Module.query(n) : null;
  } catch (e) {
    return null;
  }
}, name);
/** Taps the interface point (units from the centre, y up) of a queried control. */
async function tapAt(page, q) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width, height: b.height};
  });
  const scale = Math.min(r.width / 720, r.height / 1280);
  await page.touchscreen.tap(r.left + r.width / 2 + q.x * scale, r.top + r.height / 2 - q.y * scale);
}
async function tap(page, name, seconds) {
  let last = null;
  const q = await until(`${name} to be pressable and at rest`, async () => {
    const v = await query(page, name);
    const still = v && last && v.pressable && v.x === last.x && v.y === last.y;
    last = v;
    if (!still) await sleep(250);
    return still ? v : null;
  }, seconds);
  await tapAt(page, q);
}
/** From the menu into a race, tapping start and play as soon as each can be pressed (again when
 * a tap came while its screen was still moving in); resolves once the race screen is up with
 * all of its pictures in. */
async function intoRace(page, seconds) {
  const end = Date.now() + seconds * 1000;
  let lastTap = 0;
  while (Date.now() < end) {
    const ready = await page.evaluate(() => {
      const q = Module.query('RaceInterface');
      return q && q.active && Module.art.pending === 0;
    });
    if (ready) return;
    if (Date.now() - lastTap > 1500) {
      for (const name of ['playBtn', 'startBtn']) {
        const v = await query(page, name);
        if (v && v.pressable) {
          await tapAt(page, v);
          lastTap = Date.now();
          break;
        }
      }
    }
    await sleep(100);
  }
  throw new Error(`no race on screen after ${seconds} s`);
}
/** The tips of a first race, if they come. */
async function pastTips(page) {
  const tips = await until('the tips', async () => (await query(page, 'page1Btn'))?.pressable, 4)
    .catch(() => false);
  if (!tips) return;
  await tap(page, 'page1Btn', 10);
  await tap(page, 'page2Btn', 10);
}
const served = () => fs.readFileSync(serverLog, 'utf8').split('\n').filter(Boolean).map((l) => {
  const [path, status, bytes, encoding] = l.split(' ');
  return {path, status: +status, bytes: +bytes, encoding};
});

const figures = [];
const figure = (name, value, unit, target, met) => figures.push({name, value, unit, target, met});

try {
  // First frame beside a bare WebGL page, alternating, each in a fresh profile.
  const game = [];
  const bare = [];
  for (let i = 0; i < runs; i++) {
    let p = await freshPage();
    bare.push(await timeTo(p.page, p.log, bareUrl, 'bare: first frame', 30));
    await p.context.close();
    p = await freshPage();
    game.push(await timeTo(p.page, p.log, gameUrl, 'web: game running', 60));
    await p.context.close();
  }
  const ratio = median(game) / median(bare);
  figure('first frame, first visit (median of ' + runs + ')', median(game), 's',
    `<= 3 x the bare WebGL page (${median(bare).toFixed(2)} s): ${ratio.toFixed(2)} x`, ratio <= 3);

  // A mid-range phone: the CPU four times slower.
  const slow = [];
  for (let i = 0; i < runs; i++) {
    const p = await freshPage((cdp) => cdp.send('Emulation.setCPUThrottlingRate', {rate: 4}));
    slow.push(await timeTo(p.page, p.log, gameUrl, 'web: game running', 90));
    await p.context.close();
  }
  figure('first frame at 4 x CPU slowdown', median(slow), 's', '<= 4 s', median(slow) <= 4);

  // Slow networks: from the request to a race on screen, tapping through as soon as possible.
  for (const [name, kbit, latency, target] of [['Slow 4G', 1600, 150, 12], ['3G', 400, 400, 30]]) {
    const p = await freshPage(async (cdp) => {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {offline: false, latency,
        downloadThroughput: kbit * 1000 / 8, uploadThroughput: kbit * 1000 / 8});
    });
    const start = Date.now();
    await p.page.goto(gameUrl, {waitUntil: 'commit', timeout: 120000});
    await until('the game', () => p.log.some((l) => l.includes('web: game running')), 120);
    await intoRace(p.page, 120);
    const seconds = (Date.now() - start) / 1000;
    figure(`race startable on ${name} (${kbit} kbit/s, ${latency} ms)`, seconds, 's',
      `<= ${target} s`, seconds <= target);
    await p.context.close();
  }

  // First and second visit over the wire, then a full race in the same profile.
  const before = served().length;
  const p = await freshPage();
  await p.page.goto(gameUrl, {waitUntil: 'commit', timeout: 60000});
  await until('the game', () => p.log.some((l) => l.includes('web: game running')), 60);
  await intoRace(p.page, 60);
  await pastTips(p.page);
  // The service worker takes over what the page fetched.
  await until('the service worker to keep the files', () => p.page.evaluate(async () => {
    const keys = await caches.keys();
    if (!keys.length || !navigator.serviceWorker.controller) return false;
    const cache = await caches.open(keys[0]);
    return (await cache.keys()).length >= 5;
  }), 30);
  await sleep(2000);
  const first = served().slice(before);
  const firstBytes = first.reduce((sum, r) => sum + r.bytes, 0);
  const counts = new Map();
  for (const r of first.filter((r) => r.status === 200)) counts.set(r.path, (counts.get(r.path) || 0) + 1);
  const twice = [...counts].filter(([, n]) => n > 1).map(([path, n]) => `${path} ${n} times`);
  figure('first visit over the wire (menu to a race)', firstBytes / 1e6, 'MB',
    `<= 5 MB, each file once${twice.length ? ': ' + twice.join(', ') : ''} (${counts.size} files)`,
    firstBytes <= 5e6 && twice.length === 0);

  const second = served().length;
  const runningBefore = p.log.filter((l) => l.includes('web: game running')).length;
  await p.page.reload({waitUntil: 'commit', timeout: 60000});
  await until('the game again', () =>
    p.log.filter((l) => l.includes('web: game running')).length > runningBefore, 60);
  await sleep(2000);
  const again = served().slice(second);
  const againBytes = again.reduce((sum, r) => sum + r.bytes, 0);
  figure('second visit over the wire', againBytes / 1e3, 'kB',
    `(${again.length} answers: ${again.map((r) => r.path + ' ' + r.status).join(', ') || 'none'})`,
    true);

  // A full race on the autopilot, its frame rate, and the memory it leaves.
  await intoRace(p.page, 60);
  await pastTips(p.page);
  await p.page.evaluate(() => Module.ccall('banana_web_autopilot', null, ['number'], [1]));
  const frames = p.page.evaluate(() => new Promise((done) => {
    let count = 0;
    const start = performance.now();
    const step = (t) => {
      count++;
      const q = Module.query('EndRaceInterface');
      if (q && q.active) done(count * 1000 / (t - start));
      else if (t - start > 240000) done(0);
      else requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }));
  const fps = await frames;
  figure('race frame rate (software WebGL)', fps, 'fps', '(no target)', true);
  await sleep(2000);
  await p.cdp.send('HeapProfiler.enable');
  await p.cdp.send('HeapProfiler.collectGarbage');
  await p.cdp.send('Performance.enable');
  const metrics = (await p.cdp.send('Performance.getMetrics')).metrics;
  const jsHeap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  const wasmHeap = await p.page.evaluate(() => Module.HEAPU8.buffer.byteLength);
  const memory = (jsHeap + wasmHeap) / 1e6;
  figure(`memory after a full race (JS heap ${(jsHeap / 1e6).toFixed(1)} MB + wasm heap ` +
    `${(wasmHeap / 1e6).toFixed(1)} MB)`, memory, 'MB', '<= 150 MB', memory <= 150);
  await p.context.close();
} catch (e) {
  console.error('web bench: ' + e.message);
  figures.push({name: 'the benchmark ran to its end', value: 0, unit: '', target: e.message,
    met: false});
}
await browser.close();
clearTimeout(overall);

console.log('| figure | value | target | |');
console.log('|---|---|---|---|');
for (const f of figures) {
  const value = f.unit ? `${f.value.toFixed(2)} ${f.unit}` : '';
  console.log(`| ${f.name} | ${value} | ${f.target} | ${f.met ? 'met' : 'MISSED'} |`);
}
process.exit(checking && figures.some((f) => !f.met) ? 1 : 0);
