// SPDX-License-Identifier: GPL-3.0-or-later
// What keeps the page from starting, made on purpose for its tests and its
// pictures: a browser without what the page needs, a damaged copy of the
// page, a start that throws or faults.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// What the page says, in its alert region, for each kind of failure.
export const CannotStart = {
  browser: 'This calculator cannot start in this browser: the browser does not run WebAssembly, or has it turned ' +
    'off. A current Firefox, Chrome, Edge or Safari with its usual settings runs it.',
  damaged: 'This calculator cannot start: this copy of the page is damaged. Download or copy the page again.',
  error: 'This calculator cannot start: an error stopped it while it was starting. The browser\'s developer console ' +
    'shows the error.',
};

// Each runs in the page before the page's own script (puppeteer's
// evaluateOnNewDocument), so each must hold all it uses.
export const Before = {
  // Safari before 16.4 and Firefox before 113.
  noDecompressionStream: () => {
    delete globalThis.DecompressionStream;
  },
  noBase64Decoder: () => {
    delete Uint8Array.fromBase64;
  },
  // Turned off, as some browsers' strictest security settings do.
  noWebAssembly: () => {
    delete globalThis.WebAssembly;
  },
  // Every function the WebAssembly imports throws. The module's first call
  // out is from its static constructors, which the runtime runs as it
  // starts.
  importsThatThrow: () => {
    const throwing = (imports) => Object.fromEntries(Object.entries(imports).map(([space, functions]) =>
      [space, Object.fromEntries(Object.entries(functions).map(([name, value]) => [name, typeof value === 'function'
        ? () => { throw new Error(`the import ${name} fails on purpose`); }
        : value]))]));
    const { Instance, instantiate } = WebAssembly;
    WebAssembly.Instance = function (module, imports) {
      return new Instance(module, throwing(imports));
    };
    WebAssembly.instantiate = (bytes, imports) => instantiate(bytes, throwing(imports));
  },
  // The binding hands each outcome over as a JSON text that it parses with
  // JSON.parse: the first is the design from startForm.
  startFormThrows: () => {
    const { parse } = JSON;
    JSON.parse = function () {
      JSON.parse = parse;
      throw new SyntaxError('the design cannot be read, on purpose');
    };
  },
  startFormFaults: () => {
    const { parse } = JSON;
    JSON.parse = function () {
      JSON.parse = parse;
      return { verdict: 'fault', message: 'Floating point overflow.' };
    };
  },
};

const BlockStart = '<script type="application/octet-stream" id="orbisan-wasm">';

// The page's data block damaged as a copy or a download can damage it.
export const Damage = {
  'one character changed': (block) => {
    const at = Math.floor(block.length / 2);
    return block.slice(0, at) + (block[at] === 'A' ? 'B' : 'A') + block.slice(at + 1);
  },
  // Cut at a whole number of base64 groups, so that the text still decodes.
  'cut short': (block) => block.slice(0, Math.floor(block.length / 8) * 4),
  'no longer base64': (block) => `${block.slice(0, 100)}*${block.slice(101)}`,
};

// Copies of the page with a damaged data block, in a folder of their own.
export class DamagedCopies {
  constructor(pagePath) {
    this.html = readFileSync(pagePath, 'utf8');
    this.folder = mkdtempSync(join(tmpdir(), 'orbisan-damaged-'));
  }

  write(damage) {
    const start = this.html.indexOf(BlockStart) + BlockStart.length;
    const end = this.html.indexOf('</script>', start);
    if (start < BlockStart.length || end < 0) throw new Error('the page has no WebAssembly data block');
    const path = join(this.folder, `${damage.replace(/\W+/g, '-')}.html`);
    writeFileSync(path, this.html.slice(0, start) + Damage[damage](this.html.slice(start, end)) + this.html.slice(end));
    return path;
  }

  remove() {
    rmSync(this.folder, { recursive: true, force: true });
  }
}
