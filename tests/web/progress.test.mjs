// A whole level played by the built-in player in Chromium, and the progress it won still there
// after the page is loaded again (the saves live in the browser's storage).

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, report, startBrowser, waitForReport, waitReady } from './support.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

test('level 1 played by the built-in player is finished, and the points and next level survive a reload', async () => {
  const { context, page, problems } = await openGame(session, '?scene=Level1&autoplay=1&until=finish');
  await page.waitForFunction(() => window.tumbleberry.stoppedBy !== '', null, { timeout: 150000, polling: 500 });
  const finished = await report(page);
  assert.equal(finished.stopped_by, 'finish');
  assert.equal(finished.outcome, 'finished');
  assert.ok(finished.points > 0, 'no points won');
  await page.evaluate(() => window.tumbleberry.flush());

  await page.goto(session.url);
  await waitReady(page);
  const menu = await waitForReport(page, (r) => r.unlocked_level > 0, 5000, 'the menu loading the saves');
  assert.equal(menu.scene, 'Menu');
  assert.equal(menu.unlocked_level, 2);
  assert.equal(menu.points, finished.points);
  assert.deepEqual(problems, []);
  await context.close();
});

test('without the browser\'s storage (a private window) the game says so once and plays on', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get: () => undefined });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(session.url + '?scene=Level1');
  await waitReady(page);
  assert.match(await page.locator('#notice').textContent(), /Progress will not be kept/);
  assert.equal(await page.locator('#notice').isVisible(), true);
  await waitForReport(page, (r) => r.real_time > 3, 20000, 'the level going on');
  assert.deepEqual(errors, []);
  await context.close();
});
