// Headless Chromium for the browser test and the browser bench: the system's Chromium (or the one
// JUGGLE_CHROMIUM names) with a new empty profile, on a phone's screen.

import { mkdtempSync, rmSync, accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

/** A phone in portrait: 390 x 844 CSS pixels at three device pixels each, touch only. */
export const PHONE = {
  width: 390,
  height: 844,
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

export function findChromium() {
  const named = process.env.JUGGLE_CHROMIUM;
  if (named) return named;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium found: install the chromium package or set JUGGLE_CHROMIUM');
}

/** Starts Chromium; close() ends it and removes its profile. */
export async function launchChromium(extraArgs = []) {
  const profile = mkdtempSync(path.join(tmpdir(), 'juggle-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--mute-audio',
    // No GPU here: WebGL runs on Chromium's software renderer, which must be asked for by name.
    '--enable-unsafe-swiftshader',
    ...extraArgs,
  ];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: findChromium(),
      headless: true,
      userDataDir: profile,
      args,
      defaultViewport: null,
      protocolTimeout: 60_000,
    });
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/** Polls fn until it returns a truthy value; fails with `what` and the last value after timeoutMs. */
export async function waitFor(fn, { timeoutMs = 20_000, intervalMs = 100, what = 'the condition' } = {}) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await fn();
    if (last) return last;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
}
