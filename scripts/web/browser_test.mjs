// The browser build in Debian's Chromium, in a phone's shape (390 x 844, device scale 3, touch):
// the page plays what the desktop plays, keeps its player across launches, falls back to memory
// when the browser's store is refused, shows the game's art, and sends its analytics to a collector
// of another origin.
// Run by scripts/web/browser_test.sh (test.sh), which builds the page and names what is used:
//   SIEGE_NODE_MODULES (playwright-core), SIEGE_WEB_ROOT (build/web), SIEGE_DESKTOP_BUILD (build/test).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launch, loadPlaywright, serve, waitForRunEnd, watchConsole } from './browser.mjs';

const playwright = loadPlaywright(process.env.SIEGE_NODE_MODULES);
const webRoot = process.env.SIEGE_WEB_ROOT;
const desktop = process.env.SIEGE_DESKTOP_BUILD;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'siegepath-browser-'));
let server;

before(async () => { server = await serve(webRoot); });
after(() => {
  server?.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The desktop's own run of the same options, in a data dir of its own: its output lines.
function desktopRun(args) {
  const dataDir = fs.mkdtempSync(path.join(scratch, 'desktop-'));
  const out = execFileSync(path.join(desktop, 'app/siegepath'), [...args, '--data-dir', dataDir],
    { encoding: 'utf8', timeout: 120000 });
  return { lines: out.split('\n').filter(Boolean), dataDir };
}

// One page run to its end: the console's messages and how the run ended.
async function pageRun(context, query, seconds = 90) {
  const page = await context.newPage();
  const messages = watchConsole(page);
  await page.goto(server.url + query);
  const end = await waitForRunEnd(page, seconds);
  return { page, messages, end };
}

const levelLines = (messages) => messages.filter((m) => m.text.startsWith('level ')).map((m) => m.text);
const analyticsLines = (messages) => messages.filter((m) => m.text.startsWith('{')).map((m) => JSON.parse(m.text));
const problems = (messages) => messages.filter((m) => m.type === 'error' || m.type === 'pageerror')
  .map((m) => m.text).filter((text) => !text.includes('favicon') && !text.startsWith('Failed to load resource'));

describe('a seeded autoplay', () => {
  test('plays the desktop\'s two levels, one console message per line', async () => {
    const context = await launch(playwright);
    try {
      const { messages, end } = await pageRun(context, '?autoplay&levels=2&seed=7');
      assert.deepEqual(end, { state: 'exited', exitCode: 0 });
      const expected = desktopRun(['--headless', '--autoplay', '--levels', '2', '--seed', '7']);
      assert.equal(levelLines(messages).length, 2);
      assert.deepEqual(levelLines(messages), expected.lines.filter((l) => l.startsWith('level ')));
      assert.deepEqual(problems(messages), []);

      // Every analytics line the desktop appends to its file is one console message of its own.
      const desktopCalls = fs.readFileSync(path.join(expected.dataDir, 'analytics.jsonl'), 'utf8')
        .split('\n').filter(Boolean).map((line) => JSON.parse(line));
      const calls = (records) => records.map((r) => `${r.service} ${r.call} ${r.eventName ?? ''}`).sort();
      assert.deepEqual(calls(analyticsLines(messages)), calls(desktopCalls));
    } finally {
      await context.close();
    }
  });

  test('takes the army, variant and mute options from the query', async () => {
    const context = await launch(playwright);
    try {
      const { messages, end } = await pageRun(context, '?autoplay&seed=11&army=30&variant=B&mute');
      assert.equal(end.exitCode, 0);
      const expected = desktopRun(['--headless', '--autoplay', '--seed', '11', '--army', '30', '--variant', 'B', '--mute']);
      assert.deepEqual(levelLines(messages), expected.lines.filter((l) => l.startsWith('level ')));
    } finally {
      await context.close();
    }
  });

  test('names a query option the page does not know and refuses a bad value as the command line does', async () => {
    const context = await launch(playwright);
    try {
      const { messages, end } = await pageRun(context, '?autoplay&levels=zero&data-dir=/x');
      assert.equal(end.exitCode, 2);
      assert.ok(messages.some((m) => m.type === 'warning' && m.text.includes('"data-dir" is not one the page knows')));
      assert.ok(messages.some((m) => m.type === 'error' && m.text.includes('--levels')), JSON.stringify(messages));
    } finally {
      await context.close();
    }
  });
});

// mirel-config's local service on a loopback port of its own (another origin than the page's),
// answering from `dir`: { base, stop }.
async function configService(dir) {
  const service = spawn(path.join(desktop, 'tools/mirel-config'), ['serve', '--dir', dir, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve, reject) => {
    service.once('exit', (code) => reject(new Error(`mirel-config serve stopped (${code})`)));
    service.stdout.once('data', (data) => {
      const found = / at (http:\/\/\S+)/.exec(String(data));
      if (found) resolve(found[1]); else reject(new Error(`mirel-config serve said: ${data}`));
    });
  });
  return { base, stop: () => service.kill() };
}

describe('a configuration service on another origin', () => {
  test('serves the page a variant of its own, which it plays as the desktop does', async () => {
    const dir = fs.mkdtempSync(path.join(scratch, 'service-'));
    const served = JSON.parse(fs.readFileSync(new URL('../../resources/Configs/GameConfig_B.json', import.meta.url)));
    served.variant = 'served';
    served.settings[0].levelTime = 33;
    fs.writeFileSync(path.join(dir, 'GameConfig.json'), JSON.stringify(served));
    const service = await configService(dir);
    const context = await launch(playwright);
    try {
      const query = `?autoplay&seed=7&config-server=${encodeURIComponent(service.base)}`;
      const { messages, end } = await pageRun(context, query);
      assert.deepEqual(end, { state: 'exited', exitCode: 0 });
      assert.deepEqual(problems(messages), []);
      // Its events name the served variant, and the match is the desktop's with the same service.
      const configs = new Set(analyticsLines(messages).map((r) => r.properties?.config).filter(Boolean));
      assert.deepEqual([...configs], ['served']);
      const expected = desktopRun(['--headless', '--autoplay', '--seed', '7', '--config-server', service.base]);
      assert.equal(levelLines(messages).length, 1);
      assert.deepEqual(levelLines(messages), expected.lines.filter((l) => l.startsWith('level ')));
    } finally {
      await context.close();
      service.stop();
    }
  });
});

describe('the preferences store', () => {
  test('keeps the player across two launches of one browser profile', async () => {
    const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
    const sessions = [];
    for (let launchNumber = 1; launchNumber <= 2; ++launchNumber) {
      const context = await launch(playwright, profile);
      try {
        const { page, messages, end } = await pageRun(context, `?autoplay&seed=${launchNumber}`);
        assert.equal(end.exitCode, 0);
        await page.evaluate(() => Module.siegeStoreSettled());
        const properties = analyticsLines(messages).filter((r) => r.call === 'SetUserProperties');
        sessions.push(properties.at(-1).properties.session);
        assert.deepEqual(problems(messages), []);
      } finally {
        await context.close();
      }
    }
    assert.deepEqual(sessions.map(String), ['1', '2']);
  });

  test('a browser that refuses its store gives a run in memory, with a warning', async () => {
    const context = await launch(playwright);
    try {
      await context.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new Error('blocked by the test'); } });
      });
      const { messages, end } = await pageRun(context, '?autoplay&seed=5');
      assert.equal(end.exitCode, 0);
      assert.ok(messages.some((m) => m.text.includes(
        'The browser\'s store cannot be opened (blocked by the test); preferences are kept in memory for this run')),
      JSON.stringify(messages.filter((m) => m.type !== 'log')));
      assert.equal(levelLines(messages).length, 1);
    } finally {
      await context.close();
    }
  });
});

// Both pictures drawn at 540 x 960 in a page of the browser: the mean difference of their colour
// channels (0 to 255) and the share of pixels that differ by more than a quarter of the scale.
async function compareImages(page, first, second) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (source) => {
      const image = new Image();
      image.src = source;
      await image.decode();
      const canvas = new OffscreenCanvas(540, 960);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0, 540, 960);
      return context.getImageData(0, 0, 540, 960).data;
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    let sum = 0;
    let far = 0;
    for (let i = 0; i < x.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(x[i + c] - y[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) ++far;
    }
    return { mean: sum / (x.length / 4 * 3), far: far / (x.length / 4) };
  }, [first, second]);
}

const dataUrl = (bytes) => `data:image/png;base64,${Buffer.from(bytes).toString('base64')}`;

describe('the battle on the canvas', () => {
  test('shows the game\'s art as the desktop draws the same moment', async () => {
    const context = await launch(playwright);
    try {
      const { page, end } = await pageRun(context, '?autoplay&seed=7&screenshot&at=20');
      assert.equal(end.state, 'paused');
      const shown = await page.locator('#canvas').screenshot();
      fs.writeFileSync(path.join(scratch, 'browser.png'), shown);
      const desktopShot = path.join(scratch, 'desktop.png');
      desktopRun(['--headless', '--autoplay', '--seed', '7', '--screenshot', desktopShot, '--at', '20']);
      const desktopPicture = dataUrl(fs.readFileSync(desktopShot));
      const same = await compareImages(page, dataUrl(shown), desktopPicture);
      // The art is scaled from a raster twice its size rather than drawn at each size, and the page
      // is scaled to the phone's screen: close, not equal.
      assert.ok(same.mean < 12 && same.far < 0.05, `the canvas differs from the desktop: ${JSON.stringify(same)}`);
      // A blank or unrelated picture is far from it.
      const blank = await compareImages(page, dataUrl(shown), 'data:image/svg+xml,' +
        encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="540" height="960"><rect width="540" height="960" fill="#4a8a3a"/></svg>'));
      assert.ok(blank.mean > 2 * same.mean, `a plain field is as close as the desktop: ${JSON.stringify(blank)}`);
    } finally {
      await context.close();
    }
  });
});

describe('a played page', () => {
  test('draws the start view with sound on, and a click on Play starts the search for an opponent', async () => {
    const context = await launch(playwright);
    try {
      const page = await context.newPage();
      const messages = watchConsole(page);
      await page.goto(server.url);
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.siegeFirstFrameMs, null,
        { timeout: 30000 });
      // The start view comes after the start-up wait (1.5 s).
      await page.waitForTimeout(2500);
      const canvas = page.locator('#canvas');
      const before = await canvas.screenshot();
      const box = await canvas.boundingBox();
      await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * 0.6);
      await page.waitForTimeout(1000);
      const after = await canvas.screenshot();
      const change = await compareImages(page, dataUrl(before), dataUrl(after));
      assert.ok(change.far > 0.01, `the click changed nothing: ${JSON.stringify(change)}`);
      assert.equal(await page.evaluate(() => Module.siegeState), 'running');
      assert.deepEqual(problems(messages), []);
    } finally {
      await context.close();
    }
  });
});

// `mirel-analytics collect` of the desktop build on a free loopback port: its endpoint, the events
// it holds, and its request log (each line with when it came).
async function startCollector() {
  const dir = fs.mkdtempSync(path.join(scratch, 'collected-'));
  const child = spawn(path.join(desktop, 'tools/mirel-analytics'), ['collect', '--dir', dir, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const log = [];
  const url = await new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`the collector stopped (${code})`)));
    let pending = '';
    child.stdout.on('data', (data) => {
      pending += String(data);
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) {
        const start = /^collecting at (\S+)/.exec(line);
        if (start) resolve(start[1]);
        else log.push({ at: Date.now(), line });
      }
    });
  });
  const events = () => {
    const file = path.join(dir, 'events.jsonl');
    if (!fs.existsSync(file)) return [];
    return fs.readFileSync(file, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
  };
  return { url, events, log, stop: () => child.kill() };
}

async function waitFor(condition, seconds, what) {
  const giveUp = Date.now() + seconds * 1000;
  while (!condition()) {
    if (Date.now() > giveUp) throw new Error(`gave up waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The Amplitude events the desktop's own run of these options writes to analytics.jsonl.
function desktopEventNames(args) {
  const { dataDir } = desktopRun(args);
  return fs.readFileSync(path.join(dataDir, 'analytics.jsonl'), 'utf8').split('\n').filter(Boolean)
    .map((line) => JSON.parse(line)).filter((r) => r.service === 'Amplitude' && r.call === 'LogEvent')
    .map((r) => r.eventName);
}

describe('analytics sent to a collector', () => {
  test('a level played in the page reaches a collector of another origin, each event once', async () => {
    const collector = await startCollector();
    const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
    const query = `analytics-server=${encodeURIComponent(collector.url)}`;
    try {
      // The run ends before its batch is due: what it queued waits in the browser's store...
      let context = await launch(playwright, profile);
      try {
        const { page, messages, end } = await pageRun(context, `?autoplay&seed=7&${query}`);
        assert.equal(end.exitCode, 0);
        await page.evaluate(() => Module.siegeStoreSettled());
        assert.deepEqual(problems(messages), []);
        // With a server the events go there, not to the console.
        assert.deepEqual(analyticsLines(messages).filter((r) => r.call === 'LogEvent'), []);
      } finally {
        await context.close();
      }
      // ...and the next visit sends it at once.
      const expected = desktopEventNames(['--headless', '--autoplay', '--seed', '7']).sort();
      assert.ok(expected.length > 0);
      // The first visit's events come first (its session): the next visit sends them before its own.
      const firstSession = () => {
        const events = collector.events();
        return events.filter((e) => e.session_id === events[0].session_id);
      };
      context = await launch(playwright, profile);
      try {
        const page = await context.newPage();
        const messages = watchConsole(page);
        await page.goto(`${server.url}?${query}`);
        await waitFor(() => firstSession().length >= expected.length, 30, 'the first visit\'s events');
        assert.deepEqual(problems(messages), []);
      } finally {
        await context.close();
      }
      assert.deepEqual(firstSession().map((e) => e.event_type).sort(), expected);
      // The first visit's end was kept: the next one has no session of its to end again.
      assert.equal(collector.events().filter((e) => e.event_type === 'LAUNCH_SESSION_COMPLETED').length, 1);
      const ids = collector.events().map((e) => e.insert_id);
      assert.equal(new Set(ids).size, ids.length);
    } finally {
      collector.stop();
    }
  });

  test('a batch the service throttles goes again no sooner than its Retry-After', async () => {
    const context = await launch(playwright);
    // Nothing listens there: every answer is the test's.
    const endpoint = 'http://127.0.0.1:9/2/httpapi';
    const posts = [];
    const contentTypes = new Set();
    await context.route(endpoint, (route) => {
      posts.push(Date.now());
      contentTypes.add(route.request().headers()['content-type']);
      const headers = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Expose-Headers': 'Retry-After' };
      if (posts.length === 1) {
        return route.fulfill({ status: 429, headers: { ...headers, 'Retry-After': '3' }, contentType: 'application/json',
          body: JSON.stringify({ code: 429, error: 'Too many requests for some devices and users' }) });
      }
      return route.fulfill({ status: 200, headers, contentType: 'application/json',
        body: JSON.stringify({ code: 200, events_ingested: 1 }) });
    });
    try {
      const page = await context.newPage();
      const messages = watchConsole(page);
      await page.goto(`${server.url}?analytics-server=${encodeURIComponent(endpoint)}`);
      await waitFor(() => posts.length >= 2, 30, 'the batch sent again');
      // The first retry's own backoff is under a second: only the answer's header makes it 3.
      assert.ok(messages.some((m) => m.text.includes('trying again in 3 s')), JSON.stringify(messages.filter((m) => m.type !== 'log')));
      assert.ok(posts[1] - posts[0] >= 2900, `sent again after ${posts[1] - posts[0]} ms`);
      assert.deepEqual([...contentTypes], ['application/json']);
    } finally {
      await context.close();
    }
  });
});
