// Plays the web build in Debian's Chromium emulating a phone (390 x 844 CSS pixels, device pixel
// ratio 3, touch): taps through the main menu and the level screen into a race, holds and lets go
// of the touch, and checks that the race runs, that the save survives a reload, that a second tab
// is turned away and that the game starts offline once loaded.
//
//   node tests/web/phone.mjs URL [--shots DIR] [--bench FILE]
//
// URL is the page on a local server (scripts/web-test.sh starts one). --shots writes the menu and
// the race as the phone shows them; --bench writes measured figures as JSON instead of checking
// (time to the first frame, frame rate). Every wait is bounded; the whole run is too.
import {createRequire} from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
const {chromium} = require('playwright-core');

const args = process.argv.slice(2);
const url = args[0];
const option = (name) => {
  const i = args.indexOf(name);
  return i > 0 ? args[i + 1] : undefined;
};
const shots = option('--shots');
const scoresUrl = option('--scores');
const scoresLog = option('--scores-log');
const benchFile = option('--bench');
if (!url) {
  console.error('usage: node tests/web/phone.mjs URL [--shots DIR] [--bench FILE]');
  process.exit(2);
}

// The whole run stops itself, whatever hangs.
const overall = setTimeout(() => {
  console.error('web test: gave up after 240 s');
  process.exit(1);
}, 240000);

const results = [];
const check = (name, ok, detail = '') => {
  results.push({name, ok});
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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
const context = await browser.newContext(phone);
const log = [];
const watch = (page, tag) => {
  page.on('console', (m) => log.push(`${tag}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`${tag}: page error: ${e.message}`));
};

/** Runs until the predicate holds or the time is up; the last value either way. */
async function until(what, fn, seconds) {
  const end = Date.now() + seconds * 1000;
  let value;
  for (;;) {
    value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(50);
  }
}
const query = (page, name) => page.evaluate((n) => window.Module && Module.query ?
  (() => { try { return Module.query(n); } catch (e) { return null; } })() : null, name);
const logHas = (text) => log.some((l) => l.includes(text));

/** Where the interface point (units from the centre, y up) is on the page, in CSS pixels. */
async function toPage(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width, height: b.height};
  });
  const scale = Math.min(r.width / 720, r.height / 1280);
  return {x: r.left + r.width / 2 + x * scale, y: r.top + r.height / 2 - y * scale};
}
async function tap(page, name) {
  // A screen that has just come in takes taps once it has settled, as a player's would: the
  // control must be pressable and at rest.
  let last = null;
  const q = await until(`${name} to be pressable and at rest`, async () => {
    const v = await query(page, name);
    const still = v && last && v.pressable && v.x === last.x && v.y === last.y;
    last = v;
    if (!still) await sleep(250);
    return still ? v : null;
  }, 15);
  const p = await toPage(page, q.x, q.y);
  await page.touchscreen.tap(p.x, p.y);
}
let touching = false;
async function touch(cdp, page, down) {
  if (down === touching) return;
  touching = down;
  const p = await toPage(page, 0, -300);
  await cdp.send('Input.dispatchTouchEvent', {
    type: down ? 'touchStart' : 'touchEnd',
    touchPoints: down ? [{x: p.x, y: p.y, id: 1}] : [],
  });
}
/** The player's rider: the last of the riders (rider0, rider1, ...). */
async function playerRider(page) {
  let name = null;
  for (let i = 0; i <= 10; i++) {
    if (await query(page, 'rider' + i)) name = 'rider' + i;
  }
  return name;
}
/** The rider's heading change over `ms`, in degrees, unwrapped. */
async function turnOver(page, rider, ms) {
  let total = 0;
  let last = (await query(page, rider)).rotation;
  const end = Date.now() + ms;
  while (Date.now() < end) {
    await sleep(40);
    const now = (await query(page, rider)).rotation;
    let d = now - last;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    total += d;
    last = now;
  }
  return total;
}
const frameRate = (page, ms) => page.evaluate((span) => new Promise((done) => {
  let frames = 0;
  const start = performance.now();
  const step = (t) => {
    frames++;
    if (t - start < span) requestAnimationFrame(step);
    else done(frames * 1000 / (t - start));
  };
  requestAnimationFrame(step);
}), ms);

let failed = false;
const bench = {};
try {
  const page = await context.newPage();
  watch(page, 'tab1');
  const cdp = await context.newCDPSession(page);
  const loadStart = Date.now();
  await page.goto(url + '?seed=5', {waitUntil: 'load', timeout: 60000});
  await until('the game to start', () => logHas('tab1: web: game running'), 60);
  bench.firstFrameSeconds = (Date.now() - loadStart) / 1000;
  check('the game starts in the phone', true, `${bench.firstFrameSeconds.toFixed(2)} s`);
  await until('the main menu', async () => (await query(page, 'startBtn'))?.pressable, 20);
  await sleep(1000);
  const firstArt = await page.evaluate(() => ({asked: Module.art.asked, early: Module.art.early,
    first: Module.art.firstAsked}));
  const sameSet = (a, b) => JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());
  check('the first screen asks for exactly the pictures fetched beside the game ' +
    '(web/first-screen.txt)', sameSet(firstArt.asked, firstArt.early) &&
    firstArt.first.every((url) => firstArt.early.includes(url)),
    `asked ${firstArt.asked.join(' ')}; fetched early ${firstArt.early.join(' ')}`);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight};
  });
  check('the canvas fills the screen at the device pixel ratio',
    size.cssW === 390 && size.cssH === 844 && size.w === 1170 && size.h === 2532,
    `${size.cssW}x${size.cssH} CSS, ${size.w}x${size.h} pixels`);

  // Turned to landscape and back, the drawing buffer follows the screen.
  await page.setViewportSize({width: 844, height: 390});
  const turned = await until('the canvas to follow a turn', () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width === 2532 && c.height === 1170 ? `${c.width}x${c.height}` : null;
  }), 10).catch(() => null);
  check('the canvas follows the phone turned to landscape', turned !== null, turned || '');
  const card = () => page.evaluate(() => {
    const t = document.getElementById('turn');
    return t.classList.contains('hidden') ? null : document.getElementById('turnMessage').textContent;
  });
  check('sideways, a card asks to turn the phone upright', (await card()) ===
    'Turn your phone upright to play', (await card()) || 'no card');
  await page.setViewportSize({width: 390, height: 844});
  await until('the canvas to turn back', () => page.evaluate(() =>
    document.getElementById('canvas').width === 1170), 10);
  // Upright again, the card waits for a touch; that touch is the card's alone.
  await until('the card to ask for a touch', async () => (await card()) === 'Touch to play on', 5);
  await page.touchscreen.tap(195, 422);
  await until('the card to go', async () => (await card()) === null, 5);
  await sleep(500);
  check('a touch on the upright card takes it away and reaches nothing under it',
    (await query(page, 'startBtn'))?.pressable && !(await query(page, 'playBtn'))?.active);

  await until('the main menu', async () => (await query(page, 'startBtn'))?.pressable, 20);
  await sleep(800);
  if (shots) await page.screenshot({path: path.join(shots, 'phone-menu.png')});
  bench.menuFps = await frameRate(page, 3000);

  await tap(page, 'startBtn');
  await until('the level screen', async () => (await query(page, 'playBtn'))?.pressable, 15);
  check('a tap on the menu opens the level screen', true);
  const sound = await page.evaluate(() => Module.soundStates());
  check('the sound runs after the first touch', sound.length > 0 && sound.every((s) => s === 'running'),
    sound.join(', ') || 'no sound context');
  const menuMusic = await until('the menu theme', () => page.evaluate(() => {
    const m = Module.music();
    return m.streaming && m.gain > 0 && m.song === 'menu.ogg' ? m : null;
  }), 10).catch(() => null);
  check('the menu theme plays', menuMusic !== null, JSON.stringify(menuMusic || await
    page.evaluate(() => Module.music())));
  await tap(page, 'playBtn');
  await until('the race screen', async () => (await query(page, 'RaceInterface'))?.active, 15);
  check('a tap on play starts a race', true);
  // The track's song is not in the page's data: it is fetched now and plays once it has come.
  const raceMusic = await until('the track\'s song', () => page.evaluate(() => {
    const m = Module.music();
    return m.streaming && m.song === 'beach.ogg' ? m : null;
  }), 15).catch(() => null);
  check('the track\'s song is fetched and plays in the race', raceMusic !== null &&
    logHas('tab1: sound: the song beach.ogg has come'),
    JSON.stringify(raceMusic || await page.evaluate(() => Module.music())));
  // A first race shows the two pages of tips.
  await tap(page, 'page1Btn');
  await tap(page, 'page2Btn');
  await until('the tips to close', async () =>
    !(await query(page, 'TutorialInterface'))?.active, 10);

  const rider = await playerRider(page);
  const clock = () => page.evaluate(() =>
    ['timeRaceInfoMinute', 'timeRaceInfoSecond', 'timeRaceInfoMilli'].map(Module.text).join(':'));
  const atStart = await clock();
  await until('the race clock to run', async () => (await clock()) !== atStart, 15);
  check('the race runs: its clock counts', true, `${atStart} then ${await clock()}`);
  // Fast taps drive the rider straight ahead (left alone it circles to the right).
  let travelled = 0;
  let last = await query(page, rider);
  for (let i = 0; i < 30; i++) {
    await touch(cdp, page, i % 2 === 0);
    await sleep(100);
    const now = await query(page, rider);
    travelled += Math.hypot(now.x - last.x, now.y - last.y);
    last = now;
  }
  await touch(cdp, page, false);
  check('fast taps drive the rider on', travelled > 0.8,
    `${travelled.toFixed(2)} units in 3 s of fast taps`);
  await touch(cdp, page, true);
  const held = await turnOver(page, rider, 1000);
  await touch(cdp, page, false);
  const released = await turnOver(page, rider, 1000);
  check('holding the touch turns left, letting go turns right', held > released + 20,
    `held ${held.toFixed(0)} deg, released ${released.toFixed(0)} deg`);
  bench.raceFps = await frameRate(page, 5000);
  if (shots) await page.screenshot({path: path.join(shots, 'phone-race.png')});

  const started = await page.evaluate(() => Module.storedInt('startRaceCount', 0));
  check('the race start is stored', started >= 1, `startRaceCount ${started}`);
  await until('the save to reach IndexedDB', () => page.evaluate(() => {
    const s = Module.saveState;
    return s.synced > 0 && !s.dirty && !s.syncing;
  }), 10);
  check('a write-out is acknowledged once IndexedDB has it', logHas('tab1: web: save synced'));

  // The race stops while the game cannot be seen or played: hidden, or the phone sideways.
  const paused = async () => (await query(page, 'PauseInterface'))?.active;
  const stands = async () => {
    const at = await clock();
    await sleep(800);
    return at === await clock();
  };
  const goOn = async () => {
    await tap(page, 'continueBtn');
    await until('the race to run on', async () => !(await paused()) && !(await stands()), 10);
  };
  const setVisibility = (state) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible',
      configurable: true});
    Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, state === 'hidden');
  await setVisibility('hidden');
  const pausedHidden = await until('the pause', paused, 5).catch(() => false);
  const silent = await until('the sound to stop', () => page.evaluate(() =>
    Module.soundStates().every((s) => s !== 'running')), 5).catch(() => false);
  check('a hidden page pauses the race and silences its sound', pausedHidden && silent &&
    await stands(), (await page.evaluate(() => Module.soundStates())).join(', '));
  await setVisibility('visible');
  await goOn();

  await page.evaluate(() => {
    window.canvasTouches = 0;
    document.getElementById('canvas').addEventListener('touchstart', () => window.canvasTouches++);
  });
  await page.setViewportSize({width: 844, height: 390});
  await until('the card', async () => (await card()) === 'Turn your phone upright to play', 5);
  check('sideways in a race, the card is over a paused race', await paused() && await stands());
  await page.setViewportSize({width: 390, height: 844});
  await until('the card to ask for a touch', async () => (await card()) === 'Touch to play on', 5);
  await page.touchscreen.tap(195, 600);
  await until('the card to go', async () => (await card()) === null, 5);
  const runsOn = await until('the race to run on', async () =>
    !(await paused()) && !(await stands()), 10).catch(() => false);
  check('upright, a touch on the card lets the race run on and never reaches the game',
    runsOn && await page.evaluate(() => window.canvasTouches === 0));

  // The browser's storage fails under the game: site data cleared, then a full quota. Each time
  // the player is told that progress is kept in memory, the write-out is tried again later and
  // later (never in a loop) and the race goes on; once the storage takes it again, it is saved.
  const origin = new URL(url).origin;
  const noticeUp = () => until('the store notice', async () =>
    (await query(page, 'storeNotice'))?.active &&
    (await page.evaluate(() => Module.text('storeNoticeText'))).includes('kept in memory'), 15)
    .catch(() => false);
  const failures = () => log.filter((l) => l.includes('could not be written to IndexedDB')).length;
  const storageCases = [
    ['cleared site data', () => cdp.send('Storage.clearDataForOrigin',
      {origin, storageTypes: 'indexeddb'}), async () => {}],
    // CDP's quota override (Storage.overrideQuotaForOrigin) does not reach this Chromium's
    // pages (their storage estimate keeps the full quota), so the storage is made full the way a
    // page meets it: every writing transaction is aborted, as a full quota aborts it.
    ['a full quota', () => page.evaluate(() => {
      const original = IDBDatabase.prototype.transaction;
      window.storageFree = () => { IDBDatabase.prototype.transaction = original; };
      IDBDatabase.prototype.transaction = function (...a) {
        const transaction = original.apply(this, a);
        if (a[1] === 'readwrite') {
          setTimeout(() => { try { transaction.abort(); } catch (e) { /* already over */ } }, 0);
        }
        return transaction;
      };
    }), () => page.evaluate(() => window.storageFree())],
  ];
  let written = 100;
  for (const [what, breakIt, mendIt] of storageCases) {
    const before = failures();
    const recovered = log.filter((l) => l.includes('the save reaches IndexedDB again')).length;
    await breakIt();
    // Writes that make the save file grow: a full quota refuses growth, not a rewritten page.
    await page.evaluate((v) => {
      for (let i = 0; i < 400; i++) {
        Module.ccall('banana_web_store_int', null, ['string', 'number'], [`webTestWrite${v}.${i}`, i]);
      }
    }, ++written);
    const told = await noticeUp();
    await sleep(3000);
    const tries = failures() - before;
    check(`${what}: the notice says progress is kept in memory, tries are spaced, play goes on`,
      told && tries >= 1 && tries <= 3 && !logHas('Maximum call stack') && !(await stands()),
      `${tries} failed write-outs in about 3 s`);
    await mendIt();
    const saved = await until('the save to get through again', () =>
      log.filter((l) => l.includes('the save reaches IndexedDB again')).length > recovered, 40)
      .catch(() => false);
    check(`${what}: once the storage takes it again, the save is written out`, saved &&
      await page.evaluate(() => !Module.saveState.dirty));
    await tap(page, 'storeNoticeOkBtn');
  }

  // A second tab of the same browser is turned away while the first plays.
  const second = await context.newPage();
  watch(second, 'tab2');
  await second.goto(url, {waitUntil: 'load', timeout: 30000});
  await until('the second tab to say the game is open elsewhere',
    () => logHas('tab2: web: open in another tab'), 15);
  check('a second tab says the game is open in another tab',
    !logHas('tab2: web: game running'));
  await second.close();

  await page.reload({waitUntil: 'load', timeout: 60000});
  await until('the game to start again', () =>
    log.filter((l) => l.startsWith('tab1: web: game running')).length >= 2, 60);
  const kept = await page.evaluate(() => Module.storedInt('startRaceCount', 0));
  check('the save survives a reload', kept === started, `startRaceCount ${kept}`);

  // Once loaded, the service worker starts the game without a network.
  await until('the service worker', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && navigator.serviceWorker.controller);
  }), 30);
  await context.setOffline(true);
  await page.reload({waitUntil: 'load', timeout: 60000});
  await until('the game to start offline', () =>
    log.filter((l) => l.startsWith('tab1: web: game running')).length >= 3, 60);
  check('the game starts offline once loaded', true);
  await context.setOffline(false);

  if (scoresUrl) {
    // The online boards against a real score server on loopback that answers this site's page:
    // a fresh player signs in, the five scores go up and the five boards come back with the
    // player's own rank.
    const online = await browser.newContext(phone);
    const board = await online.newPage();
    watch(board, 'online');
    await board.goto(`${url}?seed=9&scores=${encodeURIComponent(scoresUrl)}`,
      {waitUntil: 'load', timeout: 60000});
    await until('the online game to start', () => logHas('online: web: game running'), 60);
    check('the page plays with the online provider', logHas('online: services: online provider'));
    await board.evaluate(() => {
      for (const [key, value] of [['maxLvl', 12], ['maxLvl1', 5]]) {
        Module.ccall('banana_web_store_int', null, ['string', 'number'], [key, value]);
      }
    });
    await tap(board, 'startBtn');
    await tap(board, 'leaderboardBtn');
    const reads = () => log.filter((l) => l.startsWith('online: services: read board')).length;
    const allRead = await until('the five boards', () => reads() >= 5, 60).catch(() => false);
    // The server logs one JSON object an answer.
    const sent = fs.readFileSync(scoresLog, 'utf8').split('\n').filter((l) => {
      try {
        const a = JSON.parse(l);
        return a.method === 'POST' && /^\/v1\/boards\/[^/]+\/scores$/.test(a.path) &&
          a.status === 200;
      } catch (e) {
        return false;
      }
    }).length;
    check('signed in, five scores sent, five boards read back', allRead &&
      logHas('online: services: signed in as player') && sent === 5,
      `${sent} scores taken by the server, ${reads()} boards read`);
    const ranks = await board.evaluate(() => [0, 1, 2, 3, 4].map((i) =>
      Module.text(`board${i}/own/rank`)));
    check('the boards show the player\'s own rank', ranks.includes('1st'), ranks.join(', '));
    const token = log.some((l) => l.startsWith('online:') && /[0-9]+\.[0-9a-f]{64}/.test(l));
    check('the token is never logged', !token);
    await online.close();
  }
} catch (e) {
  failed = true;
  console.error(`web test: ${e.message}`);
}
const errors = log.filter((l) => /page error|Aborted|exception/i.test(l));
if (errors.length) {
  failed = true;
  console.error('web test: errors in the page:\n' + errors.join('\n'));
}
if (failed || results.some((r) => !r.ok)) {
  console.error('--- page log (last 40 lines) ---\n' + log.slice(-40).join('\n'));
}
await browser.close();
clearTimeout(overall);
if (benchFile) fs.writeFileSync(benchFile, JSON.stringify(bench, null, 1) + '\n');
const passed = results.filter((r) => r.ok).length;
const failedCount = results.length - passed + (failed ? 1 : 0);
console.log(`${passed} passed, ${failedCount} failed`);
process.exit(failedCount === 0 ? 0 : 1);
