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
