// Browser benchmark, side by side with the native window in one run: the page's download size
// (as served and compressed), the time to the first drawn frame, and the frames per second of Level1
// played by the built-in player at 1280x720, in headless Chromium (WebGL 2 on SwiftShader) and in the
// native window on Mesa's llvmpipe (Xvfb).
//
//   node bench/web_bench.mjs [build-web] [build/bin/tumbleberry] [seconds]
// (make bench-web). Needs playwright-core where scripts/web-test.sh installs it (build-web/npm).

import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const webDir = resolve(process.argv[2] || 'build-web');
const native = resolve(process.argv[3] || 'build/bin/tumbleberry');
const seconds = Number(process.argv[4] || 15);
process.env.TB_WEB_DIR = webDir;
process.env.TB_PLAYWRIGHT ||= join(webDir, 'npm/node_modules/playwright-core/index.mjs');
const { startBrowser, openGame, report } = await import('../tests/web/support.mjs');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(0).padStart(6) + ' KiB';

// --- download size ------------------------------------------------------------------------------
console.log('download      as served     gzip -9   brotli 11');
const total = { raw: 0, gzip: 0, brotli: 0 };
for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
  const body = readFileSync(join(webDir, name));
  const gzip = gzipSync(body, { level: 9 }).length;
  const brotli = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  total.raw += body.length;
  total.gzip += gzip;
  total.brotli += brotli;
  console.log(`${name.padEnd(12)} ${kib(body.length)}  ${kib(gzip)}  ${kib(brotli)}`);
}
console.log(`${'all'.padEnd(12)} ${kib(total.raw)}  ${kib(total.gzip)}  ${kib(total.brotli)}\n`);

// --- the native window ------------------------------------------------------------------------------
function runNative(extra) {
  const work = mkdtempSync(join(tmpdir(), 'tb-web-bench-'));
  try {
    const started = performance.now();
    const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1400x900x24', native, '--scene', 'Level1', '--autoplay',
      '--seconds', String(seconds), '--screen', '1280x720', '--data-dir', join(work, 'data'),
      '--log', join(work, 'log.txt'), '--report', join(work, 'report.json'), ...extra],
      { env: { ...process.env, LIBGL_ALWAYS_SOFTWARE: '1', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
    if (run.status !== 0) throw new Error('the native window did not run: ' + run.stderr + run.stdout);
    const r = JSON.parse(readFileSync(join(work, 'report.json'), 'utf8'));
    const first = /first frame drawn ([0-9.]+) s after/.exec(readFileSync(join(work, 'log.txt'), 'utf8'));
    return { fps: r.frames / r.real_time, first: first ? Number(first[1]) * 1000 : NaN, wall: performance.now() - started };
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// --- the browser ---------------------------------------------------------------------------------
const session = await startBrowser();
const loads = [];
for (let i = 0; i < 3; ++i) {
  const { context, page } = await openGame(session, '?scene=Level1');
  const timing = await page.evaluate(() => window.tumbleberry.timing);
  loads.push(timing);
  await context.close();
}
const { context, page } = await openGame(session, `?scene=Level1&autoplay=1&seconds=${seconds}`);
await page.waitForFunction(() => window.tumbleberry.stoppedBy !== '', null, { timeout: (seconds + 60) * 1000, polling: 500 });
const browserRun = await report(page);
await context.close();
await session.close();

const paced = runNative([]);
const unpaced = runNative(['--fps', '1000']);
const browserFps = browserRun.frames / browserRun.real_time;

console.log('first frame (median of 3)               ms');
console.log(`browser: page opened -> files loaded    ${median(loads.map((t) => t.filesLoaded)).toFixed(0).padStart(5)}`);
console.log(`browser: files loaded -> first frame    ${median(loads.map((t) => t.firstFrame - t.filesLoaded)).toFixed(0).padStart(5)}`);
console.log(`browser: page opened -> first frame     ${median(loads.map((t) => t.firstFrame)).toFixed(0).padStart(5)}`);
console.log(`native:  process start -> first frame   ${paced.first.toFixed(0).padStart(5)}\n`);
console.log(`Level1, built-in player, 1280x720, ${seconds} s      frames per second`);
console.log(`browser (animation frames, SwiftShader WebGL 2)   ${browserFps.toFixed(1).padStart(6)}`);
console.log(`native window, paced to 60 (llvmpipe)             ${paced.fps.toFixed(1).padStart(6)}`);
console.log(`native window, unpaced (--fps 1000)               ${unpaced.fps.toFixed(1).padStart(6)}`);
console.log(`browser / native paced                            ${(browserFps / paced.fps).toFixed(2).padStart(6)}`);
