// The browser build's figures, each beside a floor measured in the same run:
//   transfer   the page's files gzipped (what a host sends): wasm, js, data, html; aim: 6 MB in all
//   first frame  navigation to the first drawn frame of the game, beside a page that only clears a
//              WebGL canvas (the browser's own start-up); aim: 2 s
//   battle frame  the main-thread time of a battle frame (the 300 frames after 14 s of seed 3's first
//              level, each drawn), beside the desktop build's same frames (bench/frame_step_bench);
//              aim: at most 2x the desktop's
// Then the first frame and the battle frame again with Chromium's CPU slowed 4x (a mid-range phone),
// both pages of the first-frame pair slowed alike; aims: the first frame within 4 s, the battle
// frame's median under 16.7 ms (60 frames a second).
// Run by bench/web.sh, which builds both and names them: SIEGE_NODE_MODULES, SIEGE_WEB_ROOT,
// SIEGE_DESKTOP_FRAME_BENCH.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { launch, loadPlaywright, serve } from '../../scripts/web/browser.mjs';

const playwright = loadPlaywright(process.env.SIEGE_NODE_MODULES);
const webRoot = process.env.SIEGE_WEB_ROOT;
const runs = Number(process.env.SIEGE_BENCH_RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2);

function transfer() {
  const rows = [];
  for (const name of fs.readdirSync(webRoot).sort()) {
    const bytes = fs.readFileSync(path.join(webRoot, name));
    rows.push({ name, bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  const total = rows.reduce((sum, row) => sum + row.gzip, 0);
  console.log('transfer (gzip -9, what a host that compresses sends):');
  for (const row of rows) console.log(`  ${row.name.padEnd(16)} ${mb(row.bytes).padStart(7)} MB -> ${mb(row.gzip).padStart(6)} MB`);
  console.log(`  in all ${mb(total)} MB gzipped; aim 6 MB: ${(total / 6e6).toFixed(2)} of it`);
}

// The floor page: a canvas whose WebGL context clears once, the least a drawn first frame needs.
const FLOOR_PAGE = `<!doctype html><canvas id="c" width="540" height="960"></canvas><script>
requestAnimationFrame(() => { const gl = document.getElementById('c').getContext('webgl');
gl.clearColor(0.1, 0.2, 0.1, 1); gl.clear(gl.COLOR_BUFFER_BIT); window.firstFrameMs = performance.now(); });
</script>`;

// A new page, its CPU slowed `slowdown` times (1: as fast as this machine).
async function newPage(context, slowdown) {
  const page = await context.newPage();
  if (slowdown > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  }
  return page;
}

const slowed = (slowdown) => (slowdown > 1 ? `, CPU slowed ${slowdown}x` : '');

async function firstFrame(context, url, slowdown = 1, aimMs = 2000) {
  const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'siegepath-floor-'));
  fs.writeFileSync(path.join(floorDir, 'index.html'), FLOOR_PAGE);
  const floorServer = await serve(floorDir);
  const game = [];
  const floor = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const page = await newPage(context, slowdown);
      await page.goto(url);
      game.push(await page.waitForFunction(() => typeof Module !== 'undefined' && Module.siegeFirstFrameMs,
        null, { timeout: 60000 }).then((handle) => handle.jsonValue()));
      await page.close();
      const floorPage = await newPage(context, slowdown);
      await floorPage.goto(floorServer.url);
      floor.push(await floorPage.waitForFunction(() => window.firstFrameMs, null, { timeout: 60000 })
        .then((handle) => handle.jsonValue()));
      await floorPage.close();
    }
  } finally {
    floorServer.stop();
    fs.rmSync(floorDir, { recursive: true, force: true });
  }
  console.log(`first drawn frame after navigation (median of ${runs}${slowed(slowdown)}): ${median(game).toFixed(0)} ms; ` +
    `floor (a page clearing a WebGL canvas) ${median(floor).toFixed(0)} ms; ratio ${(median(game) / median(floor)).toFixed(1)}; ` +
    `aim ${aimMs} ms: ${(median(game) / aimMs).toFixed(2)} of it`);
}

let desktopP50;

async function battleFrame(context, url, slowdown = 1) {
  const page = await newPage(context, slowdown);
  await page.addInitScript(() => { window.Module = { siegeTimeFrames: true }; });
  await page.goto(`${url}?autoplay&seed=3&mute`);
  await page.waitForFunction(() => Module.siegeState === 'exited', null, { timeout: 300000, polling: 500 });
  const frames = await page.evaluate(() => Module.siegeFrameTimes.filter((f) => f.gameTime > 14).slice(0, 300));
  await page.close();
  const pageP50 = median(frames.map((f) => f.ms)) * 1000;
  if (desktopP50 === undefined) {
    const report = JSON.parse(execFileSync(process.env.SIEGE_DESKTOP_FRAME_BENCH,
      ['--benchmark_format=json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
    desktopP50 = report.benchmarks[0].p50_us;
  }
  const aim = slowdown > 1 ? `aim under 16.7 ms: ${(pageP50 / 16700).toFixed(2)} of it` : 'aim at most 2';
  console.log(`battle frame, main thread (median of ${frames.length} frames after 14 s of seed 3${slowed(slowdown)}): ` +
    `page ${pageP50.toFixed(0)} us; desktop ${desktopP50.toFixed(0)} us (same frames, same run, not slowed); ` +
    `ratio ${(pageP50 / desktopP50).toFixed(2)}; ${aim}`);
}

transfer();
const server = await serve(webRoot);
const context = await launch(playwright);
try {
  await firstFrame(context, server.url);
  await battleFrame(context, server.url);
  await firstFrame(context, server.url, 4, 4000);
  await battleFrame(context, server.url, 4);
} finally {
  await context.close();
  server.stop();
}
