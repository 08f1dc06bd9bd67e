// The page as the app serves it, for apk-check: `node android/check-page.mjs DIR`, DIR the APK's
// assets/web folder unpacked. The app answers the page only from that folder, so whatever the page
// links or loads that the folder lacks fails in the WebView. Checked twice: every address the page's
// head and its manifest name is a file of the folder, and the page, opened in the machine's Chromium
// with a stand-in for the app's JavaScript interface (as the WebView opens it) and served nothing
// but the folder, asks for no file the folder lacks until its menu is drawn and a moment after; nor
// for the service worker, which the app never registers. Prints one line a check; exits 1 on a miss.

import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { findChromium } from '../tests/web/support.mjs';

const { chromium } = await import(process.env.TB_PLAYWRIGHT || 'playwright-core');

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node android/check-page.mjs ASSETDIR');
  process.exit(2);
}
const root = resolve(dir);
let passed = 0;
const ok = (what) => { console.log('ok: ' + what); passed++; };
const fail = (what) => { console.error('FAILED: ' + what); process.exit(1); };
const inFolder = (name) => existsSync(join(root, name)) && statSync(join(root, name)).isFile();

// --- what the page names ------------------------------------------------------------------------------
const html = readFileSync(join(root, 'index.html'), 'utf8');
// The page's own files: relative addresses (no scheme, no leading slash), less their query.
const local = (address) => !/^[a-z][a-z0-9+.-]*:|^\/|^#/i.test(address);
const named = [...html.matchAll(/<(?:link|script|img|source)\b[^>]*?\b(?:href|src)\s*=\s*["']([^"']+)["']/gi)]
  .map((m) => m[1]).filter(local).map((a) => a.split(/[?#]/)[0]);
for (const name of named) {
  if (!inFolder(name)) fail(`index.html links ${name}, which the package lacks`);
}
ok(`every file index.html links is in the package (${[...new Set(named)].join(', ')})`);
const manifestLink = /<link\b[^>]*\brel\s*=\s*["']manifest["'][^>]*\bhref\s*=\s*["']([^"']+)["']/i.exec(html);
if (manifestLink) {
  const manifest = JSON.parse(readFileSync(join(root, manifestLink[1]), 'utf8'));
  const icons = (manifest.icons || []).map((icon) => icon.src).filter(local);
  for (const name of icons) {
    if (!inFolder(name)) fail(`${manifestLink[1]} names the icon ${name}, which the package lacks`);
  }
  ok(`every icon ${manifestLink[1]} names is in the package (${icons.join(', ')})`);
}

// --- what the page asks for -------------------------------------------------------------------------
const TYPES = { html: 'text/html', js: 'text/javascript', wasm: 'application/wasm', png: 'image/png',
  webmanifest: 'application/manifest+json', json: 'application/json' };
const asked = [];
const server = createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') || 'index.html';
  const found = !name.split('/').includes('..') && inFolder(name);
  asked.push({ name, found });
  if (!found) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end();
    return;
  }
  const type = TYPES[name.slice(name.lastIndexOf('.') + 1)] || 'application/octet-stream';
  response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(readFileSync(join(root, name)));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const browser = await chromium.launch({
  executablePath: findChromium(),
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const problems = [];
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  // The activity's interface is on the page before any of its scripts runs.
  await context.addInitScript(() => {
    window.TumbleberryHost = { openUrl: () => {}, keepScreenOn: () => {}, quit: () => {}, insets: () => '0,0,0,0' };
  });
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push('exception: ' + error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push('console: ' + message.text()); });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.tumbleberry, null, { timeout: 60000 });
  await page.evaluate(() => window.tumbleberry.ready);
  // The page's icon and anything it asks for once it runs come after the first frame.
  await page.waitForTimeout(1500);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
const missing = asked.filter((r) => !r.found).map((r) => r.name);
if (missing.length) fail(`the page asked for what the package lacks: ${[...new Set(missing)].join(', ')}`);
ok(`every file the page asked for is in the package (${[...new Set(asked.map((r) => r.name))].join(', ')})`);
if (asked.some((r) => r.name === 'sw.js')) fail('the page asked for its service worker in the app');
ok('the page registers no service worker in the app');
if (problems.length) fail('the page in the app reported: ' + problems.join('; '));
ok('the page in the app reported no error');
console.log(`check-page: ${passed} passed, 0 failed`);
