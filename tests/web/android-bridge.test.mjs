// The page's side of the Android package: the calls the activity makes (pause, resume, back) and
// the ones the page makes of the activity (TumbleberryHost's openUrl, keepScreenOn and quit), with
// a stand-in host put on the page before it runs, as the activity's JavaScript interface is.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { report, startBrowser, waitForReport, waitReady } from './support.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

async function openInApp(query = '') {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(() => {
    window.hostCalls = [];
    window.TumbleberryHost = {
      openUrl: (url) => { window.hostCalls.push(['openUrl', url]); },
      keepScreenOn: (on) => { window.hostCalls.push(['keepScreenOn', on]); },
      quit: () => { window.hostCalls.push(['quit']); },
    };
  });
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
