// The browser figures of Juggle, each beside its target:
//   - the site's transferred size, gzip (each file of build/web at gzip -9, and what Chromium received
//     from a server that compresses);
//   - the first frame after navigation, from a cold start (new profile, no cache, no offline copy);
//   - the cost of a frame at 28 balls in the browser, over the same frame natively;
//   - the first frames of "Level 1" as a player sees them: the longest wait between two animation
//     frames after a tap on Play, in a browser with idle callbacks and in one without (as Safari).
//
//   node bench/web/run.mjs [--site DIR] [--bench DIR] [--native PROGRAM] [--reps N]
//
// --site is the built site (build/web), --bench the browser build of the frame cost program
// (build/web-bench, from scripts/web.sh --bench), --native the same program built natively
// (build/default/bench/frame_cost).

import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from '../../tests/web/server.mjs';
import { PHONE, launchChromium, waitFor } from '../../tests/web/browser.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const options = {
  site: path.join(top, 'build/web'),
  bench: path.join(top, 'build/web-bench'),
  native: path.join(top, 'build/default/bench/frame_cost'),
  reps: 5,
};
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options) || process.argv[i + 1] === undefined) {
    console.error(`usage: node bench/web/run.mjs [--site DIR] [--bench DIR] [--native PROGRAM] [--reps N]`);
    process.exit(2);
  }
  options[key] = key === 'reps' ? Number(process.argv[i + 1]) : path.resolve(process.argv[i + 1]);
}

const TARGETS = { megabytes: 4, firstFrameMs: 2000, frameRatio: 2 };
const BALLS = 28;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const megabytes = (bytes) => (bytes / 1e6).toFixed(2);
const verdict = (value, target) => (value <= target ? 'met' : 'NOT MET');

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(file) : [file];
  });
}

/** The frame cost line of bench/FrameCost.cpp, in microseconds, or null. */
function frameCost(text) {
  const match = /frame cost: ([\d.]+) us per frame at (\d+) balls/.exec(text);
  return match && Number(match[2]) === BALLS ? Number(match[1]) : null;
}

async function siteFigures(chromium) {
  const files = filesUnder(options.site);
  const gzipBytes = files.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
  const rawBytes = files.reduce((sum, file) => sum + statSync(file).size, 0);
  console.log(`site: ${files.length} files, ${megabytes(rawBytes)} MB as built`);
  console.log(`site transferred, gzip -9 of each file: ${megabytes(gzipBytes)} MB   target <= ${TARGETS.megabytes} MB: ${verdict(gzipBytes / 1e6, TARGETS.megabytes)}`);

  const site = await serve(options.site, { gzip: true });
  const firstFrames = [];
  let received = 0;
  try {
    for (let rep = 0; rep < options.reps; ++rep) {
      // A new context has its own empty cache and no service worker: every load is a first visit.
      const context = await chromium.browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(PHONE);
      const session = await page.createCDPSession();
      await session.send('Network.enable');
      let bytes = 0;
      const pending = new Set();
      session.on('Network.requestWillBeSent', (event) => pending.add(event.requestId));
      session.on('Network.loadingFailed', (event) => pending.delete(event.requestId));
      session.on('Network.loadingFinished', (event) => {
        pending.delete(event.requestId);
        bytes += event.encodedDataLength;
      });
      await page.goto(site.url, { waitUntil: 'load' });
      firstFrames.push(await page.evaluate(() => juggle.ready));
      // The last responses can be reported finished just after the frame that used them.
      for (let wait = 0; pending.size && wait < 200; ++wait) await new Promise((resolve) => setTimeout(resolve, 50));
      received = bytes;
      await context.close();
    }
  } finally {
    await site.close();
  }
  console.log(`site transferred, as Chromium received it gzip-served: ${megabytes(received)} MB`);
  const firstFrame = median(firstFrames);
  console.log(`first frame after navigation, median of ${firstFrames.length} cold loads: ${firstFrame.toFixed(0)} ms ` +
    `(${firstFrames.map((ms) => ms.toFixed(0)).join(' ')})   target <= ${TARGETS.firstFrameMs} ms: ${verdict(firstFrame, TARGETS.firstFrameMs)}`);
}

async function frameFigures(chromium) {
  const page = path.join(options.bench, 'frame_cost.html');
  for (const [what, file] of [['browser', page], ['native', options.native]]) {
    if (!existsSync(file)) {
      console.log(`frame at ${BALLS} balls: not measured, no ${what} frame benchmark at ${path.relative(top, file)}`);
      return;
    }
  }
  const site = await serve(options.bench, { gzip: true });
  const browser = [];
  const native = [];
  try {
    // Turn about, so that whatever else the machine does falls on both sides alike.
    for (let rep = 0; rep < options.reps; ++rep) {
      native.push(frameCost(execFileSync(options.native, [String(BALLS)], { encoding: 'utf8' })));
      const tab = await chromium.browser.newPage();
      const line = new Promise((resolve, reject) => {
        tab.on('console', (message) => {
          const cost = frameCost(message.text());
          if (cost !== null) resolve(cost);
        });
        tab.on('pageerror', reject);
        setTimeout(() => reject(new Error('no frame cost line from the browser in 5 minutes')), 300_000).unref();
      });
      await tab.goto(`${site.url}frame_cost.html`);
      browser.push(await line);
      await tab.close();
    }
  } finally {
    await site.close();
  }
  if (native.includes(null)) throw new Error(`the native frame benchmark printed no frame cost at ${BALLS} balls`);
  const [inBrowser, natively] = [median(browser), median(native)];
  const ratio = inBrowser / natively;
  console.log(`frame at ${BALLS} balls, median of ${options.reps}: browser ${inBrowser.toFixed(2)} us, native ${natively.toFixed(2)} us: ` +
    `${ratio.toFixed(2)} x   target <= ${TARGETS.frameRatio} x: ${verdict(ratio, TARGETS.frameRatio)}`);
}

/** The longest gap between the page's animation frames (ms) from a tap on Play, made once the start
 * menu has been shown for `menuMs`, to 2 s after "Level 1" is reached. */
async function levelEntryGap(chromium, site, { idleCallbacks, menuMs }) {
  const context = await chromium.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await page.evaluateOnNewDocument((idle) => {
      if (!idle) delete window.requestIdleCallback;
      window.benchFrames = [];
      const loop = (time) => {
        window.benchFrames.push(time);
        requestAnimationFrame(loop);
      };
      requestAnimationFrame(loop);
    }, idleCallbacks);
    await page.goto(site.url, { waitUntil: 'load' });
    await page.evaluate(() => juggle.ready);
    await new Promise((resolve) => setTimeout(resolve, menuMs));
    await page.evaluate(() => { window.benchFrames = []; });
    let tapped = 0;
    await waitFor(async () => {
      const state = await page.evaluate(() => juggle.dump());
      if (state.scene.name === 'Level 1') return true;
      const play = state.objects.find((o) => o.name === 'Play Button' && o.active);
      if (play && Date.now() - tapped > 1000) {
        tapped = Date.now();
        const point = await page.evaluate((x, y) => juggle.worldToClient(x, y), ...play.position.slice(0, 2));
        await page.touchscreen.tap(point.x, point.y);
      }
      return false;
    }, { timeoutMs: 30_000, what: '"Level 1" after a tap on Play' });
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const frames = await page.evaluate(() => window.benchFrames);
    return Math.max(...frames.slice(1).map((time, i) => time - frames[i]));
  } finally {
    await context.close();
  }
}

async function sceneFigures(chromium) {
  const site = await serve(options.site, { gzip: true });
  try {
    for (const idleCallbacks of [true, false]) {
      const gaps = [];
      for (let rep = 0; rep < options.reps; ++rep) gaps.push(await levelEntryGap(chromium, site, { idleCallbacks, menuMs: 3000 }));
      console.log(`"Level 1" entered after 3 s on the start menu, ${idleCallbacks ? 'with' : 'without'} idle callbacks: ` +
        `longest wait between animation frames, median of ${gaps.length}: ${median(gaps).toFixed(0)} ms ` +
        `(${gaps.map((ms) => ms.toFixed(0)).join(' ')}; a frame at 60 Hz is 16.7 ms)`);
    }
  } finally {
    await site.close();
  }
}

const chromium = await launchChromium();
try {
  console.log(`Chromium ${await chromium.browser.version()}; site ${path.relative(top, options.site)}`);
  await siteFigures(chromium);
  await frameFigures(chromium);
  await sceneFigures(chromium);
} finally {
  await chromium.close();
}
