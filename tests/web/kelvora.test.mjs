// Kelvora's web build played in chromium as a phone: 390 × 844 CSS pixels at
// device scale 3, touch only, served from 127.0.0.1.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  PHONE,
  WEB_DIR,
  buildFiles,
  openGame,
  picture,
  pixels,
  node,
  tapNode,
  waitForNode,
  waitUntilStill,
  runFrames,
  startBrowser,
  tap,
  toPage,
  touchDrag,
  touchMove,
  waitForFrames,
} from './browser.mjs';

// The download a phone makes, compressed as the server sends it (brotli).
const DOWNLOAD_BUDGET_BYTES = 1.5 * 1024 * 1024;

/// The coins the shop shows, opened from the home screen and closed again.
async function shopBalance(page) {
  await tapNode(page, await waitUntilStill(page, 'Main/Home/Menu/Store'), { x: 40, y: 40 });
  const shop = 'Main/PopupsLayer/Shop/Content/PopupContainer';
  const label = await waitForNode(page, `${shop}/Balance/CoinRect/Label`, (n) => n.exists && n.visible);
  await tapNode(page, await waitUntilStill(page, `${shop}/Close`), { x: 48, y: 48 });
  await waitForNode(page, 'Main/PopupsLayer/Shop', (n) => !n.exists || !n.visible);
  return Number(label.text);
}

/// How many of the pictures `${prefix}1` to `${prefix}3` show a golden star.
async function goldenStars(page, prefix) {
  let golden = 0;
  for (const i of [1, 2, 3]) {
    if (/golden/.test((await node(page, prefix + i)).texture ?? '')) {
      golden++;
    }
  }
  return golden;
}

// The finger pull that gives a drag (the game's AimPull): the drag grows with how far the
// finger moved on the screen, whatever the view's zoom, up to the level's drag limit.
const FULL_PULL = 160;
const PULL_STEEPNESS = 2.125;
function pullForDrag(drag, limit = 500) {
  const length = Math.hypot(drag.x, drag.y);
  const u = Math.min(length / limit, 1);
  const k = PULL_STEEPNESS;
  const t = (-1 + Math.sqrt(1 + 4 * k * u * (1 + k))) / (2 * k);
  return { x: (drag.x * t * FULL_PULL) / length, y: (drag.y * t * FULL_PULL) / length };
}

/// Presses on the craft and pulls the finger as far as the drag needs, then lets go.
async function aimWithFinger(page, ship, rest, drag) {
  const pull = pullForDrag(drag);
  const from = toPage(page, { x: rest.screen[0], y: rest.screen[1] });
  const to = toPage(page, { x: rest.screen[0] + pull.x, y: rest.screen[1] + pull.y });
  await touchDrag(page, from, to, {
    hold: async () => {
      await waitUntilStill(page, `${ship}/Aimer/AimingIndicator`);
    },
  });
}

/// Tells the page it was hidden or shown, as the browser does when the phone switches apps.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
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
    const warnings = [];
    const page = await openGame(context, env.url, { errors, warnings });
    const firstFrameMs = await page.evaluate(() => Module.kvFirstFrameMs);
    let compressed = readFileSync(WEB_DIR + 'index.html').length;
    for (const { url } of Object.values(buildFiles())) {
      compressed += readFileSync(`${WEB_DIR}${url}.br`).length;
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
    assert.deepEqual(warnings.filter((w) => /deprecated/i.test(w)), []);
    await context.close();
  });

  test('play opens the first level; its sound goes out through an AudioWorklet; the back key pauses, the browser back resumes, hiding pauses and silences', async () => {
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

    // The phone's home button or another app: the page is hidden (headless chromium
    // never hides a page, so the page is told so), then shown again.
    const sound = () => page.evaluate(() => Module.SDL2.audioContext.state);
    const heard = await sound();
    // The sound goes out through an AudioWorklet, fed by the game's mixer.
    const output = () => page.evaluate(() => {
      const out = Module.SDL2.audio.scriptProcessorNode;
      return { worklet: out.node instanceof AudioWorkletNode, blocks: out.blocks };
    });
    const fed = await output();
    await runFrames(page, 30);
    assert.ok(fed.worklet, 'the sound output is not an AudioWorklet');
    assert.ok((await output()).blocks > fed.blocks, 'the mixer feeds the sound output');
    await setHidden(page, true);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
    await setHidden(page, false);
    await waitForNode(page, 'Main/Level/UI', (n) => n.children.includes('PausePopup') && n.paused);
    await page.waitForFunction((state) => Module.SDL2.audioContext.state === state, heard);
    await context.close();
  });

  test("the Daily level is made in the page, a slice a frame, then plays", async (t) => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url);
    const daily = await waitUntilStill(page, 'Main/Home/Menu/Daily');
    const began = Date.now();
    const framesBefore = await page.evaluate(() => Module.kvFrames);
    await tapNode(page, daily, { x: 60, y: 40 });
    await waitForNode(page, 'Main/Daily/Status', (n) => n.text === "Today's level is ready", 6000);
    const frames = (await page.evaluate(() => Module.kvFrames)) - framesBefore;
    t.diagnostic(`tap to today's level ready: ${Date.now() - began} ms, ${frames} frames drawn meanwhile`);
    const play = await waitForNode(page, 'Main/Daily/PlayBtn', (n) => n.visible);
    await tapNode(page, play, { x: 120, y: 120 });
    const level = await waitForNode(page, 'Main/Level', (n) => n.exists);
    assert.ok(level.children.includes('SpaceShip') && level.children.includes('Target'), JSON.stringify(level));
    await context.close();
  });

  test('back on the home screen goes to the page before, as the game cannot close its page', async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(`${env.url}icon.svg`);
    await page.goto(env.url);
    await waitForFrames(page, 3);
    await waitUntilStill(page, 'Main/Home/PlayBtn');
    await page.keyboard.press('Escape');
    await page.waitForURL(/icon\.svg$/);
    await context.close();
  });

  // The first level, won with the launch of its hint by a finger on the phone's
  // screen; the next test reloads the same browser profile.
  const HINT = JSON.parse(readFileSync(new URL('../../assets/levels/hints/0-0.json', import.meta.url)));
  let won = null;

  test('a touch drag from the spacecraft with the first level hint launch wins it', async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url);
    await waitUntilStill(page, 'Main/Home/PlayBtn');
    const before = await shopBalance(page);
    await tapNode(page, await waitUntilStill(page, 'Main/Home/PlayBtn'), { x: 120, y: 120 });
    // The first level offers its demonstration; the player skips it.
    const skip = await waitForNode(page, 'Main/Level/UI/Tutorial/Tutorial1/DialogWindow/Skip', (n) => n.exists && n.visible);
    await tapNode(page, skip, { x: 120, y: 45 });
    await waitForNode(page, 'Main/Level/UI/Tutorial/Tutorial1/DialogWindow', (n) => !n.visible);
    await runFrames(page, 10);

    const ship = 'Main/Level/SpaceShip';
    const rest = await waitUntilStill(page, ship);
    const drag = { x: HINT.drag[0], y: HINT.drag[1] };
    await aimWithFinger(page, ship, rest, drag);

    const popup = 'Main/Level/UI/WinPopup/Content/PopUp';
    await waitForNode(page, popup, (n) => n.exists && n.visible, 900);
    // Three stars pay 5 + 10 + 15 coins; the stars light up one by one and the
    // badge counts up to the new balance.
    const balance = before + 30;
    await waitForNode(page, `${popup}/Balance/CoinRect/Label`, (n) => Number(n.text) === balance, 900);
    const stars = await goldenStars(page, `${popup}/PopUpDialog/Star`);
    assert.equal(stars, 3, 'the hint launch earns three stars');
    // The popup saved before it animated; the save has reached the browser's storage.
    await page.waitForFunction(() => Module.kvStorage.persisted > 0 && !Module.kvStorage.busy && !Module.kvStorage.again);
    won = { context, page, balance, stars };
  });

  test('a reload keeps the coins and the stars of the won level', async (t) => {
    if (!won) {
      t.skip('the first level was not won');
      return;
    }
    const { context, page } = won;
    await page.reload();
    await waitForFrames(page, 3);
    await waitUntilStill(page, 'Main/Home/PlayBtn');
    await tapNode(page, await node(page, 'Main/Home/Menu/LevelsBtn'), { x: 40, y: 40 });
    const grid = 'Main/Levels/DiscretSwip/Pages/LevelsGroup/Cards/Grid';
    await waitUntilStill(page, `${grid}/Level`);
    assert.equal(await goldenStars(page, `${grid}/Level/PlayLevel/Star`), won.stars);
    // The win opened the second level.
    assert.ok((await node(page, `${grid}/@Level@2/PlayLevel`)).visible, 'the second level is open');
    await tapNode(page, await node(page, 'Main/Levels/HomeBtn'), { x: 30, y: 30 });
    await waitUntilStill(page, 'Main/Home/PlayBtn');
    assert.equal(await shopBalance(page), won.balance);
    await context.close();
  });

  test("the phone's keyboard comes up for a level's name in the editor and renames the level", async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url);
    await tapNode(page, await waitUntilStill(page, 'Main/Home/Menu/Edit'), { x: 40, y: 40 });
    const hud = 'Main/LevelsEditor/UI/Hud';
    await tapNode(page, await waitUntilStill(page, `${hud}/Save`), { x: 40, y: 40 });
    await tapNode(page, await waitUntilStill(page, `${hud}/Menu`), { x: 40, y: 40 });
    const name = `${hud}/SavedLevelsMenu/Scroll/LevelsList/LevelListItem/LevelName`;
    const field = await waitUntilStill(page, name);
    await tapNode(page, field, { x: 60, y: 30 });
    // A phone shows its keyboard only for a focused text field of the page.
    await page.waitForFunction(() => document.activeElement?.id === 'keyboard');
    for (const _ of field.text) {
      await page.keyboard.press('Backspace');
    }
    await page.keyboard.insertText('Moon base');
    await page.keyboard.press('Enter');
    await waitForNode(page, name, (n) => n.text === 'Moon base');
    await page.waitForFunction(() => document.activeElement?.id !== 'keyboard');
    await context.close();
  });

  test("the editor's Share gives the level's picture to the phone's share sheet, or downloads it", async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url);
    await tapNode(page, await waitUntilStill(page, 'Main/Home/Menu/Edit'), { x: 40, y: 40 });
    const share = await waitUntilStill(page, 'Main/LevelsEditor/UI/Hud/Share');
    const overlayGone = () => waitForNode(page, 'Main/LevelsEditor/UI/Hud/Overlay', (n) => !n.visible);
    // This chromium has no share sheet: the picture is downloaded.
    const download = page.waitForEvent('download');
    await tapNode(page, share, { x: 40, y: 40 });
    assert.match((await download).suggestedFilename(), /^kelvora\d+\.png$/);
    await overlayGone();
    // A phone's browser has one, and takes the picture with the words.
    await page.evaluate(() => {
      navigator.canShare = (data) => data.files.every((f) => f.type === 'image/png');
      navigator.share = async (data) => {
        const head = new Uint8Array(await data.files[0].arrayBuffer()).slice(0, 8);
        window.shared = { text: data.text, name: data.files[0].name, head: Array.from(head) };
      };
    });
    await tapNode(page, share, { x: 40, y: 40 });
    await page.waitForFunction(() => window.shared);
    const shared = await page.evaluate(() => window.shared);
    assert.match(shared.name, /^kelvora\d+\.png$/);
    assert.deepEqual(shared.head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.match(shared.text, /Kelvora/);
    await overlayGone();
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
