// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the system's Chromium or Firefox headless under puppeteer-core,
// taken from the node_modules folder that npm ci filled from the lockfile,
// or WebKitGTK's MiniBrowser through our own WebDriver adapter
// (webdriver.mjs), each with a private HOME that is removed afterwards: a
// browser writes its profile, caches and downloads folder there.
import { mkdtempSync, rmSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchWebKit } from './webdriver.mjs';

export const Browsers = {
  chromium: { browser: 'chrome', executablePath: '/usr/bin/chromium' },
  firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr' },
};

export function loadModules(modulesDir) {
  const require = createRequire(join(resolve(modulesDir), 'node_modules', 'index.js'));
  return {
    puppeteer: require('puppeteer-core'),
    axeSource: readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8'),
  };
}

// onLimitation hears, for WebKit, what its driver cannot do as the others do.
export async function launch(puppeteer, name, { onLimitation } = {}) {
  if (name === 'webkit') return launchWebKit({ onLimitation });
  const engine = Browsers[name];
  if (!engine) throw new Error(`no browser called ${name}: chromium, firefox or webkit`);
  const home = mkdtempSync(join(tmpdir(), `orbisan-${name}-`));
  const args = [];
  // The sandbox refuses to start as root, which a container's CI is.
  if (name === 'chromium' && process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    ...engine,
    headless: true,
    args,
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') },
  });
  return {
    browser,
    async close() {
      try {
        await browser.close();
      } finally {
        rmSync(home, { recursive: true, force: true });
      }
    },
  };
}

export function pageUrl(path) {
  return pathToFileURL(resolve(path)).href;
}

// The page marks the moment its first field takes input.
export async function openPage(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('orbisan-ready').length > 0);
}
