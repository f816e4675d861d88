// Takes the README's picture of the browser build: the start menu on a phone's screen in headless
// Chromium, from the built site (build/web).
//
//   node tests/web/screenshot.mjs [OUT.png]      (default docs/screenshots/browser.png)

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './server.mjs';
import { PHONE, launchChromium } from './browser.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const out = path.resolve(process.argv[2] || path.join(top, 'docs/screenshots/browser.png'));
const site = await serve(path.join(top, 'build/web'));
const chromium = await launchChromium();
try {
  const page = await chromium.browser.newPage();
  // Two device pixels to a CSS pixel: sharp on a high-density screen, half the file of three.
  await page.setViewport({ ...PHONE, deviceScaleFactor: 2 });
  await page.goto(site.url, { waitUntil: 'load' });
  await page.evaluate(() => juggle.ready);
  // The menu's buttons slide in over the first seconds.
  await new Promise((resolve) => setTimeout(resolve, 4000));
  await page.screenshot({ path: out });
  console.log(`wrote ${path.relative(top, out)}`);
} finally {
  await chromium.close();
  await site.close();
}
