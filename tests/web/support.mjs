// Helpers of the browser tests: the page served on 127.0.0.1, the machine's own Chromium driven by
// playwright-core (never a browser it downloads), what the page printed to its console, and
// screenshots read back as pixels.

import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';

const { chromium } = await import(process.env.TB_PLAYWRIGHT || 'playwright-core');

// Chromium from $CHROMIUM or the PATH, as users' browsers live in different places.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const path = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (path && existsSync(path)) return path;
    } catch {}
  }
  throw new Error('no chromium on the PATH (scripts/setup.sh web installs it)');
}

export async function startBrowser() {
  const server = await serve(process.env.TB_WEB_DIR || 'build-web', 0);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      // This machine's network is closed: no background calls to make and wait on.
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic',
      // WebGL 2 in software, as on a machine without a GPU.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    ],
  });
  return {
    browser,
    url: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A page of its own (own storage), with its console errors, uncaught exceptions and failed
// requests collected in `problems`.
export async function openGame(session, query = '', contextOptions = {}) {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 }, ...contextOptions });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => problems.push('exception: ' + error.message));
  // (A request the page's own navigation cancels, such as the icon of a page left at once, is none.)
  page.on('requestfailed', (request) => {
    if (request.failure()?.errorText !== 'net::ERR_ABORTED') problems.push('request failed: ' + request.url());
  });
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.goto(session.url + query);
  await waitReady(page);
  return { context, page, problems };
}

export async function waitReady(page) {
  await page.waitForFunction(() => window.tumbleberry, null, { timeout: 60000 });
  await page.evaluate(() => window.tumbleberry.ready);
}

export const report = (page) => page.evaluate(() => window.tumbleberry.report());

// Polls the report until `condition` holds; the last report otherwise, with the test failing.
// Each wait is given three times what it takes here: CI may run the suite on two loaded cores, where
// SwiftShader draws a frame several times slower, and a wait only lasts that long when it fails.
const kSlowMachineSlack = 3;

export async function waitForReport(page, condition, timeoutMs, what) {
  timeoutMs *= kSlowMachineSlack;
  const deadline = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < deadline) {
    last = await report(page);
    if (last && condition(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`${what}: not within ${timeoutMs} ms; last report ${JSON.stringify(last)}`);
}

// An RGBA picture from a PNG as Chromium writes them (8 bits, RGB or RGBA, not interlaced).
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const colour = body[9];
      if (body[8] !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0) throw new Error('unexpected PNG form');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) pixels[(y * width + x) * 4 + k] = line[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, at: (x, y) => [...pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)] };
}

export const screenshot = async (page) => decodePng(await page.screenshot({ type: 'png' }));

// How many distinct colours a picture has, sampled every few pixels.
export function colourCount(image, step = 4) {
  const seen = new Set();
  for (let y = 0; y < image.height; y += step)
    for (let x = 0; x < image.width; x += step) seen.add(image.at(x, y).join(','));
  return seen.size;
}

// The page's saved files as the browser's storage holds them, keyed by path: each entry's text (or
// null), whether it has its timestamp, and its mode.
export const readSavedEntries = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    const out = {};
    if (!db.objectStoreNames.contains('FILE_DATA')) {
      db.close();
      resolve(out);
      return;
    }
    const cursor = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
    cursor.onerror = () => reject(cursor.error);
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) {
        db.close();
        resolve(out);
        return;
      }
      const v = at.value || {};
      out[at.key] = {
        text: ArrayBuffer.isView(v.contents) ? new TextDecoder().decode(v.contents) : null,
        time: v.timestamp instanceof Date ? v.timestamp.getTime() : null,
        mode: v.mode,
      };
      at.continue();
    };
  };
}));

// Writes entries straight into the page's saved storage, as a damaged or hand-edited store holds
// them: { key, text } a file (text null: no contents), folder: true a folder, time: false no
// timestamp, value: null the bare value null.
export const writeSavedEntries = (page, entries) => page.evaluate((entries) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    const t = db.transaction(['FILE_DATA'], 'readwrite');
    const store = t.objectStore('FILE_DATA');
    for (const e of entries) {
      if (e.value === null) {
        store.put(null, e.key);
        continue;
      }
      const value = { mode: e.folder ? 0o40777 : 0o100666 };
      if (e.time !== false) value.timestamp = new Date();
      if (!e.folder) value.contents = e.text === null ? null : new TextEncoder().encode(e.text);
      store.put(value, e.key);
    }
    t.oncomplete = () => { db.close(); resolve(); };
    t.onerror = () => reject(t.error);
  };
}), entries);

// Opens another page of the game in the same context (same storage), with its problems collected.
export async function openPage(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push('console: ' + message.text()); });
  page.on('pageerror', (error) => problems.push('exception: ' + error.message));
  await page.goto(url);
  await waitReady(page);
  return { page, problems };
}

export const noticeText = async (page) => ((await page.locator('#notice').isVisible()) ? await page.locator('#notice').textContent() : '');

// The share of sampled pixels that differ clearly between two pictures of one size.
export function differingShare(a, b, step = 4) {
  let differ = 0, all = 0;
  for (let y = 0; y < a.height; y += step)
    for (let x = 0; x < a.width; x += step) {
      const p = a.at(x, y), q = b.at(x, y);
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 48) ++differ;
      ++all;
    }
  return differ / all;
}

// Where the tests keep the screenshots they take for people to look at: TB_WEB_SHOTS, if set.
export async function keepScreenshot(page, name) {
  if (!process.env.TB_WEB_SHOTS) return;
  await page.screenshot({ path: `${process.env.TB_WEB_SHOTS}/${name}.png` });
}
