// Two tabs of the game in one browser: the first keeps the saves, the second plays without saving
// and says so, and once the first is closed the next tab to start keeps them again.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { keepScreenshot, noticeText, openGame, openPage, readSavedEntries, startBrowser, waitForReport } from './support.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

test('a second tab plays without saving and says so; the first tab\'s saves stay', async () => {
  const { context, page: first, problems } = await openGame(session);
  await waitForReport(first, (r) => r.unlocked_level > 0, 5000, 'the first tab\'s saves');
  let before = {};
  for (let i = 0; i < 100 && !before['/data/score.xml']; ++i) {
    await first.waitForTimeout(100);
    await first.evaluate(() => window.tumbleberry.flush());
    before = await readSavedEntries(first);
  }
  assert.ok(before['/data/score.xml'], 'the first tab saved nothing');
  assert.equal(await noticeText(first), '');

  const second = await openPage(context, session.url + '?scene=Level1');
  assert.match(await noticeText(second.page), /another tab.*without saving/);
  await keepScreenshot(second.page, 'second-tab-notice');
  // The run's start saves the points: in this tab they stay in the page.
  await waitForReport(second.page, (r) => r.real_time > 8.5, 20000, 'the second tab\'s run starting');
  await second.page.evaluate(() => window.tumbleberry.flush());
  assert.deepEqual(await readSavedEntries(first), before, 'the second tab wrote the saves');

  await first.close();
  // The browser lets go of a closed tab's lock a moment after the tab has gone.
  const lockHeld = () => second.page.evaluate(async () => (await navigator.locks.query()).held.some((l) => l.name === 'tumbleberry-saves'));
  for (let i = 0; i < 100 && (await lockHeld()); ++i) await second.page.waitForTimeout(100);
  const third = await openPage(context, session.url);
  assert.equal(await noticeText(third.page), '');
  assert.equal(await third.page.evaluate(() => window.Module.tumbleberryPage.savesShared), false);
  assert.deepEqual(problems.concat(second.problems, third.problems), []);
  await context.close();
});
