// The browser build played in a real browser: headless Chromium loads build-web/twinroll.html from a local
// HTTP server on 127.0.0.1 and the test reads what the game says on the page's console.
//   1. A fresh browser store: a check that the record holds level 1 won fails (the check can fail).
//   2. Level 1's solution, given in the page's address, wins level 1; the game goes on to level 2 and the
//      record is saved to IndexedDB (a screenshot of level 1 is taken on the way).
//   3. The page is loaded again: the record is still there (a screenshot of the menu is taken).
//   4. Level 8 left idle for 600 frames: its frame time, for comparison with the native offscreen frame.
//   5. A small desktop window: the page's full-screen button stands beside the game, over none of it (a
//      screenshot of the menu is taken).
//   6. A screen of three device pixels a CSS pixel: the game's canvas draws at two.
// Also printed: the download's size (compressed) and the time to the first frame.
//   node tests/web/browser_test.mjs [BUILD_DIR]       (scripts/web-test runs it)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const BUILD = path.resolve(process.argv[2] || path.join(ROOT, 'build-web'));
const SHOTS = path.join(BUILD, 'screenshots');
const CHROMIUM = process.env.CHROMIUM || 'chromium';
const SIZE = '1280x720';
// The page's rail beside the game on a desktop (web/shell.html), which holds its full-screen button.
const RAIL = 52;

// --- A static server for the build and the test's own scripts ------------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.script': 'text/plain', '.png': 'image/png' };
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = url.pathname.startsWith('/tests/web/')
      ? path.join(ROOT, url.pathname)
      : path.join(BUILD, url.pathname === '/' ? 'twinroll.html' : url.pathname);
    const base = url.pathname.startsWith('/tests/web/') ? path.join(ROOT, 'tests', 'web') : BUILD;
    if (!path.resolve(file).startsWith(base) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- Chromium over its DevTools pipe ---------------------------------------------------------------------
class Browser {
  constructor() {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'twinroll-chromium-'));
    const args = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${this.profile}`, '--window-size=1280,720',
                  '--no-first-run', '--no-default-browser-check', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                  '--autoplay-policy=no-user-gesture-required', '--mute-audio', 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');  // Chromium refuses root otherwise
    this.proc = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.proc.stderr.on('data', () => {});
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = '';
    this.proc.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(message.error.message)); else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.proc.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  async openPage() {
    const { targetInfos: targets } = await this.send('Target.getTargets');
    const page = targets.find((t) => t.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
    return new Page(this, sessionId);
  }
  async close() {
    if (this.proc.exitCode === null) {
      const exited = new Promise((resolve) => this.proc.once('exit', resolve));
      this.proc.kill();
      await exited;
    }
    // Chromium's helper processes may still be writing into the profile for a moment after it exits.
    try {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
      console.log(`web-test: the browser's profile ${this.profile} was left behind (${e.code})`);
    }
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.lines = [];
    this.waiters = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        this.add(m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' '));
      } else if (m.method === 'Runtime.exceptionThrown') {
        this.add('page error: ' + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
      }
    });
  }
  add(line) {
    for (const l of line.split('\n')) {
      this.lines.push(l);
      if (process.env.WEB_TEST_VERBOSE) console.log('  | ' + l);
    }
    for (const w of [...this.waiters]) w();
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  async start() {
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    // The game exactly 1280x720 CSS pixels at one device pixel each, as the native comparison frame (the
    // page is wider by the rail beside it).
    const [width, height] = SIZE.split('x').map(Number);
    await this.viewport(width + RAIL, height, 1);
  }
  viewport(width, height, deviceScaleFactor) {
    return this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
  }
  async evaluate(expression) {
    const { result } = await this.send('Runtime.evaluate', { expression, returnByValue: true });
    return result.value;
  }
  // Where the canvas and the full-screen button stand (CSS pixels), and the canvas's own pixels.
  layout() {
    return this.evaluate(`(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
      const canvas = document.getElementById('canvas'), button = document.getElementById('fullscreen');
      return { canvas: box(canvas), pixels: { w: canvas.width, h: canvas.height }, button: box(button),
               buttonShown: getComputedStyle(button).display !== 'none',
               page: { w: innerWidth, h: innerHeight } };
    })()`);
  }
  async go(query) {
    this.lines = [];
    await this.send('Page.navigate', { url: `${this.base}/twinroll.html?${query}` });
  }
  // The first console line (from `from` on) that matches, or null after timeoutMs or once the game has
  // crashed (nothing more will come).
  waitFor(pattern, timeoutMs, from = 0) {
    return new Promise((resolve) => {
      const check = () => {
        const lines = this.lines.slice(from);
        const line = lines.find((l) => pattern.test(l));
        if (line !== undefined) done(line);
        else if (lines.some((l) => l.startsWith('page error: '))) done(null);
        return line !== undefined;
      };
      const done = (value) => {
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== waiter);
        resolve(value);
      };
      const waiter = () => check();
      const timer = setTimeout(() => done(null), timeoutMs);
      this.waiters.push(waiter);
      check();
    });
  }
  async screenshot(name) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.mkdirSync(SHOTS, { recursive: true });
    const file = path.join(SHOTS, name);
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    return file;
  }
  tail(n = 15) { return this.lines.slice(-n).map((l) => '    ' + l).join('\n'); }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- The checks ------------------------------------------------------------------------------------------
const results = [];
function check(name, ok, detail, page) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok && page) console.log(page.tail());
}

function sizes() {
  let raw = 0, gzip = 0, brotli = 0;
  const parts = [];
  for (const name of ['twinroll.html', 'twinroll.js', 'twinroll.wasm', 'twinroll.data']) {
    const bytes = fs.readFileSync(path.join(BUILD, name));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    const b = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } }).length;
    raw += bytes.length; gzip += g; brotli += b;
    parts.push(`${name} ${(bytes.length / 1024).toFixed(0)} KiB (gzip ${(g / 1024).toFixed(0)})`);
  }
  console.log(`download: ${(raw / 1048576).toFixed(2)} MiB, gzip ${(gzip / 1048576).toFixed(2)} MiB, brotli ${(brotli / 1048576).toFixed(2)} MiB`);
  console.log('  ' + parts.join(', '));
}

async function main() {
  for (const name of ['twinroll.html', 'twinroll.js', 'twinroll.wasm', 'twinroll.data']) {
    if (!fs.existsSync(path.join(BUILD, name))) {
      console.log(`web-test: ${path.join(BUILD, name)} is missing; run scripts/web-build first`);
      process.exit(1);
    }
  }
  sizes();
  const server = await serve();
  const browser = new Browser();
  const timeout = setTimeout(() => { console.log('web-test: the browser test took over 10 minutes; stopped'); browser.close(); process.exit(1); }, 600000);
  try {
    const page = await browser.openPage();
    page.base = `http://127.0.0.1:${server.address().port}`;
    await page.start();

    // 1. The check of the kept record fails on a store that holds nothing yet.
    await page.go('script-url=/tests/web/record_kept.script');
    const fresh = await page.waitFor(/^outcome: /, 60000);
    check('a fresh browser store does not pass the kept-record check', fresh !== null && /failed/.test(fresh) &&
          page.lines.some((l) => /expected record currentLevel == 2/.test(l)), fresh, page);
    const firstFrame = await page.waitFor(/^first frame: /, 1000);
    if (firstFrame) console.log(firstFrame.replace('first frame:', 'time to first frame:'));

    // 2. Level 1's solution wins level 1; the run goes on into level 2, and the record is synced.
    await page.go('scene=Level%201&script=level_1&frames=900');
    const inLevel = await page.waitFor(/^scene: Level 1$/, 60000);
    if (inLevel) {
      await sleep(3000);
      console.log('screenshot: ' + await page.screenshot('level1.png'));
    }
    const won = await page.waitFor(/"event":"Lv_1_W"/, 60000);
    const outcome = await page.waitFor(/^outcome: /, 60000);
    const synced = outcome && await page.waitFor(/^store: synced/, 10000, page.lines.indexOf(outcome));
    check('level 1 is won in the browser from its solution in the address', won !== null && /^outcome: ok/.test(outcome || ''),
          outcome, page);
    check('the record is saved to the browser store after the run', !!synced, synced, page);

    // 3. Loaded again: the menu, and the record still holds level 1 won.
    await page.go('script-url=/tests/web/record_kept.script');
    const menu = await page.waitFor(/^scene: Menu$/, 60000);
    if (menu) {
      await sleep(1000);
      console.log('screenshot: ' + await page.screenshot('menu.png'));
    }
    const kept = await page.waitFor(/^outcome: /, 60000);
    check('the record survives a reload of the page', /^outcome: ok/.test(kept || ''), kept, page);

    // 4. Level 8, idle: the frame time in the browser.
    await page.go('scene=Level%208&frames=600');
    const frameTime = await page.waitFor(/^frame time: /, 120000);
    check('level 8 runs 600 frames in the browser', frameTime !== null, frameTime ? 'level 8 ' + frameTime : null, page);

    // 5. A small desktop window: the full-screen button is shown, inside the page and outside the game.
    await page.viewport(800, 450, 1);
    await page.go('frames=240');
    const small = await page.waitFor(/^scene: Menu$/, 60000);
    if (small) {
      await sleep(1000);
      console.log('screenshot: ' + await page.screenshot('menu_small_window.png'));
    }
    const l = small && await page.layout();
    const apart = l && (l.button.x >= l.canvas.x + l.canvas.w || l.button.x + l.button.w <= l.canvas.x ||
                        l.button.y >= l.canvas.y + l.canvas.h || l.button.y + l.button.h <= l.canvas.y);
    const inside = l && l.button.x >= 0 && l.button.y >= 0 && l.button.x + l.button.w <= l.page.w &&
                   l.button.y + l.button.h <= l.page.h;
    check('in a small window the full-screen button stands beside the game, over none of it',
          !!(l && l.buttonShown && apart && inside), l && JSON.stringify({ canvas: l.canvas, button: l.button }), page);

    // 6. Three device pixels a CSS pixel: the canvas draws at two, its backing store twice its CSS size.
    const [width, height] = SIZE.split('x').map(Number);
    await page.viewport(width + RAIL, height, 3);
    await page.go('frames=240');
    const dense = await page.waitFor(/^scene: Menu$/, 60000);
    if (dense) await sleep(500);
    const d = dense && await page.layout();
    check('on a screen of density 3 the canvas draws at density 2',
          !!(d && d.pixels.w === Math.round(2 * d.canvas.w) && d.pixels.h === Math.round(2 * d.canvas.h)),
          d && `canvas ${d.canvas.w}x${d.canvas.h} CSS pixels, ${d.pixels.w}x${d.pixels.h} drawn`, page);
  } finally {
    clearTimeout(timeout);
    await browser.close();
    server.close();
  }
  const failed = results.filter((r) => !r).length;
  console.log(`web-test: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.log('web-test: ' + e.stack); process.exit(1); });
