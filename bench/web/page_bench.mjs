// SPDX-License-Identifier: GPL-3.0-or-later
// The page's speed and size in headless Chromium from file://: the time from
// navigation to the first field ready for input, the time from a key event
// to the field's colour and the status line drawn anew, the time from a
// click on Run to VLimit over a range drawn as chart and table, and the
// page's size plain and gzipped. Each time is taken over repeated runs and reported as
// median and spread; figures are only worth quoting from a quiet machine.
//   node page_bench.mjs --page orbisan.html --modules DIR [--runs 21] [--keys 200] [--clicks 10]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { launch, loadModules, openPage, pageUrl } from '../../web/tests/browser.mjs';

const { values: options } = parseArgs({
  options: {
    page: { type: 'string' },
    modules: { type: 'string' },
    runs: { type: 'string', default: '21' },
    keys: { type: 'string', default: '200' },
    clicks: { type: 'string', default: '10' },
  },
});
const runs = Number(options.runs);
const keys = Number(options.keys);
const clicks = Number(options.clicks);

function quantile(sorted, q) {
  const at = (sorted.length - 1) * q;
  const low = Math.floor(at);
  const high = Math.ceil(at);
  return sorted[low] + (sorted[high] - sorted[low]) * (at - low);
}

function summary(values, unit, digits) {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (v) => v.toFixed(digits);
  return `median ${f(quantile(sorted, 0.5))} ${unit}, p10 ${f(quantile(sorted, 0.1))}, p90 ${f(quantile(sorted, 0.9))}, ` +
    `min ${f(sorted[0])}, max ${f(sorted[sorted.length - 1])} (${sorted.length} samples)`;
}

// In the page: each key's time to the moment after the page's input
// handler, with the field's colour and the status line read back, which
// makes the browser work out the new style. Counted from the time the
// browser stamped on the keydown event (the key's arrival, before it crossed
// to the page's process), and split at the input event: before it, the
// browser delivers the key and edits the field's text, which no page's
// script takes part in; after it, the page's handler draws the outcome.
async function installKeyClock(page) {
  await page.evaluate(() => {
    const clock = { keyToDrawn: [], keyToInput: [], handler: [] };
    let keyStamp = 0;
    document.addEventListener('keydown', (event) => { keyStamp = event.timeStamp; }, true);
    let inputStart = 0;
    document.addEventListener('input', () => { inputStart = performance.now(); }, true);
    document.addEventListener('input', (event) => {
      getComputedStyle(event.target).backgroundColor;
      document.getElementById('status').textContent;
      const now = performance.now();
      clock.keyToDrawn.push(now - keyStamp);
      clock.keyToInput.push(inputStart - keyStamp);
      clock.handler.push(now - inputStart);
    });
    globalThis.keyClock = clock;
  });
}

// What the browser takes by itself, for scale: a page with one labelled
// field and no script but one that focuses it and marks it ready, measured
// the same way. No page can be quicker than this one on the same machine.
const bareHtml = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Bare</title></head>
<body><label for="field">mass</label> <input id="field" value="15"><div id="status"></div>
<script>document.getElementById('field').focus(); performance.mark('orbisan-ready');</script>
</body></html>
`;

// Selects the field's text and types into it: on the calculator's page each
// pair of keys turns the field silver with a message, then back; the bare
// page takes the same keys and judges nothing. The first two keys set the
// field up; the clock's figures for the rest are returned.
async function typeKeys(page, field) {
  await installKeyClock(page);
  await field.focus();
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('10');
  for (let key = 0; key < keys; key += 2) {
    await page.keyboard.press('Digit0');
    await page.keyboard.press('Backspace');
  }
  const clock = await page.evaluate(() => globalThis.keyClock);
  return Object.fromEntries(Object.entries(clock).map(([name, times]) => [name, times.slice(2)]));
}

// In the page: each click on Run timed from the time the browser stamped on
// the click event to the moment after the page's own click handler, which
// writes VLimit and Armor, computes both sweeps and draws the one shown as
// chart and table, with the chart's and
// the table's layout read back, which makes the browser work out their style
// and layout. Split at the start of the page's handler, as the keys are at
// the input event.
async function installRunClock(page) {
  await page.evaluate(() => {
    const clock = { clickToDrawn: [], handler: [] };
    const run = document.getElementById('Button1');
    let handlerStart = 0;
    document.addEventListener('click', (event) => {
      if (event.target === run) handlerStart = performance.now();
    }, true);
    // Listeners run in the order added: this one after the page's own.
    run.addEventListener('click', (event) => {
      document.querySelector('.sweep-chart').getBoundingClientRect();
      const rows = document.querySelector('.sweeps table').rows;
      rows[rows.length - 1].getBoundingClientRect();
      const now = performance.now();
      clock.clickToDrawn.push(now - event.timeStamp);
      clock.handler.push(now - handlerStart);
    });
    globalThis.runClock = clock;
  });
}

// The first click on Run after the page opened builds the section's
// controls, the later ones draw anew; each changes the mass between clicks,
// so that every Run draws another curve.
async function clickRun(page) {
  await installRunClock(page);
  const run = await page.$('aria/Run[role="button"]');
  const mass = await page.$('aria/mass[role="textbox"]');
  for (let click = 0; click < clicks; ++click) {
    await mass.focus();
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.type(String(10 + click));
    await run.click();
  }
  return page.evaluate(() => globalThis.runClock);
}

const { puppeteer } = loadModules(options.modules);
const url = pageUrl(options.page);
const bareFolder = mkdtempSync(join(tmpdir(), 'orbisan-bench-'));
const bareUrl = pageUrl(join(bareFolder, 'bare.html'));
writeFileSync(join(bareFolder, 'bare.html'), bareHtml);
const session = await launch(puppeteer, 'chromium');
const ready = [];
// Where the time to the first field goes: until the page's script starts
// (the browser's own navigation and the parsing of the page), until its
// WebAssembly is decoded, unpacked and instantiated, and until the form is
// built from the design rows and the first field focused.
const phases = { script: [], instantiated: [], built: [] };
const keyToDrawn = [];
const keyToInput = [];
const handler = [];
const firstRun = { clickToDrawn: [], handler: [] };
const laterRuns = { clickToDrawn: [], handler: [] };
const bare = { ready: [], keyToDrawn: [], keyToInput: [] };
try {
  for (let run = 0; run < runs; ++run) {
    const page = await session.browser.newPage();
    await openPage(page, url);
    const marks = await page.evaluate(() =>
      Object.fromEntries(['orbisan-script', 'orbisan-instantiated', 'orbisan-ready'].map((name) =>
        [name, performance.getEntriesByName(name)[0].startTime])));
    ready.push(marks['orbisan-ready']);
    phases.script.push(marks['orbisan-script']);
    phases.instantiated.push(marks['orbisan-instantiated'] - marks['orbisan-script']);
    phases.built.push(marks['orbisan-ready'] - marks['orbisan-instantiated']);
    const clock = await typeKeys(page, await page.$('aria/mass[role="textbox"]'));
    keyToDrawn.push(...clock.keyToDrawn);
    keyToInput.push(...clock.keyToInput);
    handler.push(...clock.handler);
    await page.close();

    // Run on a page of its own, whose section has not been drawn yet.
    const runPage = await session.browser.newPage();
    await openPage(runPage, url);
    const runClock = await clickRun(runPage);
    firstRun.clickToDrawn.push(runClock.clickToDrawn[0]);
    firstRun.handler.push(runClock.handler[0]);
    laterRuns.clickToDrawn.push(...runClock.clickToDrawn.slice(1));
    laterRuns.handler.push(...runClock.handler.slice(1));
    await runPage.close();

    // The bare page in turn, so that both meet the same load.
    const barePage = await session.browser.newPage();
    await openPage(barePage, bareUrl);
    bare.ready.push(await barePage.evaluate(() => performance.getEntriesByName('orbisan-ready')[0].startTime));
    const bareClock = await typeKeys(barePage, await barePage.$('aria/mass[role="textbox"]'));
    bare.keyToDrawn.push(...bareClock.keyToDrawn);
    bare.keyToInput.push(...bareClock.keyToInput);
    await barePage.close();
  }
} finally {
  await session.close();
  rmSync(bareFolder, { recursive: true, force: true });
}

const bytes = readFileSync(options.page);
const gzipped = gzipSync(bytes, { level: 9 }).length;
console.log(`page: ${options.page}`);
console.log(`size: ${bytes.length} bytes (${(bytes.length / 1024).toFixed(1)} KiB) plain, ` +
  `${gzipped} bytes (${(gzipped / 1024).toFixed(1)} KiB) gzipped -9 (goals: 400 KB, 150 KB gzipped)`);
console.log(`navigation to first field ready: ${summary(ready, 'ms', 1)} over ${runs} page loads (goal: 150 ms)`);
console.log(`  navigation to the page's script: ${summary(phases.script, 'ms', 1)}`);
console.log(`  script to WebAssembly instantiated: ${summary(phases.instantiated, 'ms', 1)}`);
console.log(`  instantiated to first field ready: ${summary(phases.built, 'ms', 1)}`);
console.log(`key event to colour and status line: ${summary(keyToDrawn, 'ms', 3)} (goal: 1 ms)`);
console.log(`  the browser's, from the key to the input event: ${summary(keyToInput, 'ms', 3)}`);
console.log(`  the page's, from the input event (the handler): ${summary(handler, 'ms', 3)}`);
console.log(`Run's click to its sweep drawn as chart and table, the first Run after the page opened: ` +
  `${summary(firstRun.clickToDrawn, 'ms', 2)} (goal: 16 ms)`);
console.log(`  the page's, from its click handler: ${summary(firstRun.handler, 'ms', 2)}`);
console.log(`  every later Run: ${summary(laterRuns.clickToDrawn, 'ms', 2)} (goal: 16 ms)`);
console.log(`  the page's, from its click handler: ${summary(laterRuns.handler, 'ms', 2)}`);
console.log('for scale, a bare page with one field and no handler, loaded in turn with the page:');
console.log(`  navigation to its field ready: ${summary(bare.ready, 'ms', 1)}`);
console.log(`  key event to its colour and status line: ${summary(bare.keyToDrawn, 'ms', 3)}`);
console.log(`    the browser's, from the key to the input event: ${summary(bare.keyToInput, 'ms', 3)}`);
console.log('(the page clock ticks in steps of 0.1 ms)');
