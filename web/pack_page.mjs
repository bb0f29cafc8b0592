// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the page, one HTML file, from the shell's two marked places:
// - the WebAssembly, gzipped, as base64 in a data block, a script element
//   of a type the browser never runs; the HTML parser passes over it
//   quickly, where the JavaScript parser would go through all of it before
//   the script could start;
// - one script: the page's own scripts (the page and its parts), emcc's
//   runtime, and the loader that starts it. Each loses its comments and its
//   local names are shortened, by Debian's terser (mangling only, no other
//   change): emcc leaves the runtime's names whole, and unshortened the
//   scripts would take a third more of the page's gzipped size.
// Then the page's security policy is narrowed from any inline script and
// style to exactly its own one script and one style, by their hashes.
// The same input gives the same page, byte for byte: the gzip header carries
// no time or name, and the compressor is the system's gzip, not the zlib
// built into whichever node runs this, whose output differs from one node
// build to another.
//   node pack_page.mjs --shell SHELL.html --wasm MODULE.wasm --out PAGE.html \
//     --script PAGE.js... --runtime RUNTIME.js --loader LOADER.js
// terser is found through NODE_PATH (/usr/share/nodejs), as emcc's modules are.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { parseArgs } from 'node:util';

const { values: options } = parseArgs({
  options: {
    shell: { type: 'string' },
    wasm: { type: 'string' },
    out: { type: 'string' },
    script: { type: 'string', multiple: true },
    runtime: { type: 'string' },
    loader: { type: 'string' },
  },
});
if (!options.shell || !options.wasm || !options.out || !options.script || !options.runtime || !options.loader) {
  throw new Error('usage: pack_page.mjs --shell SHELL.html --wasm MODULE.wasm --out PAGE.html --script PAGE.js... ' +
    '--runtime RUNTIME.js --loader LOADER.js');
}

function terser() {
  try {
    return createRequire(import.meta.url)('terser');
  } catch (error) {
    throw new Error(`pack_page: no terser (${error.message}); install it (tools/deps/web.txt) and set NODE_PATH=/usr/share/nodejs`);
  }
}

function onlyOne(html, element) {
  const found = [...html.matchAll(new RegExp(`<${element}>([\\s\\S]*?)</${element}>`, 'g'))];
  if (found.length !== 1) throw new Error(`${options.out}: ${found.length} inline ${element} elements, where one was expected`);
  return `'sha256-${createHash('sha256').update(found[0][1], 'utf8').digest('base64')}'`;
}

function allowOnly(html) {
  const policy = /script-src 'unsafe-inline' ([^;"]*); style-src 'unsafe-inline'/;
  if (!policy.test(html)) throw new Error(`${options.shell}: no policy that allows inline script and style`);
  return html.replace(policy, `script-src ${onlyOne(html, 'script')} $1; style-src ${onlyOne(html, 'style')}`);
}

function fill(html, mark, content) {
  const place = `<!-- pack_page: ${mark} -->`;
  const at = html.indexOf(place);
  if (at < 0 || html.indexOf(place, at + 1) >= 0) throw new Error(`${options.shell}: not one place marked "${place}"`);
  return html.slice(0, at) + content + html.slice(at + place.length);
}

// Inside a script element, "</script" would end it and "<!--" would change
// how the HTML parser reads the rest.
function scriptText(path, text) {
  if (/<\/script|<!--/i.test(text)) throw new Error(`${path}: holds text that would end or upset a script element`);
  return text.endsWith('\n') ? text : `${text}\n`;
}

// Each file on its own, its top-level names kept: the files share them.
async function shortened(path) {
  const result = await terser().minify({ [path]: readFileSync(path, 'utf8') },
    { compress: false, mangle: true, format: { comments: /SPDX-License-Identifier/ } });
  return scriptText(path, result.code);
}

const binary = readFileSync(options.wasm);
const gzip = spawnSync('gzip', ['-9', '-n', '-c'], { input: binary, maxBuffer: 64 << 20 });
if (gzip.error || gzip.status !== 0) throw new Error(`gzip failed: ${gzip.error || gzip.stderr}`);
const packed = gzip.stdout.toString('base64');

let html = readFileSync(options.shell, 'utf8');
html = fill(html, 'WebAssembly', `<script type="application/octet-stream" id="orbisan-wasm">${packed}</script>`);
const scripts = [];
for (const path of options.script) scripts.push(await shortened(path));
scripts.push(await shortened(options.runtime));
scripts.push(await shortened(options.loader));
html = fill(html, 'script', `<script>\n${scripts.join('')}</script>`);
html = allowOnly(html);
writeFileSync(`${options.out}.packing`, html);
renameSync(`${options.out}.packing`, options.out);
console.log(`pack_page: ${options.out}: ${Buffer.byteLength(html)} bytes, the WebAssembly's ${binary.length} bytes gzipped as ` +
  `${packed.length} characters of base64`);
