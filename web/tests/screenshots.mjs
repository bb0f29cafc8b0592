// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's pictures of the page in headless Chromium: at 1024x768
// after Run and Compute, and at 360x640, a phone's width, with a rejected
// mass; then VLimit over a range at both widths, over angle with a point
// reached by the arrow keys, and over e/d; and for docs/web.md, what the page
// says when it cannot start. The page comes from file://, as a double-click
// opens it.
//   node screenshots.mjs --page orbisan.html --modules DIR --out docs
import { join } from 'node:path';
import { parseArgs } from 'node:util';

import { launch, loadModules, openPage, pageUrl } from './browser.mjs';
import { Before, DamagedCopies } from './start_failures.mjs';

const { values: options } = parseArgs({
  options: { page: { type: 'string' }, modules: { type: 'string' }, out: { type: 'string' } },
});
const { puppeteer } = loadModules(options.modules);
const session = await launch(puppeteer, 'chromium');
const damagedCopies = new DamagedCopies(options.page);

async function typeInto(page, name, text) {
  await (await page.$(`aria/${name}[role="textbox"]`)).focus();
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type(text);
}

const Shots = [
  {
    file: 'page-1024.png',
    viewport: { width: 1024, height: 768 },
    act: async (page) => {
      await (await page.$('aria/Run[role="button"]')).click();
      await (await page.$('aria/Minutes[role="radio"]')).click();
      await (await page.$('aria/Compute[role="button"]')).click();
      await (await page.$('aria/mass[role="textbox"]')).focus();
    },
  },
  {
    file: 'page-360.png',
    viewport: { width: 360, height: 640 },
    act: async (page) => {
      await typeInto(page, 'mass', '100');
    },
  },
  {
    file: 'page-sweep-1024.png',
    viewport: { width: 1024, height: 1200 },
    act: async (page) => {
      await typeInto(page, 'mass', '16');
      await typeInto(page, 'angle', '60');
      await (await page.$('aria/Run[role="button"]')).click();
      await (await page.$('aria/VLimit over angle[role="image"]')).focus();
      await page.keyboard.press('Home');
      for (let step = 0; step < 4; ++step) await page.keyboard.press('PageUp');
      await page.keyboard.press('ArrowRight');
    },
  },
  {
    file: 'page-sweep-360.png',
    viewport: { width: 360, height: 640 },
    act: async (page) => {
      await (await page.$('aria/Run[role="button"]')).click();
      await (await page.$('aria/over e/d[role="radio"]')).click();
      await page.$eval('.sweeps', (section) => section.scrollIntoView());
    },
  },
  { file: 'page-cannot-start-browser.png', viewport: { width: 800, height: 240 }, before: [Before.noWebAssembly] },
  { file: 'page-cannot-start-damaged.png', viewport: { width: 800, height: 240 }, damage: 'one character changed' },
  { file: 'page-cannot-start-error.png', viewport: { width: 800, height: 240 }, before: [Before.startFormFaults] },
];

async function openFailedPage(page, address) {
  await page.goto(address);
  await page.waitForFunction(() => document.getElementById('start-failure').textContent);
}

try {
  for (const { file, viewport, act = async () => {}, before = [], damage } of Shots) {
    const page = await session.browser.newPage();
    await page.setViewport(viewport);
    for (const script of before) await page.evaluateOnNewDocument(script);
    if (damage) await openFailedPage(page, pageUrl(damagedCopies.write(damage)));
    else if (before.length > 0) await openFailedPage(page, pageUrl(options.page));
    else await openPage(page, pageUrl(options.page));
    await act(page);
    await page.screenshot({ path: join(options.out, file) });
    console.log(join(options.out, file));
    await page.close();
  }
} finally {
  damagedCopies.remove();
  await session.close();
}
