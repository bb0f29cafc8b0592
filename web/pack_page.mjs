// SPDX-License-Identifier: GPL-3.0-or-later
// Packs the WebAssembly that emcc inlined into the page as base64 of the raw
// binary: the same text again, of the binary gzipped, a third of the size.
// The page's loader sees the gzip header and unpacks it in the browser.
// The text moves out of the script into a data block that the loader reads:
// as a string in the script, the browser's JavaScript parser went through
// all of it before the script could start, which took several milliseconds
// of the page's start-up; the HTML parser passes over a data block quickly. The
// same input gives the same page, byte for byte: the gzip header carries no
// time or name, and the compressor is the system's gzip, not the zlib built
// into whichever node runs this, whose output differs from one node build to
// another.
// Then the page's security policy is narrowed from any inline script and
// style to exactly the page's own one script and one style, by their hashes.
//   node pack_page.mjs PAGE.html
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';

const [page] = process.argv.slice(2);

function onlyOne(html, element) {
  const found = [...html.matchAll(new RegExp(`<${element}>([\\s\\S]*?)</${element}>`, 'g'))];
  if (found.length !== 1) throw new Error(`${page}: ${found.length} inline ${element} elements, where one was expected`);
  return `'sha256-${createHash('sha256').update(found[0][1], 'utf8').digest('base64')}'`;
}

function allowOnly(html) {
  const policy = /script-src 'unsafe-inline' ([^;"]*); style-src 'unsafe-inline'/;
  if (!policy.test(html)) throw new Error(`${page}: no policy that allows inline script and style`);
  return html.replace(policy, `script-src ${onlyOne(html, 'script')} $1; style-src ${onlyOne(html, 'style')}`);
}
const prefix = 'data:application/octet-stream;base64,';
const blockId = 'orbisan-wasm';
const html = readFileSync(page, 'utf8');
if (html.includes(`<script type="application/octet-stream" id="${blockId}">`)) {
  console.log(`pack_page: ${page} is packed already`);
  process.exit(0);
}
const found = [...html.matchAll(/"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/g)];
if (found.length !== 1) throw new Error(`${page}: ${found.length} inlined binaries, where one was expected`);
const binary = Buffer.from(found[0][1], 'base64');
const gzip = spawnSync('gzip', ['-9', '-n', '-c'], { input: binary, maxBuffer: 64 << 20 });
if (gzip.error || gzip.status !== 0) throw new Error(`gzip failed: ${gzip.error || gzip.stderr}`);
const packed = gzip.stdout.toString('base64');
// The loader's variable still holds the whole data: URL, read from the block
// that stands before the script.
const reading = html.slice(0, found[0].index) + `document.getElementById("${blockId}").textContent` +
  html.slice(found[0].index + found[0][0].length);
const script = reading.indexOf('<script>');
if (script < 0 || reading.indexOf('<script>', script + 1) >= 0) throw new Error(`${page}: not one inline script`);
const result = allowOnly(reading.slice(0, script) +
  `<script type="application/octet-stream" id="${blockId}">${prefix}${packed}</script>\n` + reading.slice(script));
writeFileSync(`${page}.packing`, result);
renameSync(`${page}.packing`, page);
console.log(`pack_page: ${page}: WebAssembly ${binary.length} bytes, gzipped and inlined as ${packed.length} characters`);
