// The player looks away from the game: the graphics lost and given back, the page hidden, a phone
// held upright. The game holds still, comes back paused where it was, and its sound follows.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { colourCount, differingShare, keepScreenshot, openGame, report, screenshot, startBrowser, waitForReport } from './support.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const runStarted = (r) => r.scene === 'Level1' && r.real_time > 9;
const paused = (r) => r.time_scale < 0.01;
const audioState = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
const waitForAudio = (page, state, what) => page.waitForFunction(
  (state) => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === state, state, { timeout: 10000 })
  .catch(() => { throw new Error(`${what}: the sound is not ${state}`); });

// WebGL's own complaints ("object does not belong to this context") come as warnings.
function watchWebGl(page) {
  const complaints = [];
  page.on('console', (message) => { if (/WebGL|GL_INVALID|does not belong/i.test(message.text())) complaints.push(message.text()); });
  return complaints;
}

const loseGraphics = (page) => page.evaluate(() => {
  const gl = document.getElementById('canvas').getContext('webgl2');
  window.loseContext = gl.getExtension('WEBGL_lose_context');
  window.loseContext.loseContext();
  return window.tumbleberry.report();
});
async function restoreGraphics(page) {
  const before = await report(page);
  await page.evaluate(() => window.loseContext.restoreContext());
  await waitForReport(page, (r) => r.frames > before.frames + 20, 5000, 'frames after the restore');
  return report(page);
}

test('the graphics lost and given back: the game stands still meanwhile and goes on where it was', async () => {
  const { context, page, problems } = await openGame(session, '?scene=Level1');
  const complaints = watchWebGl(page);
  await waitForReport(page, (r) => runStarted(r) && r.real_time > 10, 30000, 'the run starting');
  // Lost while running.
  const atLoss = await loseGraphics(page);
  await page.waitForTimeout(300);
  const lost = await report(page);
  await keepScreenshot(page, 'graphics-lost');
  await page.waitForTimeout(1000);
  const stillLost = await report(page);
  assert.equal(stillLost.game_time, lost.game_time, 'the game went on without its graphics');
  assert.ok(paused(stillLost), 'the run was not paused');
  const back = await restoreGraphics(page);
  assert.ok(paused(back), 'the run went on by itself');
  assert.ok(Math.abs(back.position - atLoss.position) <= 1, `the run moved from ${atLoss.position} to ${back.position}`);
  assert.equal(back.deaths, 0);
  assert.equal(await page.locator('#loading').isVisible(), false);

  // Lost again, paused: the picture given back is the one before, made with new GL objects.
  await page.waitForTimeout(500);
  const shotBefore = await screenshot(page);
  await keepScreenshot(page, 'graphics-before');
  await loseGraphics(page);
  await page.waitForTimeout(300);
  await restoreGraphics(page);
  await page.waitForTimeout(300);
  const shotAfter = await screenshot(page);
  await keepScreenshot(page, 'graphics-restored');
  assert.ok(colourCount(shotAfter) > 50, 'the picture after the restore is flat');
  // The pause's blinking word is all that may differ.
  const share = differingShare(shotBefore, shotAfter);
  assert.ok(share < 0.05, `${(share * 100).toFixed(1)}% of the picture differs from before the loss`);

  // The pause key resumes it, with the countdown, and the run goes on.
  await page.keyboard.press('p');
  await waitForReport(page, (r) => !paused(r) && r.game_time > back.game_time + 5, 15000, 'the run going on');
  assert.deepEqual(complaints, []);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a hidden page pauses the game and its sound; shown again, both wait for the player', async () => {
  const { context, page, problems } = await openGame(session, '?scene=Level1');
  await page.keyboard.press('Shift');  // a press, so the browser lets the sound start
  await waitForAudio(page, 'running', 'after a key');
  await waitForReport(page, runStarted, 30000, 'the run starting');
  const visibility = (state) => page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await visibility('hidden');
  assert.ok(paused(await report(page)), 'the game plays on behind a hidden page');
  await waitForAudio(page, 'suspended', 'a hidden page');
  await visibility('visible');
  await page.waitForTimeout(1000);
  assert.ok(paused(await report(page)), 'the game went on by itself');
  assert.equal(await audioState(page), 'suspended', 'the sound came back by itself');
  // The next press brings the sound back, as often as the page is hidden.
  await page.keyboard.press('Shift');
  await waitForAudio(page, 'running', 'a key after the page came back');
  assert.deepEqual(problems, []);
  await context.close();
});

test('on a phone the turn-your-phone card pauses the run, and each kind of press brings back the sound', async () => {
  const { context, page, problems } = await openGame(session, '?scene=Level1', {
    viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2,
  });
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, null, { timeout: 10000 });
  // touchstart is no user activation in Chrome and SDL cancels the mouse events after a touch, so
  // the releases must wake the sound too. (This browser lets any event resume it; a phone's would
  // take only a real press.)
  for (const type of ['pointerup', 'touchend', 'click', 'keyup']) {
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await waitForAudio(page, 'suspended', type);
    await page.evaluate((type) => {
      const target = document.body;  // (the canvas's own handlers want a real touch's details)
      const event = type.startsWith('key') ? new KeyboardEvent(type, { key: 'Shift', bubbles: true }) : new Event(type, { bubbles: true });
      target.dispatchEvent(event);
    }, type);
    await waitForAudio(page, 'running', type);
  }

  await waitForReport(page, runStarted, 30000, 'the run starting');
  assert.ok(!paused(await report(page)));
  await page.setViewportSize({ width: 412, height: 915 });
  await page.waitForTimeout(300);
  assert.equal(await page.locator('#turn').isVisible(), true);
  assert.ok(paused(await report(page)), 'the run goes on behind the card');
  await page.setViewportSize({ width: 915, height: 412 });
  await page.waitForTimeout(1000);
  assert.ok(paused(await report(page)), 'the run went on by itself when the phone was turned back');
  assert.deepEqual(problems, []);
  await context.close();
});
