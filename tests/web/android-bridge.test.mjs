// The page's side of the Android package: the calls the activity makes (pause, resume, back,
// setInsets) and the ones the page makes of the activity (TumbleberryHost's openUrl, keepScreenOn,
// quit and insets), with a stand-in host put on the page before it runs, as the activity's
// JavaScript interface is.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { decodePng, openGame, report, startBrowser, waitForReport, waitReady } from './support.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

async function openInApp(query = '', { insets = '0,0,0,0', deviceScaleFactor = 1 } = {}) {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor });
  await context.addInitScript((hostInsets) => {
    window.hostCalls = [];
    window.TumbleberryHost = {
      openUrl: (url) => { window.hostCalls.push(['openUrl', url]); },
      keepScreenOn: (on) => { window.hostCalls.push(['keepScreenOn', on]); },
      quit: () => { window.hostCalls.push(['quit']); },
      insets: () => hostInsets,
    };
  }, insets);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push('exception: ' + error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push('console: ' + message.text()); });
  await page.goto(session.url + query);
  await waitReady(page);
  const hostCalls = () => page.evaluate(() => window.hostCalls);
  const call = (name) => page.evaluate((n) => window.tumbleberry[n](), name);
  return { context, page, problems, hostCalls, call };
}

const audioState = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);

test('pause and resume hold and restart the sound with the game, and a level keeps the screen on through the host', async () => {
  const { context, page, problems, hostCalls, call } = await openInApp('?scene=Level1');
  // The app's WebView lets sound start without a gesture; a browser wants one (a key the game ignores).
  await page.keyboard.press('Shift');
  await waitForReport(page, (r) => r.frames > 30, 10000, 'frames');
  assert.equal(await audioState(page), 'running');
  await call('pause');
  const held = await report(page);
  await page.waitForTimeout(500);
  assert.equal((await report(page)).game_time, held.game_time, 'game time went on while paused');
  assert.equal(await audioState(page), 'suspended', 'the sound plays on while paused');
  await call('resume');
  await waitForReport(page, (r) => r.frames > held.frames + 5, 5000, 'frames after resume');
  assert.equal(await audioState(page), 'running');
  assert.deepEqual((await hostCalls()).filter((c) => c[0] === 'keepScreenOn').at(-1), ['keepScreenOn', true]);
  assert.deepEqual(problems, []);
  await context.close();
});

test('back leaves a level for the menu, and on the main menu quits through the host', async () => {
  const { context, page, problems, hostCalls, call } = await openInApp('?scene=Level1');
  // The keys count from the end of the loading banner and the countdown on.
  await waitForReport(page, (r) => r.real_time > 9, 30000, 'the run starting');
  await call('back');
  await waitForReport(page, (r) => r.scene === 'Menu', 5000, 'the menu after back');
  assert.deepEqual((await hostCalls()).filter((c) => c[0] === 'quit'), [], 'back in a level quit the app');
  // A new player's menu opens on the rules screen, which one back closes; the next one quits.
  let quits = [];
  for (let i = 0; i < 4 && quits.length === 0; ++i) {
    await page.waitForTimeout(600);
    await call('back');
    await page.waitForTimeout(1500);
    quits = (await hostCalls()).filter((c) => c[0] === 'quit');
  }
  assert.deepEqual(quits, [['quit']]);
  assert.equal(await page.evaluate(() => window.tumbleberry.stoppedBy), 'quit');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the TV profile comes from the page address, with the host present', async () => {
  for (const [query, device] of [['?tv=1', 'television'], ['', 'phone'], ['?tv=0', 'phone']]) {
    const { context, page, problems } = await openInApp(query);
    assert.equal((await report(page)).device, device, `device of '${query}'`);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('only web links reach the host to be opened', async () => {
  const { context, page, hostCalls } = await openInApp();
  await page.evaluate(() => {
    for (const url of ['https://example.com/share?points=3', 'intent://x#Intent;end', 'javascript:alert(1)', 'HTTP://EXAMPLE.COM/'])
      Module.tumbleberryPage.openUrl(url);
  });
  assert.deepEqual((await hostCalls()).filter((c) => c[0] === 'openUrl'),
    [['openUrl', 'https://example.com/share?points=3'], ['openUrl', 'http://EXAMPLE.COM/']]);
  await context.close();
});

// The share of a box's pixels (every other one) that differ from the sky at the screen's right edge on
// the same row: the sky is level across, so what differs is drawn over it.
function drawnShare(image, x0, x1, y0, y1) {
  let drawn = 0, all = 0;
  for (let y = y0; y < y1; y += 2) {
    const sky = image.at(image.width - 1, y);
    for (let x = x0; x < x1; x += 2) {
      const p = image.at(x, y);
      if (Math.abs(p[0] - sky[0]) + Math.abs(p[1] - sky[1]) + Math.abs(p[2] - sky[2]) > 60) ++drawn;
      ++all;
    }
  }
  return drawn / all;
}

const gameScale = (page) => page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
const inGamePixels = (css, scale) => css.map((v) => Math.round(v * scale)).join(',');

const cssInsets = (page) => page.evaluate(() =>
  ['left', 'top', 'right', 'bottom'].map((side) => getComputedStyle(document.documentElement).getPropertyValue('--inset-' + side).trim()));

test('the system\'s insets reach the page as CSS variables and the game in its own pixels', async () => {
  // A phone at twice the density, its bars shown (split screen) and a camera on each short side.
  const { context, page, problems } = await openInApp('?scene=Level1', { insets: '160,24,160,48', deviceScaleFactor: 2 });
  assert.deepEqual(await cssInsets(page), ['160px', '24px', '160px', '48px']);
  // The canvas is held to a pixel budget, so the game's pixels a CSS pixel are fewer than the
  // screen's 2 here (1.5: 1920 x 1080 for a 1280 x 720 page).
  const scale = await gameScale(page);
  assert.ok(scale > 1 && scale <= 2, `${scale} game pixels a CSS pixel`);
  assert.equal((await report(page)).safe_insets, inGamePixels([160, 24, 160, 48], scale), 'the game counts its own pixels');

  // The activity passes every change (the bars shown or hidden, the phone turned round).
  await page.evaluate(() => window.tumbleberry.setInsets(40, 0, 88, 0));
  assert.deepEqual(await cssInsets(page), ['40px', '0px', '88px', '0px']);
  assert.equal((await report(page)).safe_insets, inGamePixels([40, 0, 88, 0], scale));
  // Large insets, for a look at what keeps inside them (build-web/shots/insets-level1.png).
  await page.evaluate(() => window.tumbleberry.setInsets(240, 90, 240, 90));
  await waitForReport(page, (r) => r.real_time > 9, 30000, 'the run under way');
  await page.waitForTimeout(500);
  const png = await page.screenshot({ type: 'png' });
  mkdirSync('build-web/shots', { recursive: true });
  writeFileSync('build-web/shots/insets-level1.png', png);
  // 2560 x 1440 (the screenshot's pixels) with 480 covered at each side and 180 at the top: the HUD's top row (the
  // points, the progress bar, the sound, home and pause buttons) keeps below and between them.
  const shot = decodePng(png);
  assert.ok(drawnShare(shot, 0, shot.width - 2, 0, 176) < 0.02, 'the HUD draws under the top inset');
  assert.ok(drawnShare(shot, shot.width - 476, shot.width - 2, 0, 330) < 0.02, 'the HUD draws under the right inset');
  assert.ok(drawnShare(shot, 1820, 2076, 184, 330) > 0.2, 'the buttons are inside the insets');

  // What is not four numbers of pixels changes nothing.
  const warnings = [];
  page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
  await page.evaluate(() => {
    window.tumbleberry.setInsets('a', 0, 0, 0);
    window.tumbleberry.setInsets(-5, 0, 0, 0);
    window.tumbleberry.setInsets(0, Infinity, 0, 0);
  });
  assert.deepEqual(await page.evaluate(() => window.tumbleberry.insets), [240, 90, 240, 90]);
  assert.equal((await report(page)).safe_insets, inGamePixels([240, 90, 240, 90], scale));
  assert.equal(warnings.filter((w) => w.includes('insets')).length, 3);
  await page.evaluate(() => window.tumbleberry.setInsets(0, 0, 0, 0));
  assert.equal((await report(page)).safe_insets, undefined, 'nothing covered, nothing reported');
  assert.deepEqual(problems, []);
  await context.close();
});

test('outside the app the page address gives the game its insets, and the page\'s variables follow', async () => {
  for (const [query, css, game] of [
    ['?insets=200,30,200,30', [200, 30, 200, 30], '200,30,200,30'],
    ['', [0, 0, 0, 0], undefined],
  ]) {
    const { context, page, problems } = await openGame(session, query, { deviceScaleFactor: 2 });
    const scale = await gameScale(page);
    assert.deepEqual((await cssInsets(page)).map((v) => Math.round(parseFloat(v) * scale)), css, `CSS insets of '${query}'`);
    assert.equal((await report(page)).safe_insets, game, `game insets of '${query}'`);
    assert.deepEqual(problems, []);
    await context.close();
  }
});
