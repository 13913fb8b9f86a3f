// The web build as a phone app: one tab owns the save, it starts offline, it survives a
// lost GPU context, and it plays (or says why not) without storage or WebGL 2.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { serve } from '../../web/serve.mjs';
import {
  PHONE,
  WEB_DIR,
  buildFiles,
  countGl,
  openGame,
  picture,
  pixels,
  runFrames,
  startBrowser,
  steadyFrame,
  waitForFrames,
} from './browser.mjs';

// Draw calls of one steady frame: a phone's GPU keeps 60 frames a second well below this.
const DRAW_CALL_BUDGET = 120;

/// Share of the screen lit brighter than the darkest backdrop.
const litShare = (img) => picture(img).litShare;

const shown = (page, id) => page.evaluate((i) => !document.getElementById(i).hidden, id);

/// A file of the tab's user-data folder (null when missing), and writing one as the game
/// saves: into the folder, then a copy to the browser's storage.
const readFile = (page, name) =>
  page.evaluate((n) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile('/userdata/' + n));
    } catch {
      return null;
    }
  }, name);
async function save(page, name, text) {
  await page.evaluate(([n, t]) => {
    Module.FS.writeFile('/userdata/' + n, t);
    Module.kvStorage.persist();
  }, [name, text]);
  await page.waitForFunction(() => !Module.kvStorage.busy && !Module.kvStorage.again);
}

describe('Kelvora as a phone app', () => {
  let env;
  before(async () => {
    env = await startBrowser();
  });
  after(async () => {
    await env?.close();
  });

  test('one tab owns the save: a second waits and says so, takes over, and no progress is lost', async () => {
    const context = await env.browser.newContext(PHONE);
    const a = await openGame(context, env.url);
    await save(a, 'progress.txt', 'won in A');
    const b = await context.newPage();
    await b.goto(env.url);
    await b.waitForFunction(() => !document.getElementById('elsewhere').hidden);
    assert.match(await b.textContent('#elsewhere'), /open in another tab/);
    assert.equal(await b.evaluate(() => Module.kvFrames ?? 0), 0, 'the second tab does not start on its own');

    // B takes over: A stores what it has first, then stops and says so.
    await save(a, 'progress.txt', 'won again in A');
    await b.click('#take-over');
    await waitForFrames(b, 3);
    assert.equal(await readFile(b, 'progress.txt'), 'won again in A');
    assert.equal(await readFile(b, 'device-id'), await readFile(a, 'device-id'), 'one device id for both tabs');
    await a.waitForFunction(() => !document.getElementById('elsewhere').hidden);
    await save(a, 'progress.txt', 'stale A');
    await save(b, 'settings.txt', 'sounds off in B');

    // A takes it back: it starts again on what B stored, and B stops.
    await a.click('#take-over');
    await a.waitForLoadState();
    await waitForFrames(a, 3);
    assert.equal(await readFile(a, 'progress.txt'), 'won again in A');
    assert.equal(await readFile(a, 'settings.txt'), 'sounds off in B');
    await b.waitForFunction(() => !document.getElementById('elsewhere').hidden && !Module.kvStorage.owner);
    await context.close();
  });

  test('after a first visit the game starts without a network, from files that belong together', async () => {
    const { server, url } = await serve(WEB_DIR);
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, url);
    const files = Object.values(buildFiles()).map((f) => f.url);
    await page.waitForFunction(async (wanted) => {
      const names = await caches.keys();
      const cache = names.length && (await caches.open(names[0]));
      return cache && (await Promise.all(wanted.map((f) => cache.match(f)))).every(Boolean) && !!navigator.serviceWorker.controller;
    }, files);
    await new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    });
    await page.reload();
    await waitForFrames(page, 3);
    assert.ok(litShare(await pixels(page)) > 0.02, 'the offline start draws the home screen');
    await context.close();
  });

  test('the server sends hashed files as immutable and the page with an ETag, compressed', async () => {
    const { url } = buildFiles()['kelvora.wasm'];
    const hashed = await fetch(env.url + url, { headers: { 'Accept-Encoding': 'br' } });
    assert.match(hashed.headers.get('cache-control'), /immutable/);
    assert.equal(hashed.headers.get('content-encoding'), 'br');
    await hashed.arrayBuffer();
    const page = await fetch(env.url, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(page.headers.get('cache-control'), 'no-cache');
    assert.equal(page.headers.get('content-encoding'), 'gzip');
    await page.text();
    const again = await fetch(env.url, { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': page.headers.get('etag') } });
    assert.equal(again.status, 304);
  });

  test('a lost WebGL context comes back and the game draws again', async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url);
    await runFrames(page, 30);
    const before = litShare(await pixels(page));
    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForFunction(() => document.getElementById('canvas').getContext('webgl2').isContextLost());
    await new Promise((done) => setTimeout(done, 300));
    assert.ok(litShare(await pixels(page)) < 0.01, 'a lost context shows nothing');
    await page.evaluate(() => window.loseContext.restoreContext());
    await page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl2').isContextLost());
    await runFrames(page, 30);
    const after = litShare(await pixels(page));
    assert.ok(after > 0.02 && Math.abs(after - before) < 0.05, `lit ${before} before, ${after} after`);
    await context.close();
  });

  // Storage that is missing, refused or full: the game plays and says once that
  // progress will not be kept.
  const NO_STORAGE = {
    missing: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
    refused: () =>
      Object.defineProperty(window, 'indexedDB', {
        get() {
          throw new DOMException('The operation is insecure.', 'SecurityError');
        },
      }),
    'failing to open': () => {
      IDBFactory.prototype.open = function () {
        throw new DOMException('no database', 'UnknownError');
      };
    },
    full: () => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
  };
  for (const [how, breakStorage] of Object.entries(NO_STORAGE)) {
    test(`storage ${how}: the game still plays and says once that progress is not kept`, async () => {
      const context = await env.browser.newContext(PHONE);
      await context.addInitScript(breakStorage);
      const errors = [];
      const page = await openGame(context, env.url, { errors });
      if (how === 'full') {
        await save(page, 'progress.txt', 'not kept');
        await save(page, 'progress.txt', 'still not kept');
      }
      await page.waitForFunction(() => !document.getElementById('notice').hidden);
      assert.match(await page.textContent('#notice'), /progress will not be kept/);
      await runFrames(page, 30);
      assert.ok(litShare(await pixels(page)) > 0.02, 'the game draws');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('without WebGL 2 the page says plainly that this browser cannot run the game', async () => {
    const context = await env.browser.newContext(PHONE);
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const page = await context.newPage();
    await page.goto(env.url);
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await page.textContent('#message'), /needs WebGL 2/);
    assert.equal(await shown(page, 'loading'), false);
    await context.close();
  });

  test('a phone on its side shows a card to turn it upright; a tablet keeps the game', async () => {
    const context = await env.browser.newContext(PHONE);
    const page = await openGame(context, env.url);
    assert.equal(await shown(page, 'turn'), false);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => !document.getElementById('turn').hidden);
    await page.setViewportSize({ width: 1180, height: 820 });
    await page.waitForFunction(() => document.getElementById('turn').hidden);
    await context.close();
  });

  test('a steady frame takes few draw calls and neither uploads nor reads back; a return visit paints nothing through read-backs', async (t) => {
    const context = await env.browser.newContext(PHONE);
    await context.addInitScript(countGl);
    const page = await openGame(context, env.url);
    const firstVisit = await page.evaluate(() => window.kvGl.readBacks);
    const home = await steadyFrame(page);
    await page.goto(`${env.url}?level=1/0`);
    await waitForFrames(page, 60);
    const level = await steadyFrame(page);
    for (const [where, c] of [['home', home], ['level 1/0', level]]) {
      t.diagnostic(`${where}: ${c.draws.toFixed(1)} draw calls, ${c.uploads.toFixed(2)} texture uploads (${Math.round(c.uploadBytes)} bytes), ${c.readBacks.toFixed(2)} read-backs per frame`);
      assert.ok(c.draws > 0 && c.draws <= DRAW_CALL_BUDGET, `${where}: ${c.draws} draw calls a frame`);
      assert.equal(c.uploads, 0, `${where} uploads a texture every frame`);
      assert.equal(c.readBacks, 0, `${where} reads pixels back from the GPU in a steady frame`);
    }
    // The pictures painted on the first visit were kept in the browser's storage.
    await page.goto(env.url);
    await waitForFrames(page, 10);
    const again = await page.evaluate(() => window.kvGl.readBacks);
    t.diagnostic(`GPU read-backs in the first frames: ${firstVisit} on the first visit, ${again} on the return`);
    assert.ok(firstVisit > 0, 'the first visit paints its pictures');
    assert.equal(again, 0, 'the return visit reads pictures back instead of taking them from storage');
    await context.close();
  });
});
