// What a hostile or unlucky player can do to the page: a page address the game refuses, saves
// damaged in the browser's storage. The game always starts, says what it left out, and keeps every
// value it can read.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { noticeText, openGame, openPage, readSavedEntries, report, startBrowser, waitForReport, writeSavedEntries } from './support.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

test('a page address option the game refuses is named in a notice, and the game starts with its default', async () => {
  const cases = [
    { query: '?scene=Nowhere', option: 'scene', scene: 'Menu' },
    { query: '?seed=abc', option: 'seed', scene: 'Menu' },
    { query: '?until=bogus', option: 'until', scene: 'Menu' },
    { query: '?seconds=-5', option: 'seconds', scene: 'Menu' },
    { query: '?scene=Level2&scene=Level3', option: 'scene', scene: 'Menu' },
    // The good option of the two is kept.
    { query: '?scene=Level2&seed=1e99', option: 'seed', scene: 'Level2' },
  ];
  const { context, page, problems } = await openGame(session);
  for (const c of cases) {
    await page.goto(session.url + c.query);
    await page.waitForFunction(() => window.tumbleberry, null, { timeout: 30000 });
    await page.evaluate(() => window.tumbleberry.ready);
    const r = await waitForReport(page, (r) => r.frames > 5, 5000, c.query);
    assert.equal(r.scene, c.scene, c.query);
    assert.equal(r.stopped_by, 'running', c.query);
    assert.match(await noticeText(page), new RegExp(`"${c.option}"`), c.query);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

// The saves once the menu's first ones are in the browser's storage.
async function storedSaves(page) {
  const deadline = Date.now() + 10000;
  for (;;) {
    await page.evaluate(() => window.tumbleberry.flush());
    const entries = await readSavedEntries(page);
    if (/<Score>0<\/Score>/.test(entries['/data/score.xml']?.text ?? '') && entries['/data/levels.jv']) return entries;
    assert.ok(Date.now() < deadline, 'the first visit stored no saves: ' + JSON.stringify(entries));
    await page.waitForTimeout(100);
  }
}

// A page of the game's origin with nothing in it (nor a request for an icon): the storage can be
// reached from it with no game running.
async function leaveForBlankPage(page) {
  const blank = session.url + 'blank-for-tests.html';
  await page.route(blank, (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><link rel="icon" href="data:,">' }));
  await page.goto(blank);
}

// The store a first visit leaves (the menu writes score.xml and levels.jv), then the damage, then a
// second visit in the same browser. The damage is written once the first visit's game has gone:
// while it runs, each store of a changed save writes all of its files back, and on a slow machine
// one came after the damage and wrote over it.
async function visitWithDamage(damage) {
  const { context, page, problems } = await openGame(session);
  const first = await storedSaves(page);
  await leaveForBlankPage(page);
  await writeSavedEntries(page, damage(first));
  await page.close();
  const again = await openPage(context, session.url);
  return { context, page: again.page, problems: problems.concat(again.problems) };
}

const withPoints = (entries, points) => entries['/data/score.xml'].text.replace('<Score>0</Score>', `<Score>${points}</Score>`);

test('saves damaged in the browser\'s storage: what can be read is kept, what cannot is set aside, and play and saving go on', async () => {
  const cases = [
    {
      what: 'score.xml holding garbage',
      damage: () => [{ key: '/data/score.xml', text: '<<< not a score at all' }, { key: '/data/levels.jv', text: '3' }],
      points: 0, unlocked: 3, setAside: /score\.xml/, saves: true, kept: { '/data/score.xml.unreadable-1': '<<< not a score at all' },
    },
    {
      what: 'score.xml stored as a folder',
      damage: () => [{ key: '/data/score.xml', folder: true }, { key: '/data/levels.jv', text: '3' }],
      points: 0, unlocked: 3,
    },
    {
      what: 'score.xml with no contents',
      damage: () => [{ key: '/data/score.xml', text: null }, { key: '/data/levels.jv', text: '3' }],
      points: 0, unlocked: 3, setAside: /score\.xml/, saves: true,
    },
    {
      what: 'an entry that is null',
      damage: (first) => [{ key: '/data/junk', value: null }, { key: '/data/score.xml', text: withPoints(first, 412) }],
      points: 412, unlocked: 1, setAside: /junk/,
    },
    {
      what: 'score.xml without its timestamp',
      damage: (first) => [{ key: '/data/score.xml', text: withPoints(first, 777), time: false }],
      points: 777, unlocked: 1, saves: true,
    },
    {
      what: 'a file whose folder is missing',
      damage: (first) => [{ key: '/data/old/notes.txt', text: 'kept' }, { key: '/data/score.xml', text: withPoints(first, 529) }],
      points: 529, unlocked: 1, kept: { '/data/old/notes.txt': 'kept' }, saves: true,
    },
  ];
  for (const c of cases) {
    const { context, page, problems } = await visitWithDamage(c.damage);
    const r = await waitForReport(page, (r) => r.frames > 5 && r.unlocked_level > 0, 5000, c.what);
    assert.equal(r.scene, 'Menu', c.what);
    assert.equal(r.points, c.points, c.what);
    assert.equal(r.unlocked_level, c.unlocked, c.what);
    const notice = await noticeText(page);
    assert.doesNotMatch(notice, /no storage/, c.what);
    if (c.setAside) assert.match(notice, c.setAside, c.what);
    // Saving still reaches the browser's storage: a level's start saves the points.
    if (!c.saves) {
      assert.deepEqual(problems, [], c.what);
      await context.close();
      continue;
    }
    await page.goto(session.url + '?scene=Level1');
    await page.waitForFunction(() => window.tumbleberry, null, { timeout: 30000 });
    await page.evaluate(() => window.tumbleberry.ready);
    await waitForReport(page, (r) => r.real_time > 8.5, 20000, 'the run starting and saving');
    await page.evaluate(() => window.tumbleberry.flush());
    const stored = await readSavedEntries(page);
    assert.match(stored['/data/score.xml']?.text ?? '', new RegExp(`<Score>${c.points}</Score>`), c.what);
    for (const [key, text] of Object.entries(c.kept || {})) assert.equal(stored[key]?.text, text, c.what);
    assert.deepEqual(problems, [], c.what);
    await context.close();
  }
});
