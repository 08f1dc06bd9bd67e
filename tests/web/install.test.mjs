// The page as an installed app: its manifest and icons, the offline start from the service worker's
// copy, a new build taking the old one's place, and the files served compressed with their types.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';
import { decodePng, keepScreenshot, openGame, openPage, report, startBrowser, waitForReport, waitReady } from './support.mjs';

const webDir = process.env.TB_WEB_DIR || 'build-web';
let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// Waits until the page's service worker controls it and keeps the build's files.
const offlineReady = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  while (!navigator.serviceWorker.controller) await new Promise((resolve) => setTimeout(resolve, 50));
  const names = await caches.keys();
  return names;
});

test('the manifest names the game, plays it full screen and landscape, and its icons are the sizes it says', async () => {
  const { context, page, problems } = await openGame(session);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, 'Tumbleberry Rush');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.ok(manifest.start_url && manifest.theme_color && manifest.background_color && manifest.short_name);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `no ${size} px icon`);
    const png = decodePng(readFileSync(join(webDir, icon.src)));
    assert.deepEqual([png.width, png.height], [size, size]);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('once loaded the game starts offline and plays Level1, and a new build replaces the old one', async () => {
  // A copy of the build, served apart, so a second build can be made of it.
  const dir = mkdtempSync(join(tmpdir(), 'tb-web-install-'));
  const server = await serve(dir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'sw.js'])
      cpSync(join(webDir, name), join(dir, name));
    const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const { page, problems } = await openPage(context, url);
    const firstCaches = await offlineReady(page);
    assert.equal(firstCaches.length, 1);
    const persisted = await page.evaluate(() => navigator.storage.persisted());
    assert.equal(typeof persisted, 'boolean');

    await context.setOffline(true);
    await page.goto(url + '?scene=Level1');
    await waitReady(page);
    await waitForReport(page, (r) => r.scene === 'Level1' && r.real_time > 3, 20000, 'Level1 offline');
    await keepScreenshot(page, 'offline-start');
    await context.setOffline(false);

    // The second build: another page, and so another version of the worker.
    const html = readFileSync(join(dir, 'index.html'), 'utf8').replace('<title>', '<meta name="build" content="two"><title>');
    writeFileSync(join(dir, 'index.html'), html);
    execFileSync('node', [join(process.cwd(), 'web/finish-page.mjs'), dir]);
    // The browser looks for a new worker as the page starts; the next start is the new build's.
    await page.goto(url);
    await waitReady(page);
    // The look at a start may come before a loaded machine has the page's worker running again, so
    // the test asks for the look again while it waits, as a later start would.
    const deadline = Date.now() + 60000;
    for (let names = firstCaches; names.length !== 1 || names[0] === firstCaches[0]; names = await page.evaluate(() => caches.keys())) {
      assert.ok(Date.now() < deadline, `the new build's files were not taken: ${names}`);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()).catch(() => {}));
      await page.waitForTimeout(500);
    }
    await page.goto(url);
    await waitReady(page);
    assert.equal(await page.locator('meta[name=build]').getAttribute('content'), 'two');
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    await new Promise((resolve) => server.close(resolve));
    rmSync(dir, { recursive: true, force: true });
  }
});

test('the page\'s files are served compressed as the browser asks, with their types', async () => {
  const server = await serve(webDir, 0);
  const get = (name, encoding) => new Promise((resolve, reject) => {
    request({ host: '127.0.0.1', port: server.address().port, path: '/' + name, headers: { 'Accept-Encoding': encoding } }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', reject).end();
  });
  try {
    const cases = [
      { name: 'index.wasm', type: 'application/wasm', encoding: 'br', unpack: brotliDecompressSync },
      { name: 'index.js', type: 'text/javascript; charset=utf-8', encoding: 'gzip', unpack: gunzipSync },
      { name: 'index.data', type: 'application/octet-stream', encoding: 'br', unpack: brotliDecompressSync },
      { name: 'sw.js', type: 'text/javascript; charset=utf-8', encoding: 'gzip', unpack: gunzipSync },
      { name: 'manifest.webmanifest', type: 'application/manifest+json', encoding: 'br', unpack: brotliDecompressSync },
      { name: 'icon-512.png', type: 'image/png', encoding: '', unpack: (b) => b },
    ];
    for (const c of cases) {
      const { headers, body } = await get(c.name, c.encoding ? `${c.encoding}, deflate` : 'br, gzip');
      assert.equal(headers['content-type'], c.type, c.name);
      assert.equal(headers['content-encoding'], c.encoding || undefined, c.name);
      const file = readFileSync(join(webDir, c.name));
      assert.ok(c.unpack(body).equals(file), c.name);
      if (c.encoding) assert.ok(body.length < file.length, c.name);
    }
    // A browser that takes neither gets the file as it is.
    const plain = await get('index.wasm', 'identity');
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.equal(plain.body.length, readFileSync(join(webDir, 'index.wasm')).length);
  } finally {
    await new Promise((resolve) => server.close(resolve));
  }
});
