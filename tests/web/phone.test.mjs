// Details a phone or a TV remote finds: the page's full-screen button clear of every control and
// touch zone, the page after EXIT worked with keys alone, and the canvas held to a pixel budget.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { keepScreenshot, openGame, startBrowser, waitForReport, waitReady } from './support.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const phone = { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2.625 };
const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test('the full-screen button covers no control of the menus\' cards and stays out of a level', async () => {
  for (const options of [phone, { viewport: { width: 1280, height: 720 } }]) {
    const { context, page, problems } = await openGame(session, '', options);
    const { width, height } = options.viewport;
    const button = await page.locator('#fullscreen').boundingBox();
    assert.ok(button, 'no full-screen button in the menu');
    // The rules card a new player sees, and its close button, on the 1920 x 1080 layout.
    const close = { x: 1320 / 1920 * width, y: 880 / 1080 * height, width: 550 / 1920 * width, height: 150 / 1080 * height };
    assert.ok(!overlaps(button, close), `the button ${JSON.stringify(button)} covers the card's close button`);
    if (options === phone) {
      // The daily level is a level too, its touch zones as wide.
      await page.goto(session.url + '?scene=Daily');
      await waitReady(page);
      await waitForReport(page, (r) => r.real_time > 3, 30000, 'the daily level shown');
      assert.equal(await page.locator('#fullscreen').isVisible(), false, 'the button is over the daily level');
      await page.goto(session.url + '?scene=Level1');
      await waitReady(page);
      await waitForReport(page, (r) => r.real_time > 9, 30000, 'the run starting');
      assert.equal(await page.locator('#fullscreen').isVisible(), false, 'the button is over a level\'s touch zones');
      await keepScreenshot(page, 'phone-level');
      await page.evaluate(() => window.tumbleberry.back());
      await waitForReport(page, (r) => r.scene === 'Menu', 5000, 'the menu again');
      assert.equal(await page.locator('#fullscreen').isVisible(), true, 'the button stays away from the menu');
    }
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('after EXIT the page\'s Play again has the focus, and Enter starts the game again', async () => {
  const { context, page, problems } = await openGame(session, '?tv=1');
  // The rules card first; then back on the main menu quits, as EXIT does.
  await page.keyboard.press('Enter');
  await page.waitForTimeout(400);
  await page.evaluate(() => window.tumbleberry.back());
  await page.waitForFunction(() => window.tumbleberry.stoppedBy === 'quit', null, { timeout: 10000 });
  await page.locator('#ended').waitFor({ state: 'visible' });
  assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.textContent), 'Play again');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.textContent), 'Play again');
  await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
  await waitReady(page);
  assert.equal(await page.locator('#ended').isVisible(), false);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the canvas is backed by at most 1920 x 1080 pixels\' worth, at the window\'s proportions', async () => {
  const cases = [
    { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 },
    { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 },
    // Never fewer pixels than the page has.
    { viewport: { width: 2000, height: 1200 }, deviceScaleFactor: 1 },
    { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 },
  ];
  for (const c of cases) {
    const { context, page, problems } = await openGame(session, '', c);
    const { width, height } = c.viewport;
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const full = width * height * c.deviceScaleFactor ** 2;
    const budget = Math.max(1920 * 1080, width * height);
    const expected = Math.min(full, budget);
    const area = canvas[0] * canvas[1];
    assert.ok(area <= budget * 1.01 && area >= expected * 0.97, `${JSON.stringify(c)}: ${canvas} for ${expected} pixels`);
    assert.ok(Math.abs(canvas[0] / canvas[1] - width / height) < 0.01, `${JSON.stringify(c)}: ${canvas} is out of proportion`);
    assert.deepEqual(problems, []);
    await context.close();
  }
});
