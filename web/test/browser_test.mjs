// The web build in headless Chromium: level 0 won by touch from the title, its progress back
// after a reload, a play frame close to the desktop's, and reloads in the middle of a save.
// Usage: node web/test/browser_test.mjs SITE GAME SERVER WORK  (make test-web runs it)
//   SITE: the web build's folder (index.html, voltmender.js/.wasm/.data)
//   GAME: the desktop build's game, for the reference screenshot
//   SERVER: the maker's service (voltmender-server), which the page's requests reach
//   WORK: a folder of the test's own (served pages, screenshots); its node_modules holds
//         playwright-core, installed there from this folder's package-lock.json
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const scripts = path.join(here, '..', '..', 'tests', 'scripts');
const [site, game, maker, work] = process.argv.slice(2).map((p) => path.resolve(p));
if (!site || !game || !maker || !work) {
  console.error('usage: browser_test.mjs SITE GAME SERVER WORK');
  process.exit(2);
}
const { chromium } = createRequire(path.join(work, 'package.json'))('playwright-core');

// The whole run is bounded: a hung browser or server ends the test, never the CI.
const deadline = setTimeout(() => fail('the test ran out of time (300 s)'), 300_000);
let browser = null;
function stopAll() {
  for (const p of children) {
    if (p.exitCode === null) process.kill(p.pid, 'SIGTERM');
  }
}
function fail(why) {
  console.error('FAIL: ' + why);
  stopAll();
  process.exit(1);
}
function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('ok: ' + what);
}

// The page and the scripts it replays, served from one folder of the test's own.
function prepareSite() {
  const dir = path.join(work, 'site');
  fs.mkdirSync(dir, { recursive: true });
  for (const f of ['index.html', 'voltmender.js', 'voltmender.wasm', 'voltmender.data']) {
    fs.copyFileSync(path.join(site, f), path.join(dir, f));
  }
  for (const f of ['win0.txt', 'title_win0.txt']) {
    fs.copyFileSync(path.join(scripts, f), path.join(dir, f));
  }
  return dir;
}

// A program that serves on a free loopback port and prints the port once it listens; every
// program the test starts is kept in `children`, to be stopped by its pid.
const children = [];
function startListening(name, command, args, portLine) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'ignore'] });
    children.push(child);
    const timer = setTimeout(() => reject(new Error(`${name} did not start`)), 20_000);
    child.stdout.on('data', (chunk) => {
      const m = portLine.exec(chunk.toString());
      if (m) {
        clearTimeout(timer);
        resolve(`http://127.0.0.1:${m[1]}/`);
      }
    });
    child.on('exit', () => reject(new Error(`${name} ended`)));
  });
}

// The same server `make serve-web` runs.
const startServer = (dir) => startListening('the page\'s server', 'python3',
  ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir], /port (\d+)/);

// The maker's service, answering the page's origin only, with the maker's game count set to 9.
function startMaker(pageOrigin) {
  const db = 'sqlite:' + path.join(work, 'maker.sqlite');
  fs.rmSync(path.join(work, 'maker.sqlite'), { force: true });
  const set = spawnSync(maker, ['games', '9', '--db', db], { timeout: 30_000, encoding: 'utf8' });
  if (set.status !== 0) throw new Error('voltmender-server games failed: ' + set.stderr);
  return startListening('the maker\'s service', maker,
    ['serve', '--port', '0', '--db', db, '--allow-origin', pageOrigin],
    /listening on 127\.0\.0\.1:(\d+)/);
}

function parseScript(file) {
  const events = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const p = line.trim().split(/\s+/);
    if (!p[0] || p[0].startsWith('#')) continue;
    events.push({ frame: Number(p[0]), kind: p[1], x: Number(p[2]), y: Number(p[3]) });
  }
  return events;
}

const report = (page) => page.evaluate(() => window.voltmender.report && window.voltmender.report());
async function waitForReport(page, test, what, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const r = await report(page).catch(() => null);
    if (r && test(r)) return r;
    if (Date.now() > until) throw new Error(`waited ${seconds} s for ${what}; last: ` + JSON.stringify(r));
    await page.waitForTimeout(30);
  }
}

// Where a point of the 1366×768 design lands on the page: the game fills the viewport in its
// own shape, letterboxed, as SDL's logical size places it.
async function designToPage(page) {
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const scale = Math.min(w / 1366, h / 768);
  const ox = (w - 1366 * scale) / 2, oy = (h - 768 * scale) / 2;
  return (x, y) => ({ x: ox + x * scale, y: oy + y * scale });
}

// Replays an input script with real touches: each event goes in once the game has reached its
// frame, and at least one game frame passes between two events, so none is lost however the
// page's frame rate goes. A page slow to draw runs several game frames between two of its own,
// so a touch can land late: the events after it move later by as much, keeping the script's
// spacing (a tap after the countdown stays after it).
async function replayByTouch(page, events) {
  const cdp = await page.context().newCDPSession(page);
  const at = await designToPage(page);
  let last = -1;
  let lag = 0;
  for (const e of events) {
    const due = e.frame + lag;
    const r = await waitForReport(page, (s) => s.frame >= due && s.frame > last,
      `frame ${due}`);
    const p = at(e.x, e.y);
    const type = { press: 'touchStart', move: 'touchMove', release: 'touchEnd' }[e.kind];
    if (!type) throw new Error('a touch script takes press, move and release only: ' + e.kind);
    await cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }],
    });
    last = r.frame;
    lag = r.frame - e.frame;
    landed.push(`${e.kind}@${e.frame}:${r.frame}`);
  }
}
// Where each touch landed (wanted frame : game frame), told when the test fails.
const landed = [];

async function savesSettled(page) {
  // Every save written back to IndexedDB, and none for a second.
  let seen = -1, since = Date.now();
  for (;;) {
    const n = await page.evaluate(() => Module.savesWritten || 0);
    if (n !== seen) { seen = n; since = Date.now(); }
    if (n > 0 && Date.now() - since > 1000) return n;
    await page.waitForTimeout(100);
  }
}

function chromiumArgs() {
  const args = ['--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

// A phone held sideways: touch, its pixel ratio, a fresh profile.
async function phone(url, query = '') {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  page.on('console', (m) => { if (/damaged|Cannot/.test(m.text())) console.log('page: ' + m.text()); });
  await page.goto(url + 'index.html' + query);
  return { context, page };
}

// Level 0 won by touch from the title, and the win still there after a reload.
async function winByTouchAndReload(url) {
  const { context, page } = await phone(url);
  await waitForReport(page, (r) => r.scene === 'menu', 'the title screen', 30);
  await replayByTouch(page, parseScript(path.join(scripts, 'title_win0.txt')));
  const won = await waitForReport(page, (r) => r.scene === 'menu' && r.menu_which === 30,
    'the level selector after the win');
  check(won.levels_finished === 1 && won.record && won.record.finished === 1,
    'level 0 won by touch shows finished: ' + JSON.stringify(won.record));
  await page.screenshot({ path: path.join(work, 'phone-after-win.png') });
  await savesSettled(page);
  await page.reload();
  const back = await waitForReport(page, (r) => r.scene === 'splash' || r.scene === 'menu',
    'the game after the reload', 30);
  check(back.levels_finished === 1 && back.games === 1,
    `the reloaded page has the win (levels finished ${back.levels_finished}, games ${back.games})`);
  await context.close();
}

// Frame 380 of win0 in a 1366×768 page against the desktop's headless screenshot of it.
async function compareWithDesktop(url) {
  const frame = 380;
  const shot = path.join(work, 'desktop-380.png');
  const saves = fs.mkdtempSync(path.join(work, 'desktop-saves-'));
  const r = spawnSync(game, ['--headless', '--save-dir', saves, '--level', '0', '--script',
    path.join(scripts, 'win0.txt'), '--screenshot-at', `${frame}:${shot}`, '--frames', String(frame)],
  { timeout: 60_000, stdio: 'ignore' });
  check(r.status === 0 && fs.existsSync(shot), 'the desktop build took its screenshot');

  const context = await browser.newContext({ viewport: { width: 1366, height: 768 },
    deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(url + `index.html?script=win0.txt&args=--level%200&hold=${frame}`);
  await waitForReport(page, (s) => s.frame === frame, `frame ${frame}`);
  // The page's own buttons stand over the canvas: out of the picture.
  await page.evaluate(() => document.querySelectorAll('.corner').forEach((b) => { b.hidden = true; }));
  // Drawn and shown: two more animation frames of the page.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const web = await page.locator('canvas').screenshot();
  fs.writeFileSync(path.join(work, 'web-380.png'), web);
  const desktop = fs.readFileSync(shot);
  const diff = await page.evaluate(async ([a, b]) => {
    const pixels = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, data: g.getImageData(0, 0, img.width, img.height).data };
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.w !== q.w || p.h !== q.h) return { size: `${p.w}x${p.h} vs ${q.w}x${q.h}` };
    let sum = 0, n = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      for (let k = 0; k < 3; ++k) sum += Math.abs(p.data[i + k] - q.data[i + k]);
      n += 3;
    }
    return { mean: sum / n };
  }, [web.toString('base64'), desktop.toString('base64')]);
  check(diff.mean !== undefined, 'the two screenshots are the same size ' + (diff.size || ''));
  check(diff.mean < 3, `frame ${frame} in the browser is within 3 levels of the desktop's (mean ${diff.mean.toFixed(3)})`);
  await context.close();
}

// A reload while the save folder is being written back to IndexedDB leaves the old store or
// the new one, and the game reads it: the moments are the write's start, its first record
// stored, and its end.
async function reloadDuringSave(url) {
  const moments = ['start', 'first-record', 'complete'];
  for (const moment of moments) {
    const { context, page } = await phone(url, '?script=win0.txt&args=--level%200');
    // The first start's saves settle; then the win's write is the one the reload cuts.
    await savesSettled(page);
    await page.evaluate((when) => {
      const realTransaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (...args) {
        const t = realTransaction.apply(this, args);
        if (args[1] === 'readwrite' && !window.reloadArmed) {
          window.reloadArmed = true;
          const reload = () => location.reload();
          if (when === 'start') setTimeout(reload, 0);
          if (when === 'complete') t.addEventListener('complete', reload);
          if (when === 'first-record') {
            const store = t.objectStore(t.objectStoreNames[0]);
            const realPut = store.put;
            store.put = function (...p) {
              const req = realPut.apply(this, p);
              req.addEventListener('success', reload, { once: true });
              return req;
            };
          }
        }
        return t;
      };
    }, moment);
    const reloaded = page.waitForEvent('load', { timeout: 60_000 });
    await reloaded;
    const r = await waitForReport(page, (s) => s.scene === 'splash' || s.scene === 'menu',
      'the game after the reload', 30);
    const files = await page.evaluate(() => FS.readdir('/saves'));
    check(!files.some((f) => f.endsWith('.damaged')) && [0, 1].includes(r.levels_finished),
      `a reload at the save's ${moment} leaves a readable store (levels finished ${r.levels_finished}; ${files.join(' ')})`);
    await context.close();
  }
}

// The page asks the maker's service for its game count through the browser's fetch, across
// origins: the settings point the game at the service, and the count reaches the game.
async function askTheMaker(url) {
  const makerUrl = await startMaker(new URL(url).origin);
  const { context, page } = await phone(url);
  await waitForReport(page, (r) => r.scene === 'menu', 'the title screen', 30);
  await savesSettled(page);
  await page.evaluate(async (base) => {
    const file = '/saves/voltmender.dat';
    FS.writeFile(file, FS.readFile(file, { encoding: 'utf8' }) + `\n[SERVICES]\nmaker_base_url = ${base}\n`);
    await new Promise((done) => FS.syncfs(false, done));
  }, makerUrl);
  await page.reload();
  const r = await waitForReport(page, (s) => s.maker_games && s.maker_games.now === 9,
    'the maker\'s game count', 30);
  check(r.maker_games.now === 9, 'the page read the maker\'s game count across origins');
  await context.close();
}

try {
  fs.mkdirSync(work, { recursive: true });
  const url = await startServer(prepareSite());
  browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs() });
  // A page starved of frames (a loaded machine) can bunch a drag's touches into too few game
  // frames; one fresh attempt more tells that from a fault, and the first one's touches are told.
  try {
    await winByTouchAndReload(url);
  } catch (e) {
    console.log(`first touch attempt failed (${e.message}); touches: ${landed.join(' ')}`);
    landed.length = 0;
    await winByTouchAndReload(url);
  }
  await compareWithDesktop(url);
  await reloadDuringSave(url);
  await askTheMaker(url);
  await browser.close();
  stopAll();
  clearTimeout(deadline);
  console.log('browser test passed');
} catch (e) {
  if (browser) await browser.close().catch(() => {});
  if (landed.length) console.error('touches (wanted:landed): ' + landed.join(' '));
  fail(e.message);
}
