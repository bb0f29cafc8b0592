// SPDX-License-Identifier: GPL-3.0-or-later
// Safari's engine for the page's tests: WebKitGTK's MiniBrowser driven
// through WebKitWebDriver (W3C WebDriver classic, spoken over HTTP with
// node's fetch), behind the part of puppeteer's API that the tests use, so
// that the same tests run in it. Needs an X server (tools/x-session.sh).
//
// WebDriver classic runs no script before a page's own and watches neither
// requests nor console messages. So goto() opens a copy of the page (file://
// only) with one script put before the page's security policy and script:
// it keeps what the page logs and its uncaught errors for the 'console' and
// 'pageerror' listeners, logs what the page's policy refuses, and runs what
// evaluateOnNewDocument gave; requests that went through are read from the
// page's resource timing. Each such stand-in, and what cannot be done at
// all, is told to the session's onLimitation.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';

// Debian installs MiniBrowser beside WebKitGTK's other helpers.
export function miniBrowserPath() {
  for (const triplet of readdirSync('/usr/lib').filter((name) => /-linux-gnu/.test(name))) {
    const folder = join('/usr/lib', triplet);
    for (const api of readdirSync(folder).filter((name) => /^webkit2gtk-4\.\d$/.test(name)).sort().reverse()) {
      const path = join(folder, api, 'MiniBrowser');
      if (existsSync(path)) return path;
    }
  }
  throw new Error('no MiniBrowser: install webkit2gtk-driver (tools/deps/web.txt)');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

class WebDriverError extends Error {
  constructor(method, path, value) {
    super(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    this.code = value.error;
  }
}

// Runs in the page before its own script, in the copy that goto() opens:
// what the page logs, its uncaught errors, and which resources it fetched
// are kept until the adapter drains them.
function instrumentation() {
  const kept = [];
  const describe = (value) => {
    if (value instanceof Error) return value.stack && value.stack.includes(value.message) ? value.stack : `${value}`;
    if (typeof value === 'object' && value !== null) {
      try {
        return JSON.stringify(value);
      } catch {
        return String(value);
      }
    }
    return String(value);
  };
  for (const type of ['log', 'debug', 'info', 'warn', 'error']) {
    const original = console[type].bind(console);
    console[type] = (...args) => {
      kept.push({ event: 'console', type, text: args.map(describe).join(' ') });
      original(...args);
    };
  }
  addEventListener('error', (event) => {
    kept.push({ event: 'pageerror', text: event.error ? describe(event.error) : event.message });
  });
  addEventListener('unhandledrejection', (event) => {
    kept.push({ event: 'pageerror', text: `Uncaught (in promise) ${describe(event.reason)}` });
  });
  // A request the page's policy refuses never starts; the refusal is logged
  // as Chromium and WebKit log it on their consoles.
  document.addEventListener('securitypolicyviolation', (event) => {
    kept.push({
      event: 'console',
      type: 'error',
      text: `Refused to load ${event.blockedURI}: it violates the Content Security Policy directive ${event.violatedDirective}`,
    });
  });
  let resourcesSeen = 0;
  Object.defineProperty(globalThis, '__webdriverDrain', {
    value: () => {
      const resources = performance.getEntriesByType('resource').slice(resourcesSeen);
      resourcesSeen += resources.length;
      return kept.splice(0).concat(resources.map((entry) => ({ event: 'request', url: entry.name })));
    },
  });
}

// The in-page part of evaluate(): the function's value, or its error, as
// JSON, with what the page kept since the last call. The function's source
// stands in the script itself: the page's policy forbids eval.
function evaluateScript(source) {
  return `
    const done = arguments[arguments.length - 1];
    const args = Array.prototype.slice.call(arguments, 0, -1);
    const drained = () => (globalThis.__webdriverDrain ? globalThis.__webdriverDrain() : []);
    new Promise((resolve) => { resolve((${source}).apply(null, args)); }).then(
      (value) => done(JSON.stringify({ value, undefined: value === undefined, kept: drained() })),
      (error) => done(JSON.stringify({ error: error instanceof Error ? (error.stack || String(error)) : String(error), kept: drained() })));
  `;
}

// Candidates for puppeteer's aria/NAME[role="ROLE"] selector: the rendered
// elements that may have the role, those whose name a simple reading of
// their labels gives first. The driver's own computed role and label decide.
const AriaCandidatesScript = `
  const [name, role] = arguments;
  const Selectors = {
    textbox: 'input:not([type]), input[type="text"], input[type="search"], input[type="email"], input[type="tel"], input[type="url"], textarea, [role="textbox"]',
    button: 'button, input[type="button"], input[type="submit"], input[type="reset"], [role="button"]',
    radio: 'input[type="radio"], [role="radio"]',
    checkbox: 'input[type="checkbox"], [role="checkbox"]',
    dialog: 'dialog, [role="dialog"]',
    alertdialog: '[role="alertdialog"]',
    link: 'a[href], [role="link"]',
    heading: 'h1, h2, h3, h4, h5, h6, [role="heading"]',
    img: 'img, svg, [role="img"], [role="image"]',
    image: 'img, svg, [role="img"], [role="image"]',
    table: 'table, [role="table"]',
    group: 'fieldset, details, [role="group"]',
    radiogroup: '[role="radiogroup"], fieldset',
    combobox: 'select, input[list], [role="combobox"]',
    spinbutton: 'input[type="number"], [role="spinbutton"]',
    listbox: 'select[multiple], select[size], [role="listbox"]',
    region: 'section, [role="region"]',
    figure: 'figure, [role="figure"]',
    status: 'output, [role="status"]',
    alert: '[role="alert"]',
  };
  const text = (value) => (value || '').replace(/\\s+/g, ' ').trim();
  const guess = (element) => {
    const labelledBy = element.getAttribute('aria-labelledby');
    if (labelledBy) return text(labelledBy.split(/\\s+/).map((id) => document.getElementById(id)?.textContent ?? '').join(' '));
    if (element.hasAttribute('aria-label')) return text(element.getAttribute('aria-label'));
    if (element.labels && element.labels.length) return text(Array.from(element.labels).map((label) => label.textContent).join(' '));
    if (element.localName === 'fieldset') return text(element.querySelector('legend')?.textContent);
    if (element.localName === 'img') return text(element.alt);
    return text(element.textContent);
  };
  const rendered = (element) => element.getClientRects().length > 0 && !element.closest('[aria-hidden="true"]');
  const all = Array.from(document.querySelectorAll(Selectors[role] || '[role="' + role + '"], body *')).filter(rendered);
  return all.filter((element) => guess(element) === name).concat(all.filter((element) => guess(element) !== name));
`;

// Roles that puppeteer and WebKit name differently: Chromium calls an img
// "image".
const SameRoles = { image: ['image', 'img'], img: ['img', 'image'] };

// puppeteer's key names as WebDriver's key values.
const Keys = {
  Control: '\uE009',
  Shift: '\uE008',
  Alt: '\uE00A',
  Meta: '\uE03D',
  Enter: '\uE007',
  Escape: '\uE00C',
  Tab: '\uE004',
  Backspace: '\uE003',
  Delete: '\uE017',
  Insert: '\uE016',
  Home: '\uE011',
  End: '\uE010',
  PageUp: '\uE00E',
  PageDown: '\uE00F',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Space: ' ',
};

function keyValue(key) {
  if (Keys[key]) return Keys[key];
  const letter = /^Key([A-Z])$/.exec(key);
  if (letter) return letter[1].toLowerCase();
  const digit = /^Digit(\d)$/.exec(key);
  if (digit) return digit[1];
  if ([...key].length === 1) return key;
  throw new Error(`the WebKit adapter knows no key "${key}"`);
}

class Session {
  constructor(base, id, onLimitation) {
    this.base = base;
    this.id = id;
    this.onLimitation = onLimitation;
    this.current = null;
  }

  async call(method, path, body) {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) throw new WebDriverError(method, path, value);
    return value;
  }

  limitation(text) {
    this.onLimitation?.(`WebKit: ${text}`);
  }
}

class Keyboard {
  constructor(page) {
    this.page = page;
  }

  async perform(actions) {
    await this.page.use();
    await this.page.session.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  down(key) {
    return this.perform([{ type: 'keyDown', value: keyValue(key) }]);
  }

  up(key) {
    return this.perform([{ type: 'keyUp', value: keyValue(key) }]);
  }

  press(key) {
    const value = keyValue(key);
    return this.perform([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
  }

  type(text) {
    return this.perform([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
  }
}

class ElementHandle {
  constructor(page, reference) {
    this.page = page;
    this.reference = reference;
  }

  get id() {
    return this.reference[ElementKey];
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, this, ...args);
  }

  focus() {
    return this.evaluate((element) => element.focus());
  }

  async click() {
    await this.page.use();
    await this.page.session.call('POST', `/element/${this.id}/click`, {});
  }

  toJSON() {
    return this.reference;
  }
}

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.session = browser.session;
    this.handle = handle;
    this.keyboard = new Keyboard(this);
    this.listeners = { console: [], pageerror: [], request: [] };
    this.newDocumentScripts = [];
    this.chrome = { width: 0, height: 0 };
    this.size = null;
    this.addresses = new Map();
  }

  // The session has one current window: this page's, before each command.
  async use() {
    if (this.session.current !== this.handle) {
      await this.session.call('POST', '/window', { handle: this.handle });
      this.session.current = this.handle;
    }
  }

  on(event, listener) {
    if (!this.listeners[event]) throw new Error(`the WebKit adapter has no '${event}' event`);
    this.listeners[event].push(listener);
    if (event === 'request') {
      this.session.limitation('the driver cannot watch requests; what the page\'s policy refused is logged as an ' +
        'error, as Chromium logs it, and its resource timing lists what it fetched');
    } else if (event === 'console') {
      this.session.limitation('the driver cannot watch the console; a listener put before the page\'s script keeps its messages');
    }
    return this;
  }

  dispatch(kept) {
    for (const item of kept) {
      if (item.event === 'console') {
        const message = { type: () => item.type, text: () => item.text };
        for (const listener of this.listeners.console) listener(message);
      } else if (item.event === 'pageerror') {
        for (const listener of this.listeners.pageerror) listener(new Error(item.text));
      } else {
        const request = { url: () => this.addresses.get(item.url) ?? item.url };
        for (const listener of this.listeners.request) listener(request);
      }
    }
  }

  async evaluate(fn, ...args) {
    await this.use();
    if (typeof fn === 'string') {
      await this.session.call('POST', '/execute/sync', { script: fn, args: [] });
      return undefined;
    }
    return this.evaluateSource(fn.toString(), args);
  }

  async evaluateSource(source, args) {
    await this.use();
    const answer = JSON.parse(await this.session.call('POST', '/execute/async', { script: evaluateScript(source), args }));
    this.dispatch(answer.kept);
    if ('error' in answer) throw new Error(`Evaluation failed: ${answer.error}`);
    return answer.undefined ? undefined : answer.value;
  }

  evaluateOnNewDocument(fn, ...args) {
    const source = typeof fn === 'string' ? fn : `(${fn})(...${JSON.stringify(args)});`;
    this.newDocumentScripts.push(source);
  }

  // A copy of the page with the adapter's script before the page's policy
  // and its own script, in a folder of its own under the same file name.
  prepared(address) {
    const url = new URL(address);
    if (url.protocol !== 'file:') throw new Error(`the WebKit adapter opens file:// pages only, not ${address}`);
    const path = fileURLToPath(url);
    const html = readFileSync(path, 'utf8');
    const script = `<script>(${instrumentation})();\n${this.newDocumentScripts.join('\n')}</script>\n`;
    if (/<\/script/i.test(script.slice(8, -10))) throw new Error('a script for the new document holds "</script"');
    const places = [/<meta http-equiv="Content-Security-Policy"/i, /<script/i, /<body/i]
      .map((pattern) => html.search(pattern)).filter((at) => at >= 0);
    const at = places.length ? Math.min(...places) : 0;
    const copy = join(mkdtempSync(join(this.browser.scratch, 'page-')), basename(path));
    writeFileSync(copy, html.slice(0, at) + script + html.slice(at));
    const opened = pathToFileURL(copy);
    opened.search = url.search;
    opened.hash = url.hash;
    this.addresses.set(opened.href, address);
    return opened.href;
  }

  async drain() {
    await this.use();
    const kept = await this.session.call('POST', '/execute/sync', {
      script: 'return globalThis.__webdriverDrain ? globalThis.__webdriverDrain() : [];',
      args: [],
    });
    this.dispatch(kept);
  }

  async goto(address) {
    await this.drain();
    await this.session.call('POST', '/url', { url: this.prepared(address) });
  }

  async url() {
    await this.use();
    const current = await this.session.call('GET', '/url');
    return this.addresses.get(current) ?? current;
  }

  async waitForFunction(fn, options = {}, ...args) {
    const timeout = options.timeout ?? 30000;
    const start = Date.now();
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() - start > timeout) throw new Error(`waitForFunction timed out after ${timeout} ms`);
      await new Promise((resolve) => { setTimeout(resolve, 50); });
    }
  }

  async title() {
    await this.use();
    return this.session.call('GET', '/title');
  }

  // The window's outer size less its inner size is the browser's chrome;
  // the window manager's minimum width may leave the page wider than asked.
  async setViewport({ width, height }) {
    await this.use();
    for (let attempt = 0; attempt < 2; ++attempt) {
      await this.session.call('POST', '/window/rect', { width: width + this.chrome.width, height: height + this.chrome.height });
      const [outer, inner] = await Promise.all([
        this.session.call('GET', '/window/rect'),
        this.session.call('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight];', args: [] }),
      ]);
      this.chrome = { width: outer.width - inner[0], height: outer.height - inner[1] };
      this.size = { width: inner[0], height: inner[1] };
      if (inner[0] === width && inner[1] === height) return;
    }
    if (this.size.width !== width) {
      this.session.limitation(`the window cannot be made ${width} pixels wide; the page is ${this.size.width} pixels wide`);
    }
  }

  viewport() {
    return this.size;
  }

  async $(selector) {
    await this.use();
    const aria = /^aria\/(.*?)(?:\[role="([^"]+)"\])?$/.exec(selector);
    if (aria) return this.ariaElement(aria[1], aria[2]);
    try {
      return new ElementHandle(this, await this.session.call('POST', '/element', { using: 'css selector', value: selector }));
    } catch (error) {
      if (error.code === 'no such element') return null;
      throw error;
    }
  }

  async ariaElement(name, role) {
    const candidates = await this.session.call('POST', '/execute/sync', { script: AriaCandidatesScript, args: [name, role ?? ''] });
    for (const reference of candidates) {
      const id = reference[ElementKey];
      const [computedRole, computedLabel] = await Promise.all([
        this.session.call('GET', `/element/${id}/computedrole`),
        this.session.call('GET', `/element/${id}/computedlabel`),
      ]);
      const roles = SameRoles[role] ?? [role];
      if ((!role || roles.includes(computedRole)) && computedLabel === name) return new ElementHandle(this, reference);
    }
    return null;
  }

  async $eval(selector, fn, ...args) {
    if (selector.startsWith('aria/')) {
      const element = await this.$(selector);
      if (!element) throw new Error(`failed to find element matching selector "${selector}"`);
      return element.evaluate(fn, ...args);
    }
    return this.evaluateSource(`(selector, ...rest) => {
      const element = document.querySelector(selector);
      if (!element) throw new Error('failed to find element matching selector "' + selector + '"');
      return (${fn})(element, ...rest);
    }`, [selector, ...args]);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluateSource(`(selector, ...rest) => (${fn})(Array.from(document.querySelectorAll(selector)), ...rest)`,
      [selector, ...args]);
  }

  async screenshot({ path } = {}) {
    await this.use();
    const png = Buffer.from(await this.session.call('GET', '/screenshot'), 'base64');
    if (path) writeFileSync(path, png);
    return png;
  }

  createCDPSession() {
    throw new Error('WebKit has no DevTools protocol');
  }

  async close() {
    await this.drain();
    await this.session.call('DELETE', '/actions');
    await this.session.call('DELETE', '/window');
    this.session.current = null;
    await this.session.call('POST', '/window', { handle: this.browser.home });
    this.session.current = this.browser.home;
  }
}

class Browser {
  constructor(session, home, scratch) {
    this.session = session;
    this.home = home;
    this.scratch = scratch;
  }

  async newPage() {
    const { handle } = await this.session.call('POST', '/window/new', { type: 'tab' });
    const page = new Page(this, handle);
    await page.use();
    return page;
  }
}

// Starts WebKitWebDriver on a free port and one MiniBrowser session, with a
// private HOME, removed by close().
export async function launchWebKit({ onLimitation } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'orbisan-webkit-'));
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const log = [];
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'),
      XDG_DATA_HOME: join(home, '.local', 'share') },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  for (const stream of [driver.stdout, driver.stderr]) {
    stream.on('data', (chunk) => {
      log.push(chunk.toString());
      if (log.length > 200) log.shift();
    });
  }
  const exited = new Promise((resolve) => { driver.on('exit', resolve); });
  const stop = async () => {
    driver.kill();
    await exited;
    rmSync(home, { recursive: true, force: true });
  };
  try {
    for (let waited = 0; ; waited += 100) {
      try {
        if ((await (await fetch(`${base}/status`)).json()).value.ready) break;
      } catch {
        // Not listening yet.
      }
      if (waited > 20000) throw new Error('WebKitWebDriver did not start');
      await new Promise((resolve) => { setTimeout(resolve, 100); });
    }
    const response = await fetch(`${base}/session`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowserPath(), args: ['--automation'] } } },
      }),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`no WebKit session: ${value.error}: ${value.message}`);
    const session = new Session(base, value.sessionId, onLimitation);
    await session.call('POST', '/timeouts', { script: 120000 });
    const browser = new Browser(session, await session.call('GET', '/window'), home);
    session.current = browser.home;
    return {
      browser,
      session,
      async close() {
        try {
          await fetch(`${base}/session/${session.id}`, { method: 'DELETE' });
        } finally {
          await stop();
        }
      },
    };
  } catch (error) {
    await stop();
    error.message += `\nWebKitWebDriver said:\n${log.join('').slice(-4000)}`;
    throw error;
  }
}
