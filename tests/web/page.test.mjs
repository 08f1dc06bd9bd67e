// The browser game in Chromium: the page and its menu, touch in a level, the television profile
// worked with keys alone, and the canvas following the window.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { colourCount, openGame, report, screenshot, startBrowser, waitForReport } from './support.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// How much is drawn at the pause button's place on the 1920 x 1080 reference layout, scaled to the
// picture. The sky behind it changes from row to row only, so each row is measured against the
// sky between the progress bar and the buttons.
function pauseButtonShare(image) {
  const sx = image.width / 1920, sy = image.height / 1080;
  const skyX = Math.round(1450 * sx);
  let drawn = 0, all = 0;
  for (let y = Math.round(20 * sy); y < Math.round(148 * sy); y += 2) {
    const sky = image.at(skyX, y);
    for (let x = Math.round(1790 * sx); x < Math.min(image.width, Math.round(1918 * sx)); x += 2) {
      const p = image.at(x, y);
      if (Math.abs(p[0] - sky[0]) + Math.abs(p[1] - sky[1]) + Math.abs(p[2] - sky[2]) > 60) ++drawn;
      ++all;
    }
  }
  return drawn / all;
}

// Two seconds of loading and the 6 s countdown, then the HUD is up and the berry runs.
const runStarted = (r) => r.scene.startsWith('Level') && r.real_time > 9;

test('the page loads without console errors and draws the menu', async () => {
  const { context, page, problems } = await openGame(session);
  await page.waitForTimeout(1000);
  const shot = await screenshot(page);
  assert.ok(colourCount(shot) > 50, 'the menu looks blank');
  const r = await report(page);
  assert.equal(r.scene, 'Menu');
  assert.equal(r.headless, false);
  assert.equal(r.device, 'phone');
  assert.equal(r.data_dir, '/data');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a touch in the left fifth moves the berry one lane left, one in the middle moves it back', async () => {
  const { context, page, problems } = await openGame(session, '?scene=Level1', { hasTouch: true, isMobile: true });
  const running = await waitForReport(page, runStarted, 30000, 'the run starting');
  const lane = running.lane;
  assert.ok(lane >= 1, `the berry starts in lane ${lane}, with no lane on its left`);
  await page.touchscreen.tap(1280 * 0.1, 720 * 0.6);
  const left = await waitForReport(page, (r) => r.lane !== lane, 3000, 'the lane change');
  assert.equal(left.lane, lane - 1);
  await page.touchscreen.tap(1280 * 0.35, 720 * 0.6);
  await waitForReport(page, (r) => r.lane === lane, 3000, 'the lane change back');
  assert.equal((await report(page)).shots, 0, 'the taps were taken for shots');
  assert.ok(pauseButtonShare(await screenshot(page)) > 0.3, 'a phone shows the pause button');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a television hides the touch controls, and the arrows and Enter alone work its menus and pause', async () => {
  const { context, page, problems } = await openGame(session, '?tv=1');
  assert.equal((await report(page)).device, 'television');
  const press = async (key) => {
    await page.keyboard.press(key);
    await page.waitForTimeout(400);
  };
  // A new player's rules screen closes; then down to the level select, open it, start level 1.
  await page.waitForTimeout(500);
  await press('Enter');
  await press('ArrowDown');
  await press('Enter');
  await press('Enter');
  await waitForReport(page, (r) => r.scene === 'Level1', 5000, 'level 1 from the remote');
  await waitForReport(page, runStarted, 30000, 'the run starting');
  assert.ok(pauseButtonShare(await screenshot(page)) < 0.1, 'a television shows no pause button');
  // A remote with no play-pause key: Up pauses the run, once it is under way.
  await waitForReport(page, (r) => r.position >= 1, 10000, 'the berry on its way');
  await page.keyboard.press('ArrowUp');
  await waitForReport(page, (r) => r.time_scale < 0.01, 3000, 'the pause by Up');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the canvas follows the window and its pixel ratio', async () => {
  const { context, page, problems } = await openGame(session, '', { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 });
  await waitForReport(page, (r) => r.screen === '1280x720', 3000, 'the screen at twice the page size');
  await page.setViewportSize({ width: 500, height: 400 });
  await waitForReport(page, (r) => r.screen === '1000x800', 3000, 'the screen after the resize');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: c.getBoundingClientRect().width };
  });
  assert.deepEqual(canvas, { width: 1000, height: 800, css: 500 });
  assert.deepEqual(problems, []);
  await context.close();
});

test('the bridge pauses, resumes and goes back as the game\'s back key', async () => {
  const { context, page, problems } = await openGame(session, '?scene=Level1');
  await waitForReport(page, runStarted, 30000, 'the run starting');
  await page.evaluate(() => window.tumbleberry.pause());
  const paused = (await report(page)).frames;
  await page.waitForTimeout(500);
  assert.equal((await report(page)).frames, paused, 'frames went on while paused');
  await page.evaluate(() => window.tumbleberry.resume());
  await waitForReport(page, (r) => r.frames > paused + 5, 3000, 'frames after the resume');
  await page.evaluate(() => window.tumbleberry.back());
  await waitForReport(page, (r) => r.scene === 'Menu', 5000, 'the menu after back');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the share link opens a web address in a new tab with no way back to the game, and nothing else', async () => {
  const { context, page, problems } = await openGame(session);
  // The address is answered here; nothing leaves the machine.
  await context.route('https://share.invalid/**', (route) => route.fulfill({ contentType: 'text/html', body: '<p>shared</p>' }));
  const popups = [];
  context.on('page', (p) => popups.push(p));
  await page.evaluate(() => window.Module.tumbleberryPage.openUrl('javascript:document.title="run"'));
  await page.evaluate(() => window.Module.tumbleberryPage.openUrl('https://share.invalid/feed?points=90'));
  await page.waitForTimeout(1000);
  assert.equal(popups.length, 1);
  await popups[0].waitForLoadState();
  assert.equal(popups[0].url(), 'https://share.invalid/feed?points=90');
  assert.equal(await popups[0].evaluate(() => window.opener), null);
  assert.notEqual(await page.title(), 'run');
  assert.deepEqual(problems.filter((p) => !p.includes('not opening')), []);
  await context.close();
});
