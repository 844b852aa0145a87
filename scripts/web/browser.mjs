// Debian's Chromium under playwright-core, for the browser build's test and benchmarks: the browser
// found on PATH (or SIEGE_CHROMIUM), the flags this machine's closed network and software GL need,
// a phone-shaped page, and the page's console kept line by line.
import { spawn } from 'node:child_process';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);

export function chromiumPath() {
  if (process.env.SIEGE_CHROMIUM) return process.env.SIEGE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('No Chromium found: install Debian\'s chromium or set SIEGE_CHROMIUM');
}

// playwright-core from the node_modules folder the caller names (a cache outside the clone).
export function loadPlaywright(nodeModules) {
  return require(path.join(nodeModules, 'playwright-core'));
}

// Flags: no network of its own (updates, sync, lookups of its maker's hosts all fail here), WebGL
// drawn by SwiftShader on a machine without a GPU.
const CHROMIUM_ARGS = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
  '--no-first-run', '--disable-default-apps', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
];
// Playwright lets a page's sound start without a gesture; a phone's browser does not.
const SOUND_WITHOUT_GESTURE = '--autoplay-policy=no-user-gesture-required';

// A phone held upright (390 x 844, device scale 3, touch) unless `viewport` says otherwise;
// `soundAfterGesture` keeps the browser's rule that a page's sound starts only after a gesture.
export async function launch(playwright, userDataDir, { viewport, soundAfterGesture } = {}) {
  const args = soundAfterGesture ? CHROMIUM_ARGS : [...CHROMIUM_ARGS, SOUND_WITHOUT_GESTURE];
  const options = { executablePath: chromiumPath(), headless: true, args };
  if (soundAfterGesture) options.ignoreDefaultArgs = [SOUND_WITHOUT_GESTURE];
  // Chromium refuses to start as root inside its sandbox; users are not root, so only then.
  if (process.getuid?.() === 0) options.chromiumSandbox = false;
  const phone = { viewport: viewport ?? { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
    hasTouch: true };
  if (userDataDir) return playwright.chromium.launchPersistentContext(userDataDir, { ...options, ...phone });
  const browser = await playwright.chromium.launch(options);
  const context = await browser.newContext(phone);
  context.once('close', () => browser.close());
  return context;
}

// The page's console, one entry per message, as { type, text }.
export function watchConsole(page) {
  const lines = [];
  page.on('console', (message) => lines.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => lines.push({ type: 'pageerror', text: String(error) }));
  return lines;
}

// Resolves when the page's run has left 'loading' and 'running' (exited or paused), or rejects
// after `seconds`.
export async function waitForRunEnd(page, seconds) {
  await page.waitForFunction(
    () => typeof Module !== 'undefined' && (Module.siegeState === 'exited' || Module.siegeState === 'paused'),
    null, { timeout: seconds * 1000, polling: 100 });
  return page.evaluate(() => ({ state: Module.siegeState, exitCode: Module.siegeExitCode }));
}

// The static server of scripts/web/serve.py on a free loopback port: { url, stop }.
export async function serve(root) {
  const server = spawn('python3', [path.join(path.dirname(new URL(import.meta.url).pathname), 'serve.py'),
    '--root', root, '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`the page server stopped (${code})`)));
    server.stdout.once('data', (data) => resolve(String(data).trim()));
  });
  return { url, stop: () => server.kill() };
}
