// Measures the web build as a phone on a slow link: the first frame on a 9 Mbit/s,
// 40 ms link with the processor slowed 4× (a first visit, and a return visit whose
// files come from the browser's caches), and the draw calls and texture uploads of a
// steady frame on the home screen and in the first level, and how long the day's
// level takes to make (no throttling: a fresh profile, from the tap on Daily).
//   node tests/web/bench-web.mjs [RUNS=3]      (make web-bench; needs make web first)
import {
  PHONE,
  buildFiles,
  countGl,
  runFrames,
  startBrowser,
  steadyFrame,
  tapNode,
  waitForFrames,
  waitUntilStill,
} from './browser.mjs';

const runs = Number(process.argv[2] || 3);
const SLOW = {
  offline: false,
  latency: 40,
  downloadThroughput: (9 * 1000 * 1000) / 8,
  uploadThroughput: (9 * 1000 * 1000) / 8,
};
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Notes the read-backs made before the first frame (the page's Module is wrapped as it is set).
function noteFirstFrame() {
  Object.defineProperty(window, 'Module', {
    configurable: true,
    set(module) {
      Object.defineProperty(window, 'Module', { value: module, writable: true, configurable: true });
      const first = module.onFirstFrame;
      module.onFirstFrame = () => {
        window.kvReadBacksAtFirstFrame = window.kvGl.readBacks;
        first();
      };
    },
  });
}

async function slowPage(context) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return page;
}

const env = await startBrowser();
try {
  const first = [];
  const again = [];
  const readBacks = [];
  for (let i = 0; i < runs; ++i) {
    const context = await env.browser.newContext(PHONE);
    await context.addInitScript(countGl);
    await context.addInitScript(noteFirstFrame);
    let page = await slowPage(context);
    await page.goto(env.url);
    await waitForFrames(page, 1);
    first.push(await page.evaluate(() => Module.kvFirstFrameMs));
    readBacks.push(await page.evaluate(() => window.kvReadBacksAtFirstFrame));
    await runFrames(page, 30);
    await page.close();
    page = await slowPage(context);
    await page.goto(env.url);
    await waitForFrames(page, 1);
    again.push(await page.evaluate(() => Module.kvFirstFrameMs));
    readBacks.push(await page.evaluate(() => window.kvReadBacksAtFirstFrame));
    await context.close();
  }
  const files = buildFiles();
  console.log(`first frame, 9 Mbit/s 40 ms, CPU x4, first visit: median ${Math.round(median(first))} ms (${first.map(Math.round).join(', ')})`);
  console.log(`first frame, same profile, return visit: median ${Math.round(median(again))} ms (${again.map(Math.round).join(', ')})`);
  console.log(`GPU read-backs before the first frame (first, return visit): ${readBacks.join(', ')}`);
  console.log(`files: ${Object.entries(files).map(([n, f]) => `${n} ${f.size}`).join(', ')}`);

  const context = await env.browser.newContext(PHONE);
  await context.addInitScript(countGl);
  const page = await context.newPage();
  await page.goto(env.url);
  await waitForFrames(page, 3);
  const home = await steadyFrame(page);
  await page.goto(`${env.url}?level=1/0`);
  await waitForFrames(page, 3);
  await runFrames(page, 60);
  const level = await steadyFrame(page);
  for (const [where, c] of [['home', home], ['level 1/0', level]]) {
    console.log(`steady frame on ${where}: ${c.draws.toFixed(1)} draw calls, ${c.uploads.toFixed(2)} texture uploads (${Math.round(c.uploadBytes)} bytes)`);
  }
  await context.close();

  const made = [];
  for (let i = 0; i < runs; ++i) {
    const fresh = await env.browser.newContext(PHONE);
    const home = await fresh.newPage();
    await home.goto(env.url);
    await waitForFrames(home, 3);
    const daily = await waitUntilStill(home, 'Main/Home/Menu/Daily');
    const began = Date.now();
    await tapNode(home, daily, { x: 60, y: 40 });
    // Looked at every frame (the tests' waits look every fifth).
    await home.waitForFunction(
      () => JSON.parse(Module.ccall('kv_web_node', 'string', ['string'], ['Main/Daily/Status'])).text === "Today's level is ready",
      null,
      { polling: 'raf', timeout: 60000 },
    );
    made.push(Date.now() - began);
    await fresh.close();
  }
  console.log(`the day's level, tap to ready: median ${median(made)} ms (${made.join(', ')})`);
} finally {
  await env.close();
}
