// Plays the built site (build/web, or JUGGLE_WEB_ROOT) in headless Chromium on a phone's screen, with
// real touches (several fingers at once where a ball moves fast): the start menu, the phone turned
// sideways and back, a rewarded ad for coins, the back gesture, a game played to its end, a reload
// that keeps the best score and the coins, a tab ended in the background that keeps the sound switch,
// a second tab that waits for the first, and a reload with the network cut.
//
//   node --test tests/web/site.test.mjs

import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './server.mjs';
import { PHONE, launchChromium, waitFor } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = process.env.JUGGLE_WEB_ROOT || path.resolve(here, '../../build/web');

describe('the browser build on a phone', { concurrency: false }, () => {
  let site;
  let chromium;
  let page;
  const problems = []; // console errors, uncaught exceptions and failed requests, in order

  const dump = () => page.evaluate(() => juggle.dump());
  const active = (state, name) => state.objects.filter((o) => o.name === name && o.active);
  const coins = (state) => state.wallet.balances.coins ?? 0;
  const best = (state) => state.statics['GameControl.highScore'];

  async function waitForDump(test, what, timeoutMs = 20_000) {
    let last;
    try {
      return await waitFor(async () => {
        last = await dump();
        return (await test(last)) && last;
      }, { timeoutMs, what });
    } catch (error) {
      error.message += ` (last scene "${last?.scene.name}", score ${last?.score})`;
      throw error;
    }
  }

  async function waitForScene(name, timeoutMs) {
    return waitForDump((state) => state.scene.name === name, `the scene "${name}"`, timeoutMs);
  }

  /** A touch at a world point, where the game draws it now. */
  async function tapWorld([x, y]) {
    const point = await page.evaluate((wx, wy) => juggle.worldToClient(wx, wy), x, y);
    await page.touchscreen.tap(point.x, point.y);
  }

  async function tapObject(name) {
    const [object] = active(await dump(), name);
    assert.ok(object, `an active "${name}" to tap`);
    await tapWorld(object.position);
  }

  /** Taps the object (where it is now: menus slide in) about once a second until `test` holds. */
  async function tapUntil(name, test, what) {
    let tapped = 0;
    return waitForDump(async (state) => {
      if (test(state)) return true;
      const [object] = active(state, name);
      if (object && Date.now() - tapped > 1000) {
        tapped = Date.now();
        await tapWorld(object.position);
      }
      return false;
    }, what);
  }

  /** Navigates or reloads, then waits for the first frame. */
  async function start(load) {
    await load();
    const loaded = await page.evaluate(() => typeof window.juggle === 'object');
    assert.ok(loaded, `the page did not load: "${await page.title()}"`);
    await page.evaluate(() => juggle.ready);
    return dump();
  }

  /** A new tab on the phone's screen, whose problems are noted. */
  async function newTab() {
    const tab = await chromium.browser.newPage();
    await tab.setViewport(PHONE);
    tab.on('console', (message) => {
      if (message.type() !== 'error') return;
      // Chromium's own notice when a synthetic touch arrives while it still handles the last gesture of
      // the several-finger taps: the event is sent uncancelable, and the page's preventDefault on it is
      // ignored. The page keeps scrolling off with touch-action: none, so nothing of the page is wrong.
      if (message.text().startsWith('Ignored attempt to cancel a touch')) return;
      problems.push(`console: ${message.text()}`);
    });
    tab.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    tab.on('requestfailed', (request) => {
      problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`);
    });
    return tab;
  }

  before(async () => {
    site = await serve(root);
    chromium = await launchChromium();
    page = await newTab();
  });

  after(async () => {
    await chromium?.close();
    await site?.close();
  });

  it('opens on the start menu, drawn crisp over the whole phone screen', async () => {
    const state = await start(() => page.goto(site.url, { waitUntil: 'load' }));
    assert.equal(state.scene.name, 'Start Menu');
    assert.ok(active(state, 'Play Button').length === 1, 'the Play button is there');

    // The loading cover has faded, so the picture below is the game's.
    await waitFor(() => page.$eval('#loading', (e) => getComputedStyle(e).opacity === '0'),
      { what: 'the loading cover to fade' });
    const png = await page.screenshot({ encoding: 'base64' });
    const colours = await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      return seen.size;
    }, png);
    assert.ok(colours > 1000, `the start menu is drawn (${colours} colours on screen)`);

    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const rect = canvas.getBoundingClientRect();
      return {
        rect: [rect.left, rect.top, rect.width, rect.height],
        backing: [canvas.width, canvas.height],
        scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        touchAction: getComputedStyle(document.body).touchAction,
        userSelect: getComputedStyle(document.body).userSelect,
      };
    });
    assert.deepEqual(layout.rect, [0, 0, PHONE.width, PHONE.height], 'the canvas covers the screen');
    assert.deepEqual(layout.backing, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor],
      'one canvas pixel to each device pixel');
    assert.deepEqual(layout.scroll, [PHONE.width, PHONE.height], 'nothing to scroll');
    assert.equal(layout.touchAction, 'none');
    assert.equal(layout.userSelect, 'none');

    // On a computer the browser keeps its keys and the wheel (reload, zoom, find); Escape is the game's.
    const keptFromTheBrowser = await page.evaluate(() => {
      window.prevented = [];
      for (const type of ['keydown', 'wheel']) {
        window.addEventListener(type, (e) => { if (e.defaultPrevented) window.prevented.push(e.key ?? 'wheel'); });
      }
    }).then(async () => {
      for (const key of ['F5', 'Tab', 'Backspace']) await page.keyboard.press(key);
      await page.keyboard.down('Control');
      await page.keyboard.press('Equal');
      await page.keyboard.up('Control');
      await page.mouse.move(PHONE.width / 2, PHONE.height / 2);
      await page.mouse.wheel({ deltaY: 100 });
      return page.evaluate(() => window.prevented);
    });
    assert.deepEqual(keptFromTheBrowser, [], 'keys and wheel turns the page kept from the browser');
  });

  it('asks for a phone turned sideways to be upright, and waits for it; a larger screen letterboxes', async () => {
    const turned = () => page.evaluate(() => !document.getElementById('turn').hidden);
    const clock = () => page.evaluate(() => [juggle.frames(), juggle.dump().time]);
    const canvasOf = (w, h) => waitFor(() => page.evaluate((w, h) => {
      const canvas = document.getElementById('canvas');
      return canvas.width === w && canvas.height === h;
    }, w, h), { what: `a canvas of ${w} x ${h}` });

    // A phone on its side: the portrait game would be a strip a quarter of the screen wide.
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true });
    await waitFor(turned, { what: 'the request to turn the phone upright' });
    const held = await clock();
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual(await clock(), held, 'no frames and no game time behind the request');
    assert.equal((await dump()).paused, true, 'the game and its sound wait');
    // The phone on the request turns, unless the player asked the system for less motion.
    const phoneMotion = () => page.evaluate(() => getComputedStyle(document.querySelector('#turn .phone')).animationName);
    assert.equal(await phoneMotion(), 'upright');
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    assert.equal(await phoneMotion(), 'none', 'still, for a player who asked for less motion');
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);

    // Upright again, the game goes on where it was.
    const upright = async () => {
      await page.setViewport(PHONE);
      await waitFor(async () => !(await turned()), { what: 'the request to go' });
      const before = (await clock())[1];
      await waitFor(async () => (await clock())[1] > before, { what: 'the game time to go on' });
      assert.equal((await dump()).paused, false);
    };
    await upright();
    await canvasOf(PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor);

    // Turned while another tab was in front: shown again, it still waits (the tab's focus coming back
    // does not start it).
    const other = await chromium.browser.newPage();
    await other.bringToFront();
    await waitFor(() => page.evaluate(() => document.visibilityState === 'hidden'), { what: 'the game\'s tab hidden' });
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true });
    await page.bringToFront();
    await waitFor(() => page.evaluate(() => document.visibilityState === 'visible'), { what: 'the game\'s tab shown' });
    await waitFor(turned, { what: 'the request to turn the phone upright' });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal((await dump()).paused, true, 'shown sideways, the game and its sound still wait');
    await other.close();
    await upright();

    // A tablet on its side has room for the portrait view: letterboxed, centred, playing.
    for (const [width, height] of [[1024, 768], [PHONE.width, PHONE.height]]) {
      await page.setViewport({ ...PHONE, width, height, isLandscape: width > height });
      await canvasOf(width * PHONE.deviceScaleFactor, height * PHONE.deviceScaleFactor);
      assert.equal(await turned(), false, `no request at ${width} x ${height}`);
      await waitFor(async () => {
        const centre = await page.evaluate(() => juggle.worldToClient(0, 0));
        return Math.abs(centre.x - width / 2) < 1 && Math.abs(centre.y - height / 2) < 1;
      }, { what: `the view centred at ${width} x ${height}` });
    }
  });

  it('keeps one canvas pixel to each device pixel at a pixel ratio that is not whole', async () => {
    // Most Android phones: a ratio of 2.6 or 2.75, where a buffer a pixel short is stretched soft.
    for (const [width, height, deviceScaleFactor] of [[412, 915, 2.6], [393, 851, 2.75], [PHONE.width, PHONE.height, 3]]) {
      await page.setViewport({ ...PHONE, width, height, deviceScaleFactor });
      await waitFor(async () => {
        const png = await page.screenshot({ encoding: 'binary' });
        const backing = await page.evaluate(() => {
          const canvas = document.getElementById('canvas');
          return [canvas.width, canvas.height];
        });
        return backing[0] === png.readUInt32BE(16) && backing[1] === png.readUInt32BE(20);
      }, { what: `a canvas the size of the screen at ${width} x ${height} x ${deviceScaleFactor}` });
    }
    assert.ok(await page.evaluate(() => juggle.frames()) > 0);
  });

  it('can be installed: the manifest reads without errors and Chromium finds nothing missing', async () => {
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.equal(data.name, 'Juggle');
    assert.equal(data.display, 'standalone');
    assert.deepEqual(data.icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512', '512x512', 'any']);
    for (const icon of data.icons) {
      const response = await page.evaluate(async (src) => {
        const r = await fetch(src);
        return [r.status, r.headers.get('content-type')];
      }, icon.src);
      assert.deepEqual(response, [200, icon.type], icon.src);
    }
    // Chromium's own verdict: nothing stands in the way of adding it to the home screen.
    assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    await session.detach();
  });

  it('pays coins for a watched rewarded ad', async () => {
    await waitForDump((s) => active(s, 'Rewarded Ad')[0]?.sprite === 'ad_ready', 'an ad to be ready');
    await tapObject('Rewarded Ad');
    await waitForDump((s) => active(s, 'Ad Close').length === 1, 'the ad to show');
    // The reward comes when the video has run; closing it before then would forfeit it.
    const paid = await waitForDump((s) => coins(s) > 0, 'the reward');
    await tapUntil('Ad Close', (s) => active(s, 'Ad Close').length === 0, 'the ad to close');
    assert.equal(coins(await dump()), coins(paid), 'closing the ad keeps the reward');
  });

  it('reaches Level 1 from a tap on Play, and the back gesture or Escape brings the start menu again', async () => {
    await waitForScene('Start Menu');
    await tapUntil('Play Button', (s) => s.scene.name === 'Level 1', 'Level 1 after a tap on Play');

    // Made behind the request to turn the phone upright, the gesture is let go, not kept for later.
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true });
    await waitFor(() => page.evaluate(() => !document.getElementById('turn').hidden), { what: 'the request' });
    await page.evaluate(() => new Promise((resolve) => {
      addEventListener('popstate', () => setTimeout(resolve, 0), { once: true });  // after the page's own
      history.back();
    }));
    await page.setViewport(PHONE);
    const frames = await page.evaluate(() => juggle.frames());
    await waitFor(async () => (await page.evaluate(() => juggle.frames())) > frames + 30, { what: 'frames again' });
    assert.equal((await dump()).scene.name, 'Level 1', 'the game goes on');

    await page.evaluate(() => history.back());
    await waitForScene('Start Menu');
    assert.equal(await page.evaluate(() => history.state?.juggle), true, 'the back gesture is armed again');

    // On a computer, Escape is the back key.
    await tapUntil('Play Button', (s) => s.scene.name === 'Level 1', 'Level 1 again');
    await page.keyboard.press('Escape');
    await waitForScene('Start Menu');
  });

  it('scores taps on balls, and a game left alone ends on Game Over with its best score', async () => {
    await tapUntil('Play Button', (s) => s.scene.name === 'Level 1', 'Level 1 after a tap on Play');
    // The game reads a touch some frames after the dump that showed where the ball was, and how long
    // that takes depends on how busy the machine is; so the ball is touched along the path it takes
    // over the next 0.6 s, one finger every ball's width, all at once (the game takes several fingers;
    // a finger where no ball is touches nothing). The slowest ball in view is the surest.
    const gravity = 9;
    const viewHeight = PHONE.width * 16 / 9;
    const [viewTop, viewBottom] = [(PHONE.height - viewHeight) / 2 + 10, (PHONE.height + viewHeight) / 2 - 10];
    const session = await page.createCDPSession();
    const played = await waitForDump(async (state) => {
      if (state.score >= 1) return true;
      const balls = active(state, 'Ball').map((ball) => {
        const [x, y] = ball.position;
        const [vx, vy] = ball.velocity ?? [0, 0];
        const path = Array.from({ length: 31 }, (_, i) => {
          const t = i * 0.02;
          return [x + vx * t, y + vy * t - gravity * t * t / 2];
        });
        return { path, speed: Math.hypot(vx, vy) };
      }).sort((a, b) => a.speed - b.speed);
      for (const ball of balls) {
        const points = await page.evaluate((path) => path.map(([x, y]) => juggle.worldToClient(x, y)), ball.path);
        const fingers = [];
        for (const p of points) {
          if (p.y < viewTop || p.y > viewBottom || fingers.length === 10) continue;
          if (fingers.every((q) => Math.hypot(p.x - q.x, p.y - q.y) > 36)) fingers.push(p);
        }
        if (!fingers.length) continue;
        const touchPoints = fingers.map((p, id) => ({ x: p.x, y: p.y, id }));
        await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
        await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        break;
      }
      return false;
    }, 'a scored tap', 60_000);
    await session.detach();
    assert.ok(played.score >= 1);

    await waitForScene('Game Over', 60_000);
    // The screen's buttons slide in; once the last has arrived the player sees the result.
    let previous = {};
    const over = await waitForDump((state) => {
      const position = JSON.stringify(active(state, 'Main Menu Button')[0]?.position);
      const still = position !== undefined && position === previous.position && state.frame > previous.frame;
      if (state.frame !== previous.frame) previous = { position, frame: state.frame };
      return still;
    }, 'the game-over screen to settle', 20_000);
    assert.ok(best(over) >= played.score, `best ${best(over)} after a game of ${played.score} or more`);
  });

  it('shares the page\'s own address from the invite screen', async () => {
    await tapUntil('Challenge Friend Button', (s) => s.scene.name === 'LinkScene', 'the invite screen');
    const copied = await tapUntil('Copy Link', (s) => s.clipboard !== '', 'the link copied');
    assert.equal(copied.clipboard, new URL(site.url).origin + '/');
  });

  it('keeps the best score and the coins across a reload', async () => {
    const earlier = await dump();
    const reloaded = await start(() => page.reload({ waitUntil: 'load' }));
    assert.equal(reloaded.scene.name, 'Start Menu');
    assert.ok(best(reloaded) > 0);
    assert.equal(best(reloaded), best(earlier));
    assert.equal(coins(reloaded), coins(earlier));
  });

  it('keeps the sound switch when its tab is ended in the background, as a phone ends background tabs', async () => {
    await tapUntil('Sound On', (state) => state.statics['GameControl.soundOn'] === false, 'the sound switched off');
    const other = await chromium.browser.newPage();
    await other.bringToFront();
    await waitFor(() => page.evaluate(() => document.visibilityState === 'hidden'), { what: 'the game\'s tab hidden' });
    const session = await page.createCDPSession();
    const crashed = new Promise((resolve) => page.once('error', resolve));
    session.send('Page.crash').catch(() => {});  // never answered: the renderer is gone first
    await crashed;
    await page.close().catch(() => {});
    await other.close();
    page = await newTab();
    const reopened = await start(() => page.goto(site.url, { waitUntil: 'load' }));
    assert.equal(reopened.statics['GameControl.soundOn'], false);
  });

  it('waits while the game is open in another tab, and starts there with its progress once that one closes', async () => {
    const earlier = await dump();
    const second = await newTab();
    await second.goto(site.url, { waitUntil: 'load' });
    const says = () => second.evaluate(() => document.getElementById('loading-text').textContent);
    await waitFor(async () => (await says()).includes('already open in another tab'), { what: 'the second tab to say why it waits' });
    assert.equal(await second.evaluate(() => juggle.frames()), 0);
    await page.close();
    page = second;
    await page.evaluate(() => juggle.ready);
    const state = await dump();
    assert.equal(state.statics['GameControl.soundOn'], earlier.statics['GameControl.soundOn']);
    assert.equal(best(state), best(earlier));
    assert.equal(coins(state), coins(earlier));
  });

  it('makes the next scenes\' pictures on the start menu with no idle callbacks (Safari) or no idle time (a slow phone)', async () => {
    const browsers = [
      () => { delete window.requestIdleCallback; },
      // A page never idle: a callback comes only on its timeout, if it names one.
      () => {
        window.requestIdleCallback = (callback, options) => {
          if (options && options.timeout !== undefined)
            setTimeout(() => callback({ didTimeout: true, timeRemaining: () => 0 }), options.timeout);
        };
      },
    ];
    for (const withIdleTime of browsers) {
      const context = await chromium.browser.createBrowserContext();
      try {
        const phone = await context.newPage();
        await phone.setViewport(PHONE);
        await phone.evaluateOnNewDocument(withIdleTime);
        await phone.goto(site.url, { waitUntil: 'load' });
        await phone.evaluate(() => juggle.ready);
        await waitFor(() => phone.evaluate(() => juggle.madeAhead()), { timeoutMs: 60_000, what: 'the pictures made ahead' });
      } finally {
        await context.close();
      }
    }
  });

  /**
   * Runs `body` with `page` a phone's tab in a browser of its own (no storage, cache or worker shared
   * with the other tests), `pageScript` run before each of its pages' own scripts, the game started.
   */
  async function inOwnBrowser(pageScript, body) {
    const main = page;
    const context = await chromium.browser.createBrowserContext();
    try {
      page = await context.newPage();
      await page.setViewport(PHONE);
      await page.evaluateOnNewDocument(() => {  // what the page warns of, for the test to read
        window.warned = [];
        const warn = console.warn.bind(console);
        console.warn = (...args) => { window.warned.push(args.join(' ')); warn(...args); };
      });
      if (pageScript) await page.evaluateOnNewDocument(pageScript);
      await start(() => page.goto(site.url, { waitUntil: 'load' }));
      await body();
    } finally {
      page = main;
      await context.close();
    }
  }

  /** Watches a rewarded ad until its reward makes the balance `earned`, and closes it. */
  async function watchAd(earned, what = '') {
    await waitForDump((s) => active(s, 'Rewarded Ad')[0]?.sprite === 'ad_ready', `an ad to be ready ${what}`);
    await tapObject('Rewarded Ad');
    await waitForDump((s) => coins(s) === earned, `${earned} coins ${what}`);
    await tapUntil('Ad Close', (s) => active(s, 'Ad Close').length === 0, `the ad to close ${what}`);
  }

  it('starts in a browser with no IndexedDB, says so, and keeps the sound switch in its other copy', async () => {
    // Missing, and a getter that throws (as some private modes have it).
    const browsers = [
      () => Object.defineProperty(window, 'indexedDB', { get: () => undefined }),
      () => Object.defineProperty(window, 'indexedDB', { get: () => { throw new DOMException('insecure', 'SecurityError'); } }),
    ];
    for (const withoutIndexedDB of browsers) {
      await inOwnBrowser(withoutIndexedDB, async () => {
        const banner = await page.$eval('#storage-banner', (e) => (e.hidden ? '' : e.textContent));
        assert.match(banner, /no IndexedDB, so your progress is kept in its smaller local storage/);
        await tapUntil('Sound On', (state) => state.statics['GameControl.soundOn'] === false, 'the sound switched off');
        const reloaded = await start(() => page.reload({ waitUntil: 'load' }));
        assert.equal(reloaded.statics['GameControl.soundOn'], false);
      });
    }
  });

  it('keeps what a page closed before IndexedDB took it had written, also with the clock set back', async () => {
    await inOwnBrowser(null, async () => {
      await watchAd(10);
      const copies = () => page.evaluate(() => localStorage.getItem('juggle-data:/data/wallet.db'));
      const written = await copies();
      await new Promise((resolve) => setTimeout(resolve, 1500));  // IndexedDB has taken it
      // The phone's clock goes back an hour (set by hand, or by the network's time), and from now on
      // the page goes before IndexedDB takes a write, as a page closed in the same instant does.
      const setBack = () => { const real = Date.now.bind(Date); Date.now = () => real() - 3600000; };
      await page.evaluate(setBack);
      await page.evaluateOnNewDocument(setBack);
      await page.evaluate(() => {
        const transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
          const made = transaction.call(this, stores, mode, ...rest);
          if (mode === 'readwrite') made.abort();
          return made;
        };
      });
      await watchAd(20);
      await waitFor(async () => (await copies()) !== written, { what: 'the copy of the second reward' });
      const reopened = await start(() => page.reload({ waitUntil: 'load' }));
      assert.equal(coins(reopened), 20, 'the copy in localStorage is the newer, whatever the clock says');
    });
  });

  it('keeps quiet when only IndexedDB refuses, as the localStorage copies keep the progress', async () => {
    await inOwnBrowser(() => {
      IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    }, async () => {
      await watchAd(10);
      await new Promise((resolve) => setTimeout(resolve, 1000));  // the write to IndexedDB has failed
      assert.deepEqual((await page.evaluate(() => window.warned)).filter((w) => w.startsWith('Your progress')), []);
      assert.equal(active(await dump(), 'Progress Notice').length, 0);
      const reopened = await start(() => page.reload({ waitUntil: 'load' }));
      assert.equal(coins(reopened), 10);
    });
  });

  it('says so when the browser\'s storage takes nothing, and sells nothing it could not keep', async () => {
    // Each page script is sent on its own, so each says the whole of what it breaks.
    const browsers = [
      ['no IndexedDB, and a localStorage that takes nothing (an old private mode)', () => {
        Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
        Object.defineProperty(window, 'indexedDB', { get: () => undefined });
      }],
      // Until the page says there is room again.
      ['IndexedDB and localStorage both full', () => {
        window.storageFull = true;
        const full = (write) => function (...args) {
          if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return write.apply(this, args);
        };
        Storage.prototype.setItem = full(Storage.prototype.setItem);
        IDBObjectStore.prototype.put = full(IDBObjectStore.prototype.put);
      }],
    ];
    for (const [what, breakStorage] of browsers) {
      await inOwnBrowser(breakStorage, async () => {
        // Two ads' coins pay for a first level.
        await watchAd(10, `(${what})`);
        await watchAd(20, `(${what})`);
        await waitForDump((s) => active(s, 'Progress Notice').length === 1, `"Progress is not being saved" (${what})`);
        const told = (await page.evaluate(() => window.warned)).filter((w) => w.startsWith('Your progress could not be'));
        assert.equal(told.length, 1, `said once, not at every try: ${told.join(' | ')}`);
        await tapUntil('Store', (s) => s.scene.name === 'Store', `the store (${what})`);
        const before = coins(await dump());
        const refused = await tapUntil('Buy split_01', (s) => /^Not bought/.test(active(s, 'Shop Message')[0]?.text ?? ''),
          `a refusal (${what})`);
        assert.match(active(refused, 'Shop Message')[0].text.replace(/\n/g, ' '),
          /^Not bought: the wallet cannot be saved right now \(this browser's storage takes nothing/, what);
        assert.equal(coins(refused), before, `nothing taken (${what})`);
        assert.equal(refused.wallet.owned?.split_01 ?? 0, 0, what);
        if (!(await page.evaluate(() => 'storageFull' in window))) return;

        // Room again: with nothing new to write, the page tries its storage again by itself.
        await page.evaluate(() => { window.storageFull = false; });
        await waitForDump((s) => active(s, 'Progress Notice').length === 0, 'the notice to go');
        await tapUntil('Buy split_01', (s) => /^Bought/.test(active(s, 'Shop Message')[0]?.text ?? ''), 'the purchase');
        await waitFor(() => page.evaluate(() => (localStorage.getItem('juggle-data:/data/wallet.db') ?? '').length > 0),
          { what: 'the copy of the purchase' });
        const reopened = await start(() => page.reload({ waitUntil: 'load' }));
        assert.equal(coins(reopened), before - 15, 'the purchase kept');
        assert.equal(reopened.wallet.owned.split_01, 1);
      });
    }
  });

  it('starts again with the network cut, from its offline copy', async () => {
    const earlier = await dump();
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      }
    });
    // A page beside the game that is not the game's is the network's to answer, not the game's copy.
    const beside = await chromium.browser.newPage();
    const answer = await beside.goto(new URL('privacy.html', site.url).href);
    assert.equal(answer.status(), 404, 'a page the site does not have is not the game');
    await beside.close();
    await site.close();
    site = null;
    const offline = await start(() => page.reload({ waitUntil: 'load' }));
    assert.equal(offline.scene.name, 'Start Menu');
    assert.equal(best(offline), best(earlier));
    assert.equal(coins(offline), coins(earlier));
  });

  it('ran the whole way with no console error, uncaught exception or failed request', () => {
    assert.deepEqual(problems, []);
  });
});
