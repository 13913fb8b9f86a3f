// Drives the web build in Debian's chromium at a phone's size with real touch
// input: the page is served from 127.0.0.1, touches go through the browser's
// own input pipeline (DevTools touch events), pixels come from screenshots.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { PNG } from 'pngjs';
import { serve } from '../../web/serve.mjs';

// KELVORA_WEB_DIR points at another build's page (for comparing two builds).
export const WEB_DIR = process.env.KELVORA_WEB_DIR
  ? resolve(process.env.KELVORA_WEB_DIR) + sep
  : fileURLToPath(new URL('../../build/web/', import.meta.url));
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  hasTouch: true,
  isMobile: true,
};
// The game's design canvas is 720 units wide; its height follows the screen.
export const DESIGN_WIDTH = 720;
const FIRST_FRAME_TIMEOUT_MS = 60000;

/// The build's files by their plain names: { 'kelvora.wasm': { url, size }, ... } (see web/stamp.mjs).
export function buildFiles() {
  const page = readFileSync(WEB_DIR + 'index.html', 'utf8');
  return JSON.parse(/window\.kvFiles = (\{.*?\});<\/script>/.exec(page)[1]);
}

function findChromium() {
  for (const candidate of [process.env.KELVORA_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && existsSync(candidate)) {
      return candidate;
    }
  }
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {
      encoding: 'utf8',
    }).trim();
  } catch {
    throw new Error('no chromium found (apt-get install chromium, or set KELVORA_CHROMIUM)');
  }
}

/// The server and the browser for one test file.
export async function startBrowser() {
  if (!existsSync(WEB_DIR + 'index.html')) {
    throw new Error(`no web build in ${WEB_DIR}: run make web`);
  }
  const { server, url } = await serve(WEB_DIR);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
      // WebGL without a GPU: chromium's software GL.
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
    ],
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      });
    },
  };
}

/// A phone-sized page on the game that has drawn its first frames.
export async function openGame(context, url, { errors = [], warnings = [] } = {}) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') {
      errors.push(m.text());
    } else if (m.type() === 'warning') {
      warnings.push(m.text());
    }
  });
  await page.goto(url);
  await waitForFrames(page, 3);
  return page;
}

/// Waits until the game has drawn `count` frames since the page loaded.
export async function waitForFrames(page, count) {
  await page.waitForFunction((n) => window.Module && Module.kvFrames >= n, count, {
    timeout: FIRST_FRAME_TIMEOUT_MS,
  });
}

/// Lets the game run for `frames` more frames.
export async function runFrames(page, frames) {
  const now = await page.evaluate(() => Module.kvFrames);
  await waitForFrames(page, now + frames);
}

/// The page as pixels: { width, height, data (RGBA) } at the device's pixel size.
export async function pixels(page) {
  return PNG.sync.read(await page.screenshot());
}

/// Design units → CSS pixels of the page (the design canvas spans the page's width).
export function toPage(page, point) {
  const scale = page.viewportSize().width / DESIGN_WIDTH;
  return { x: point.x * scale, y: point.y * scale };
}

// One DevTools session per page for its touches: closing a session drops the
// touch it dispatched, before the game has seen the finger lift.
const touchSessions = new WeakMap();
async function touchSession(page) {
  if (!touchSessions.has(page)) {
    touchSessions.set(page, await page.context().newCDPSession(page));
  }
  return touchSessions.get(page);
}

const fingerAt = (p) => [{ x: p.x, y: p.y, id: 0, radiusX: 4, radiusY: 4, force: 1 }];

/// Moves the finger that is down to `to` (CSS pixels) and lets a frame pass.
export async function touchMove(page, to) {
  const cdp = await touchSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingerAt(to) });
  await runFrames(page, 1);
}

/// A one-finger drag through the browser's touch pipeline, in CSS pixels. The
/// finger stays down at `to` until `hold()` resolves (by default 4 frames).
export async function touchDrag(page, from, to, { steps = 12, hold = () => runFrames(page, 4) } = {}) {
  const cdp = await touchSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingerAt(from) });
  await runFrames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    await touchMove(page, { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  }
  await hold();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await runFrames(page, 2);
}

/// A tap through the browser's touch pipeline, in CSS pixels.
export async function tap(page, point) {
  await touchDrag(page, point, point, { steps: 1, hold: () => runFrames(page, 1) });
}

/// An init script: counts WebGL draw calls, texture uploads and read-backs in window.kvGl.
export function countGl() {
  const counts = { draws: 0, uploads: 0, uploadBytes: 0, readBacks: 0 };
  window.kvGl = counts;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced', 'drawRangeElements']) {
    const real = proto[name];
    proto[name] = function (...args) {
      counts.draws++;
      return real.apply(this, args);
    };
  }
  for (const name of ['texImage2D', 'texSubImage2D']) {
    const real = proto[name];
    proto[name] = function (...args) {
      counts.uploads++;
      counts.uploadBytes += name === 'texSubImage2D' ? args[4] * args[5] * 4 : args[3] * args[4] * 4;
      return real.apply(this, args);
    };
  }
  const readPixels = proto.readPixels;
  proto.readPixels = function (...args) {
    counts.readBacks++;
    return readPixels.apply(this, args);
  };
}

/// Draw calls and texture uploads per frame over `frames` frames, after 30 to settle
/// (the page counts them with countGl).
export async function steadyFrame(page, frames = 60) {
  // Start-up finishes its last pictures over the first couple of seconds on a busy machine.
  await runFrames(page, 120);
  const before = await page.evaluate(() => ({ ...window.kvGl, frame: Module.kvFrames }));
  await runFrames(page, frames);
  const after = await page.evaluate(() => ({ ...window.kvGl, frame: Module.kvFrames }));
  const n = after.frame - before.frame;
  return {
    draws: (after.draws - before.draws) / n,
    uploads: (after.uploads - before.uploads) / n,
    uploadBytes: (after.uploadBytes - before.uploadBytes) / n,
    readBacks: (after.readBacks - before.readBacks) / n,
  };
}

/// Distinct colours and the share of pixels brighter than the darkest backdrop.
export function picture(img) {
  const colours = new Set();
  let lit = 0;
  for (let i = 0; i < img.data.length; i += 4 * 7) {
    const [r, g, b] = [img.data[i], img.data[i + 1], img.data[i + 2]];
    colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    if (r + g + b > 120) {
      lit++;
    }
  }
  return { colours: colours.size, litShare: lit / (img.data.length / (4 * 7)) };
}

/// What the game shows of one node (see BrowserPage::describe).
export async function node(page, path) {
  return JSON.parse(await page.evaluate((p) => Module.ccall('kv_web_node', 'string', ['string'], [p]), path));
}

/// Waits (in frames) until `check(description)` holds for the node at `path`.
export async function waitForNode(page, path, check, frames = 600) {
  let seen;
  for (let i = 0; i < frames; i += 5) {
    seen = await node(page, path);
    if (check(seen)) {
      return seen;
    }
    await runFrames(page, 5);
  }
  assert.fail(`${path} never became as expected; last seen: ${JSON.stringify(seen)}`);
}

/// Waits until the node at `path` has stood still on the screen for a few frames.
export async function waitUntilStill(page, path) {
  let last = null;
  return waitForNode(page, path, (n) => {
    const still = n.exists && last && Math.hypot(n.screen[0] - last[0], n.screen[1] - last[1]) < 0.5;
    last = n.exists ? n.screen : null;
    return still;
  });
}

/// Taps the node's `offset` from its top left corner (design units).
export async function tapNode(page, n, offset) {
  await tap(page, toPage(page, { x: n.screen[0] + offset.x, y: n.screen[1] + offset.y }));
}
