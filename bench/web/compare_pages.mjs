// SPDX-License-Identifier: GPL-3.0-or-later
// Two builds of the page loaded in turn in one headless Chromium, so that
// both meet the same load on a busy machine: the medians of their start-up
// phases, read from the marks that page_bench.mjs reads.
//   node compare_pages.mjs --modules DIR [--runs 41] BEFORE.html AFTER.html
import { parseArgs } from 'node:util';

import { launch, loadModules, openPage, pageUrl } from '../../web/tests/browser.mjs';

const { values: options, positionals: pages } = parseArgs({
  options: { modules: { type: 'string' }, runs: { type: 'string', default: '41' } },
  allowPositionals: true,
});
if (pages.length !== 2 || !options.modules) throw new Error('usage: compare_pages.mjs --modules DIR [--runs N] BEFORE.html AFTER.html');

const Marks = ['orbisan-script', 'orbisan-instantiated', 'orbisan-ready'];
const { puppeteer } = loadModules(options.modules);
const session = await launch(puppeteer, 'chromium');
const marks = pages.map(() => []);
try {
  for (let run = 0; run < Number(options.runs); ++run) {
    // Each page goes first in every other run.
    for (const which of run % 2 ? [1, 0] : [0, 1]) {
      const page = await session.browser.newPage();
      await openPage(page, pageUrl(pages[which]));
      marks[which].push(await page.evaluate((names) => names.map((name) => performance.getEntriesByName(name)[0].startTime), Marks));
      await page.close();
    }
  }
} finally {
  await session.close();
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = (sorted.length - 1) / 2;
  return (sorted[Math.floor(middle)] + sorted[Math.ceil(middle)]) / 2;
}

pages.forEach((page, which) => {
  const [script, instantiated, ready] = [0, 1, 2].map((index) => marks[which].map((row) => row[index]));
  console.log(`${page}: over ${ready.length} loads, medians: first field ready ${median(ready).toFixed(1)} ms; ` +
    `navigation to script ${median(script).toFixed(1)}, script to WebAssembly instantiated ` +
    `${median(instantiated.map((at, i) => at - script[i])).toFixed(1)}, instantiated to ready ` +
    `${median(ready.map((at, i) => at - instantiated[i])).toFixed(1)}`);
});
