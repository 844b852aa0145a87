// The browser build on a phone (390 x 844, device scale 3, touch): played by touch from the start
// view to a running battle, sound from the first touch, the sound switches kept in the browser's
// store, held sideways it asks to be turned back and waits, a hidden page pauses as a lost focus
// does, leaving the page is the app's quit, and after one visit the page plays without a network.
// Run by scripts/web/browser_test.sh beside browser_test.mjs, with the same settings.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, test } from 'node:test';

import { launch, loadPlaywright, serve, watchConsole } from './browser.mjs';

const playwright = loadPlaywright(process.env.SIEGE_NODE_MODULES);
const webRoot = process.env.SIEGE_WEB_ROOT;
// SIEGE_SCREENSHOT_DIR keeps what the page looked like at each step, to look at.
const shots = process.env.SIEGE_SCREENSHOT_DIR;
const shot = (page, name) => (shots ? page.screenshot({ path: path.join(shots, `${name}.png`) }) : undefined);

// A page server of its own for each test: the offline test stops its own.
async function withPage(options, body) {
  const server = await serve(webRoot);
  const context = await launch(playwright, undefined, options);
  try {
    const page = await context.newPage();
    const messages = watchConsole(page);
    await body({ server, context, page, messages });
  } finally {
    await context.close();
    server.stop();
  }
}

async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.siegeFirstFrameMs, null,
    { timeout: 30000 });
}

const objectRect = (page, name) => page.evaluate((n) => Module.siegeObjectRect(n), name);
const waitForObject = (page, name, seconds = 10) => page.waitForFunction((n) => Module.siegeObjectRect(n) !== null,
  name, { timeout: seconds * 1000, polling: 50 });
const waitForGone = (page, name, seconds) => page.waitForFunction((n) => Module.siegeObjectRect(n) === null,
  name, { timeout: seconds * 1000, polling: 50 });
const gameTime = (page) => page.evaluate(() => Module.siegeGameTime());
const analyticsCalls = (messages) => messages.filter((m) => m.text.startsWith('{')).map((m) => JSON.parse(m.text));

// A point of the game's 540 x 960 screen on the page, through where the canvas lies.
async function onPage(page, point) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + point.x * box.width / 540, y: box.y + point.y * box.height / 960 };
}

// A view grows in when it is shown: an object away from its middle moves until the view rests.
async function waitForResting(page, name) {
  let before = await objectRect(page, name);
  for (let tries = 0; tries < 50; ++tries) {
    await page.waitForTimeout(100);
    const now = await objectRect(page, name);
    if (now && before && JSON.stringify(now) === JSON.stringify(before)) return;
    before = now;
  }
  assert.fail(`${name} did not come to rest`);
}

async function tapObject(page, name) {
  const rect = await objectRect(page, name);
  assert.ok(rect, `${name} is not shown`);
  const at = await onPage(page, { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 });
  await page.touchscreen.tap(at.x, at.y);
}

// One finger pressed at the first point, moved through the others a frame or two apart, lifted.
async function strokeByTouch(page, points) {
  const cdp = await page.context().newCDPSession(page);
  const pagePoints = [];
  for (const point of points) pagePoints.push(await onPage(page, point));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [pagePoints[0]] });
  for (const point of pagePoints.slice(1)) {
    await page.waitForTimeout(30);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point] });
  }
  await page.waitForTimeout(30);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

describe('played by touch', () => {
  test('the start view, the opponent search, a formation and a path stroke bring a running battle', async () => {
    await withPage({}, async ({ server, page, messages }) => {
      await openGame(page, server.url);
      await waitForObject(page, 'PlayButton');
      await shot(page, 'start-view');
      await tapObject(page, 'PlayButton');
      await waitForGone(page, 'PlayButton', 3);

      // The search for an opponent, then the formations.
      await waitForObject(page, 'Formation0', 10);
      await tapObject(page, 'Formation0');
      // Tapped, not picked at random when the popup's count runs out, seconds later.
      await waitForGone(page, 'TroopFormationPopup', 3);

      await waitForObject(page, 'DrawPathPopup', 5);
      const stroke = [];
      for (let i = 0; i <= 20; ++i) stroke.push({ x: 270 + 60 * Math.sin(i / 3), y: 700 - i * 22 });
      await strokeByTouch(page, stroke);
      // Drawn, not the straight path the popup's count gives at its end, seconds later.
      await waitForGone(page, 'DrawPathPopup', 3);

      // The count-down ("3", "2", "1", "Go!") a second after the path, then the battle.
      await page.waitForFunction(() => Module.siegeMatchState().includes('status LevelStarted'), null,
        { timeout: 8000, polling: 100 });
      const start = await gameTime(page);
      await page.waitForTimeout(1000);
      assert.ok(await gameTime(page) > start, 'the battle\'s clock runs');
      assert.match(await page.evaluate(() => Module.siegeMatchState()), /alive blue [1-9]/);
      await shot(page, 'battle');
      assert.deepEqual(messages.filter((m) => m.type === 'error' || m.type === 'pageerror').map((m) => m.text), []);
    });
  });

  test('sound starts at the first touch, which a phone\'s browser asks for', async () => {
    await withPage({ soundAfterGesture: true }, async ({ server, page }) => {
      // Read without a gesture of its own (Playwright's evaluations count as one).
      const cdp = await page.context().newCDPSession(page);
      const read = async (expression) => (await cdp.send('Runtime.evaluate',
        { expression, returnByValue: true, userGesture: false })).result.value;
      const until = async (expression, seconds) => {
        for (const end = Date.now() + seconds * 1000; Date.now() < end; await page.waitForTimeout(50)) {
          if (await read(expression)) return;
        }
        assert.fail(`not within ${seconds} s: ${expression}`);
      };
      await page.goto(server.url);
      await until("typeof Module !== 'undefined' && Module.siegeObjectRect !== undefined && " +
        "Module.siegeObjectRect('PlayButton') !== null", 30);
      assert.equal(await read('Module.SDL2.audioContext.state'), 'suspended', 'no sound before a gesture');
      const at = await read(`(() => { const box = document.getElementById('canvas').getBoundingClientRect();
        const play = Module.siegeObjectRect('PlayButton');
        return { x: box.x + (play.x + play.width / 2) * box.width / 540,
                 y: box.y + (play.y + play.height / 2) * box.height / 960 }; })()`);
      await page.touchscreen.tap(at.x, at.y);
      await until("Module.SDL2.audioContext.state === 'running'", 2);
      // The same tap pressed Play.
      await until("Module.siegeObjectRect('PlayButton') === null", 2);
    });
  });
  test('the settings button\'s sound and music switches work by touch and are kept for the next visit', async () => {
    await withPage({}, async ({ server, context, page }) => {
      const text = (p, name) => p.evaluate((n) => Module.siegeObjectText(n), name);
      const untilText = (p, name, wanted) => p.waitForFunction(([n, w]) => Module.siegeObjectText(n) === w,
        [name, wanted], { timeout: 3000, polling: 50 });
      await openGame(page, server.url);
      await waitForObject(page, 'SettingsButton');
      await waitForResting(page, 'SettingsButton');
      await tapObject(page, 'SettingsButton');
      await waitForObject(page, 'SoundSwitch', 3);
      await waitForResting(page, 'SoundSwitch');
      assert.equal(await text(page, 'SoundSwitch'), 'Sound: on');
      assert.equal(await text(page, 'MusicSwitch'), 'Music: on');
      await tapObject(page, 'SoundSwitch');
      await untilText(page, 'SoundSwitch', 'Sound: off');
      await tapObject(page, 'MusicSwitch');
      await untilText(page, 'MusicSwitch', 'Music: off');
      await shot(page, 'settings');
      await tapObject(page, 'SettingsDone');
      await waitForGone(page, 'SoundSwitch', 3);
      await page.evaluate(() => Module.siegeStoreSettled());
      await page.goto('about:blank');

      const next = await context.newPage();
      await openGame(next, server.url);
      await waitForObject(next, 'SettingsButton');
      await waitForResting(next, 'SettingsButton');
      await tapObject(next, 'SettingsButton');
      await waitForObject(next, 'SoundSwitch', 3);
      assert.equal(await text(next, 'SoundSwitch'), 'Sound: off', 'the choice is in the browser\'s store');
      assert.equal(await text(next, 'MusicSwitch'), 'Music: off');
    });
  });
});

describe('the phone and the page', () => {
  test('held sideways it says to turn the phone back and waits; upright it plays', async () => {
    await withPage({ viewport: { width: 844, height: 390 } }, async ({ server, page }) => {
      await openGame(page, server.url);
      const turn = page.locator('#turn');
      assert.ok(await turn.isVisible(), 'the turn-the-phone message is shown');
      assert.equal(await turn.textContent(), 'Turn your phone upright to play');
      await shot(page, 'landscape');
      const held = await gameTime(page);
      await page.waitForTimeout(1000);
      assert.equal(await gameTime(page), held, 'the game waits');

      await page.setViewportSize({ width: 390, height: 844 });
      await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none',
        null, { timeout: 2000 });
      // The start view comes after its start-up wait, on the game's clock.
      await waitForObject(page, 'PlayButton', 5);
      assert.ok(await gameTime(page) > held);
      // Turned, the canvas has the pixels of its new size.
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { pixels: c.width, css: c.getBoundingClientRect().width, ratio: devicePixelRatio };
      });
      assert.ok(Math.abs(canvas.pixels - canvas.css * canvas.ratio) <= 2, JSON.stringify(canvas));
      await shot(page, 'turned-back');
    });
  });

  test('a hidden page pauses the game and the analytics session as a lost focus does', async () => {
    await withPage({}, async ({ server, page, messages }) => {
      await openGame(page, server.url);
      await waitForObject(page, 'PlayButton');
      const uploads = () => analyticsCalls(messages).filter((c) => c.service === 'Amplitude' && c.call === 'UploadEvents').length;
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);

      const before = uploads();
      await setHidden(true);
      await page.waitForTimeout(200);
      const held = await gameTime(page);
      await page.waitForTimeout(800);
      assert.equal(await gameTime(page), held, 'the clock stands still');
      assert.equal(uploads(), before + 1, 'the paused session\'s events are sent, as on a lost focus');

      await setHidden(false);
      await page.waitForTimeout(500);
      assert.ok(await gameTime(page) > held, 'the clock runs again');
    });
  });

  test('leaving the page completes the session, and the next visit finds it completed', async () => {
    await withPage({}, async ({ server, context, page, messages }) => {
      const started = (calls) => calls.some((c) => c.eventName === 'LAUNCH_SESSION_STARTED');
      await openGame(page, server.url);
      for (let waited = 0; !started(analyticsCalls(messages)) && waited < 20000; waited += 100) await page.waitForTimeout(100);
      assert.ok(started(analyticsCalls(messages)), 'the first session began');
      // Its start is in the browser's store.
      await page.waitForTimeout(1000);
      await page.evaluate(() => Module.siegeStoreSettled());
      await page.goto('about:blank');

      const next = await context.newPage();
      const nextMessages = watchConsole(next);
      await openGame(next, server.url);
      for (let waited = 0; !started(analyticsCalls(nextMessages)) && waited < 20000; waited += 100) await next.waitForTimeout(100);
      const events = analyticsCalls(nextMessages).filter((c) => c.eventName);
      const second = events.findIndex((c) => c.eventName === 'LAUNCH_SESSION_STARTED');
      assert.ok(second >= 0, 'the second session began');
      assert.equal(String(events[second].eventData.session_during_day), '2');
      // A session left open is completed when the next one starts, just before it.
      assert.deepEqual(events.slice(0, second).filter((c) => c.eventName === 'LAUNCH_SESSION_COMPLETED'), [],
        'the first session was completed when its page went');
    });
  });

  test('after one visit with a network, the page plays without one', async () => {
    await withPage({}, async ({ server, page, messages }) => {
      await openGame(page, server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      // The worker keeps every file of the build once it is installed.
      await page.waitForFunction(async () => (await (await caches.open('siegepath-build')).keys()).length >= 8,
        null, { timeout: 20000, polling: 200 });
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.orientation, 'portrait');

      server.stop();
      await page.reload();
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.siegeFirstFrameMs, null,
        { timeout: 30000 });
      await waitForObject(page, 'PlayButton');
      assert.equal(await page.evaluate(() => Module.siegeState), 'running');
      assert.deepEqual(messages.filter((m) => m.type === 'pageerror').map((m) => m.text), []);
    });
  });
});
