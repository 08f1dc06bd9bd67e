// A session in the browser recorded (?record=1) and handed out by the page, then replayed by the
// native game headless to the browser's report of that same moment; and the download a player
// sends with a bug report.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { openGame, startBrowser, waitForReport } from './support.mjs';

// The native game of whichever preset was built (TB_NATIVE_EXE names another): CI builds build-ci/.
const native = [process.env.TB_NATIVE_EXE, ...['build', 'build-ci', 'build-debug'].map((d) => join(process.cwd(), d, 'bin', 'tumbleberry'))]
  .find((path) => path && existsSync(path)) ?? join(process.cwd(), 'build', 'bin', 'tumbleberry');

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

test('a recorded browser session replays natively to the same report', { skip: !existsSync(native) && 'no native build (build/, build-ci/ or TB_NATIVE_EXE)' }, async () => {
  const { context, page, problems } = await openGame(session, '?scene=Level1&record=1', { hasTouch: true, isMobile: true });
  await waitForReport(page, (r) => r.real_time > 9, 30000, 'the run starting');
  await page.touchscreen.tap(1280 * 0.1, 720 * 0.6);
  await page.keyboard.press('ArrowRight');
  await waitForReport(page, (r) => r.real_time > 11, 10000, 'two more seconds');
  // One task of the page, so no frame runs between the two.
  const { record, report } = await page.evaluate(() => ({ record: window.tumbleberry.record(), report: window.tumbleberry.report() }));
  assert.ok(record.startsWith('# Tumbleberry Rush record 3\n'), record.slice(0, 80));
  assert.match(record, / touch began \d+ /);
  assert.match(record, / key down Right\n/);

  const dir = mkdtempSync(join(tmpdir(), 'tb-web-record-'));
  try {
    writeFileSync(join(dir, 'browser.rec'), record);
    const replayed = JSON.parse(execFileSync(native, ['--replay', join(dir, 'browser.rec'), '--data-dir', join(dir, 'data'), '--report', '-']));
    for (const key of ['scene', 'outcome', 'points', 'energy', 'lane', 'real_time', 'game_time', 'frames', 'fixed_steps', 'scenes_loaded', 'deaths', 'shots', 'screen'])
      assert.deepEqual(replayed[key], report[key], key);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }

  const download = page.waitForEvent('download');
  assert.equal(await page.evaluate(() => window.tumbleberry.downloadRecord()), true);
  assert.match((await download).suggestedFilename(), /^tumbleberry-.*\.rec$/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a pause from a hidden page is in the record, and replays', { skip: !existsSync(native) && 'no native build (build/, build-ci/ or TB_NATIVE_EXE)' }, async () => {
  const { context, page, problems } = await openGame(session, '?scene=Level1&record=1');
  await waitForReport(page, (r) => r.real_time > 9, 30000, 'the run starting');
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitForReport(page, (r) => r.time_scale < 0.01 && r.real_time > 10, 10000, 'the pause and a second more');
  const { record, report } = await page.evaluate(() => ({ record: window.tumbleberry.record(), report: window.tumbleberry.report() }));
  assert.match(record, / call pauseWhileAway\n/);

  const dir = mkdtempSync(join(tmpdir(), 'tb-web-record-'));
  try {
    writeFileSync(join(dir, 'away.rec'), record);
    const replayed = JSON.parse(execFileSync(native, ['--replay', join(dir, 'away.rec'), '--data-dir', join(dir, 'data'), '--report', '-']));
    for (const key of ['scene', 'outcome', 'points', 'energy', 'real_time', 'game_time', 'frames', 'fixed_steps', 'time_scale'])
      assert.deepEqual(replayed[key], report[key], key);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('without ?record=1 there is no record to hand out', async () => {
  const { context, page } = await openGame(session);
  assert.equal(await page.evaluate(() => window.tumbleberry.record()), null);
  assert.equal(await page.evaluate(() => window.tumbleberry.downloadRecord()), false);
  await context.close();
});
