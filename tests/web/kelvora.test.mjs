// Kelvora's web build played in chromium as a phone: 390 × 844 CSS pixels at
// device scale 3, touch only, served from 127.0.0.1.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import {
  PHONE,
  WEB_DIR,
  openGame,
  pixels,
  runFrames,
  startBrowser,
  tap,
  toPage,
  touchDrag,
  waitForFrames,
} from './browser.mjs';

// The download a phone makes, compressed as the server sends it.
const DOWNLOAD = ['index.html', 'kelvora-page.js', 'kelvora-data.js', 'kelvora.js', 'kelvora.wasm', 'kelvora.data'];
const DOWNLOAD_BUDGET_BYTES = 8 * 1024 * 1024;

/// What the game shows of one node (see BrowserPage::describe).
async function node(page, path) {
  return JSON.parse(await page.evaluate((p) => Module.ccall('kv_web_node', 'string', ['string'], [p]), path));
}

/// Waits (in frames) until `check(description)` holds for the node at `path`.
async function waitForNode(page, path, check, frames = 600) {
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
async function waitUntilStill(page, path) {
  let last = null;
  return waitForNode(page, path, (n) => {
    const still = n.exists && last && Math.hypot(n.screen[0] - last[0], n.screen[1] - last[1]) < 0.5;
    last = n.exists ? n.screen : null;
    return still;
  });
}

/// Distinct colours and the share of pixels brighter than the darkest backdrop.
function picture(img) {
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

describe('Kelvora in a phone browser', () => {
  let env;
  before(async () => {
    env = await startBrowser();
  });
  after(async () => {
    await env?.close();
  });

  test('the home screen draws at the phone size, within the download and start-up budget', async (t) => {
    const context = await env.browser.newContext(PHONE);
    const errors = [];
    const page = await openGame(context, env.url, { errors });
    const firstFrameMs = await page.evaluate(() => Module.kvFirstFrameMs);
    let compressed = 0;
    for (const file of DOWNLOAD) {
      compressed += gzipSync(readFileSync(WEB_DIR + file), { level: 9 }).length;
    }
    t.diagnostic(`first frame ${Math.round(firstFrameMs)} ms after the page started loading`);
    t.diagnostic(`download ${(compressed / 1048576).toFixed(2)} MiB compressed (wasm, data, scripts, page)`);
    assert.ok(compressed <= DOWNLOAD_BUDGET_BYTES, `download of ${compressed} bytes is over budget`);

    const home = await waitForNode(page, 'Main/Home', (n) => n.exists && n.visible);
    assert.ok(home.children.includes('PlayBtn'));
    // The canvas covers the whole phone screen at full resolution.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: 390 * 3, h: 844 * 3, cssW: 390, cssH: 844 });
    await runFrames(page, 60);
    const look = picture(await pixels(page));
    assert.ok(look.colours > 200, `only ${look.colours} colours: the page is not the game's picture`);
    assert.ok(look.litShare > 0.02, `only ${look.litShare} of the screen is lit`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('play opens the first level; there the back key pauses and the browser back resumes', async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url);
    await waitForNode(page, 'Main/Home', (n) => n.exists && n.visible);
    // The button's node stands at its top left corner; it is 240 units square.
    const play = await waitUntilStill(page, 'Main/Home/PlayBtn');
    await tap(page, toPage(page, { x: play.screen[0] + 120, y: play.screen[1] + 120 }));
    const level = await waitForNode(page, 'Main/Level', (n) => n.exists);
    assert.ok(level.children.includes('SpaceShip') && level.children.includes('Target'), JSON.stringify(level));
    await waitForNode(page, 'Main/Home', (n) => !n.exists);
    await waitForNode(page, 'Main/Level/UI', (n) => n.children.includes('HUD'));
    await page.keyboard.press('Escape');
    await waitForNode(page, 'Main/Level/UI', (n) => n.children.includes('PausePopup') && n.paused);
    // The browser's back button (or the phone's back gesture) is the same back request.
    await page.goBack();
    await waitForNode(page, 'Main/Level/UI', (n) => !n.children.includes('PausePopup') && !n.paused);
    assert.ok((await node(page, 'Main/Level')).exists, 'the page stayed on the game');
    await context.close();
  });

  // In the browser the release is taken as a pull of the right length but the
  // launch speed from the last frame is near zero and the craft stays: see the
  // web issue's note (aimer and level zoom on a 720 x 1558 screen).
  test('a touch drag from the spacecraft launches it', { todo: 'the launch from a browser drag stays put' }, async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url + '?level=sample');
    const ship = 'Level/SpaceShip';
    // The level opens zoomed out and closes in; aim once the camera has settled.
    const resting = await waitUntilStill(page, ship);
    const start = toPage(page, { x: resting.screen[0], y: resting.screen[1] });
    // While aiming the level may zoom out to keep the aim in view: let go once it is still.
    const pull = toPage(page, { x: resting.screen[0] - 40, y: resting.screen[1] + 130 });
    await touchDrag(page, start, pull, { hold: () => waitUntilStill(page, ship) });
    // Launched, the craft has dropped its aimer and leaves its start point.
    await waitForNode(page, ship, (n) => !n.exists || (!n.children.includes('Aimer') &&
      Math.hypot(n.position[0] - resting.position[0], n.position[1] - resting.position[1]) > 60), 180);
    await context.close();
  });

  test('the device id is made once and survives a reload in the browser storage', async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url);
    const readId = () =>
      page.evaluate(() => {
        try {
          return new TextDecoder().decode(Module.FS.readFile('/userdata/device-id'));
        } catch {
          return null;
        }
      });
    await page.waitForFunction(() => Module.kvStorage.persisted > 0 && !Module.kvStorage.busy);
    const id = await readId();
    assert.match(id, /^[0-9a-f]{32}$/);
    await page.reload();
    await waitForFrames(page, 3);
    assert.equal(await readId(), id);
    // A new browser profile is a new device.
    const other = await env.browser.newContext(PHONE);
    const otherPage = await openGame(other, env.url);
    const otherId = await otherPage.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/userdata/device-id')));
    assert.notEqual(otherId, id);
    await other.close();
    await context.close();
  });
});
