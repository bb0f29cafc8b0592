// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's page in a real browser, driven as a person drives it:
// each control found by its accessible name, every change made with real
// key and mouse events. Every test opens the page afresh and ends by
// checking that it asked the network for nothing, logged no error and kept
// nothing in cookies or storage.
//   node page_test.mjs --browser chromium|firefox --page orbisan.html --modules DIR
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, test } from 'node:test';
import { parseArgs } from 'node:util';

import { launch, loadModules, openPage, pageUrl } from './browser.mjs';

const { values: options } = parseArgs({
  options: { browser: { type: 'string' }, page: { type: 'string' }, modules: { type: 'string' } },
});
const { puppeteer, axeSource } = loadModules(options.modules);
const url = pageUrl(options.page);
const chromium = options.browser === 'chromium';

const White = 'rgb(255, 255, 255)';
const Silver = 'rgb(192, 192, 192)';

let session;
let page;
let requests;
let errors;
// The browser reports each refusal of the page's policy on the console; the
// one test that provokes them says so.
let refusalsExpected;
const Refusal = /Content.Security.Policy|Fetch API cannot load/i;

before(async () => {
  session = await launch(puppeteer, options.browser);
});

after(async () => {
  await session?.close();
});

beforeEach(async () => {
  requests = [];
  errors = [];
  refusalsExpected = false;
  await openWatchedPage();
});

// A new page, watched for requests and logged errors until the test ends;
// prepare runs before the page is opened.
async function openWatchedPage(prepare = async () => {}) {
  page = await session.browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  page.on('request', (request) => {
    if (request.url() !== url) requests.push(request.url());
  });
  const brief = (text) => (text.length > 300 ? `${text.slice(0, 300)}...` : text);
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') errors.push(brief(message.text()));
  });
  page.on('pageerror', (error) => errors.push(brief(String(error))));
  await prepare(page);
  await openPage(page, url);
}

afterEach(async () => {
  const kept = await page.evaluate(() => {
    let stored = 0;
    try {
      stored = localStorage.length + sessionStorage.length;
    } catch {
      // A browser that offers no storage to file:// pages keeps nothing.
    }
    return { cookie: document.cookie, stored };
  });
  await page.close();
  if (refusalsExpected) errors = errors.filter((error) => !Refusal.test(error));
  assert.deepEqual(requests, [], 'the page asked the network');
  assert.deepEqual(errors, [], 'the page logged errors');
  assert.deepEqual(kept, { cookie: '', stored: 0 });
});

async function control(name, role = 'textbox') {
  const handle = await page.$(`aria/${name}[role="${role}"]`);
  assert.ok(handle, `no ${role} is named "${name}"`);
  return handle;
}

async function withControl(key, name) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

async function selectAll() {
  await withControl('KeyA');
}

// Focus the field, select its text and type over it, key by key.
async function typeInto(name, text) {
  await (await control(name)).focus();
  await selectAll();
  await page.keyboard.type(text);
}

async function press(name, role = 'button') {
  await (await control(name, role)).click();
}

// Puts a text on the clipboard as a person would: typed into a result
// field, which nothing reads, then selected and copied.
async function copyToClipboard(text) {
  await typeInto('50% Zone', text);
  await selectAll();
  await withControl('KeyC');
}

async function fieldState(name) {
  return (await control(name)).evaluate((field) => ({
    text: field.value,
    colour: getComputedStyle(field).backgroundColor,
    invalid: field.getAttribute('aria-invalid'),
    // The message a screen reader reads with the field while it is invalid.
    message: document.getElementById(field.getAttribute('aria-errormessage'))?.textContent ?? '',
    focused: document.activeElement === field,
  }));
}

async function text(name) {
  return (await fieldState(name)).text;
}

async function statusLine() {
  return page.$eval('#status', (status) => status.textContent);
}

async function spoken() {
  return page.$eval('[aria-live="polite"]', (region) => region.textContent.replace(/\u00a0$/, ''));
}

// The live region's text as written, with the no-break space that makes the
// same words a change.
async function spokenAsWritten() {
  return page.$eval('[aria-live="polite"]', (region) => region.textContent);
}

function accepted(text) {
  return { text, colour: White, invalid: null, message: '' };
}

function rejected(text, message) {
  return { text, colour: Silver, invalid: 'true', message };
}

// A rejection as the page announces it: with the field's name.
function announcement(name, message) {
  return `${name}: ${message}`;
}

async function expectField(name, expected) {
  const { focused, ...state } = await fieldState(name);
  assert.deepEqual(state, expected, `the field "${name}"`);
}

test('starts as the window does: caption, texts, focus and the results of the start-up values', async () => {
  assert.equal(await page.title(), 'Orbisan 1.0');
  assert.equal(await page.$eval('h1', (caption) => caption.textContent), 'Orbisan 1.0');
  const start = [['F(e/d,a)', '47000'], ['mass', '15'], ['diameter', '3.0'], ['e/d', '1.0'],
    ['tensile strength', '115000'], ['angle', '0'], ['Mean Dispersion', '.3'], ['VLimit', '0'], ['Armor', '0'],
    ['BHN', '237'], ['Std. dev', '0'], ['50% Zone', '0']];
  for (const [name, initial] of start) await expectField(name, accepted(initial));
  assert.equal(await statusLine(), '');
  const first = await fieldState('F(e/d,a)');
  assert.ok(first.focused, 'the focus starts in the first field');
  const selected = await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]);
  assert.deepEqual(selected, [0, 5], 'its whole text is selected, so typing replaces it');
  assert.equal(await (await control('Distance', 'radio')).evaluate((radio) => radio.checked), true);

  await press('Run');
  assert.equal(await text('VLimit'), '1517');
  assert.equal(await text('Armor'), '3.00');
  assert.equal(await spoken(), 'VLimit 1517, Armor 3.00');
  await press('Compute');
  assert.equal(await text('50% Zone'), '0.507');
  assert.equal(await text('Std. dev'), '0.376');
  assert.equal(await spoken(), 'Std. dev 0.376, 50% Zone 0.507');
});

// The page compiles its WebAssembly on the main thread, which some browsers
// refuse for a module of its size.
test('a browser that will not compile on its main thread gets the same page the other way', async () => {
  await page.close();
  await openWatchedPage((fresh) => fresh.evaluateOnNewDocument(() => {
    globalThis.refusedCompilations = 0;
    WebAssembly.Module = function () {
      globalThis.refusedCompilations += 1;
      throw new RangeError('WebAssembly.Module is disallowed on the main thread');
    };
  }));
  assert.equal(await page.evaluate(() => globalThis.refusedCompilations), 1);
  assert.ok((await fieldState('F(e/d,a)')).focused, 'the form started');
  await press('Run');
  assert.equal(await text('VLimit'), '1517');
});

const Calculations = [
  { name: 'mass 16 at angle 60', entries: [['mass', '16'], ['angle', '60']], button: 'Run', results: { VLimit: '2938' } },
  { name: 'mass 99', entries: [['mass', '99']], button: 'Run', results: { VLimit: ' 590' } },
  {
    name: 'diameter 3.3, then e/d 1.25',
    entries: [['diameter', '3.3'], ['e/d', '1.25']],
    button: 'Run',
    results: { Armor: '4.13' },
  },
  // The thickness follows e/d only: a later diameter leaves it alone.
  { name: 'e/d 1.25, then diameter 3.3', entries: [['e/d', '1.25'], ['diameter', '3.3']], button: 'Run', results: { Armor: '3.75' } },
  { name: 'tensile strength 95000', entries: [['tensile strength', '95000']], button: null, results: { BHN: '197' } },
];

for (const { name, entries, button, results } of Calculations) {
  test(`typed values reach the calculation: ${name}`, async () => {
    for (const [field, value] of entries) {
      await typeInto(field, value);
      await expectField(field, accepted(value));
    }
    assert.equal(await statusLine(), '');
    if (button) await press(button);
    for (const [field, expected] of Object.entries(results)) assert.equal(await text(field), expected, field);
  });
}

// The arrow keys move the selection within the group, which is one tab stop.
const DispersionTypes = [
  { keys: [], checked: 'Distance', zone: '0.507', deviation: '0.376' },
  { keys: ['ArrowDown'], checked: 'Minutes', zone: '0.148', deviation: '0.109' },
  { keys: ['ArrowDown', 'ArrowDown'], checked: 'Mils', zone: '0.498', deviation: '0.369' },
  { keys: ['ArrowUp'], checked: 'Mils', zone: '0.498', deviation: '0.369' },
  { keys: ['ArrowRight', 'ArrowLeft'], checked: 'Distance', zone: '0.507', deviation: '0.376' },
];

for (const { keys, checked, zone, deviation } of DispersionTypes) {
  test(`dispersion type ${checked} after ${keys.join(', ') || 'no key'}`, async () => {
    await press('Compute');
    await (await control('Distance', 'radio')).focus();
    for (const key of keys) await page.keyboard.press(key);
    assert.equal(await (await control(checked, 'radio')).evaluate((radio) => radio.checked && radio === document.activeElement), true);
    assert.equal(await text('50% Zone'), '0.507', 'choosing a type changes nothing on screen');
    await press('Compute');
    assert.equal(await text('50% Zone'), zone);
    assert.equal(await text('Std. dev'), deviation);
  });
}

test('a rejected mass is silver, says why, and is announced once', async () => {
  // Typed key by key, "10" is accepted on the way to "100".
  await typeInto('mass', '10');
  await press('Run');
  const atTen = await text('VLimit');
  assert.notEqual(atTen, '1517');
  await (await control('mass')).focus();
  await page.keyboard.press('End');
  await page.keyboard.type('0');
  const message = 'Error out of range (2-99).';
  await expectField('mass', rejected('100', message));
  assert.equal(await statusLine(), message);
  assert.equal(await spoken(), announcement('mass', message));
  const announced = await page.$eval('[aria-live="polite"]', (region) => region.textContent);
  await page.keyboard.type('0');
  await expectField('mass', rejected('1000', message));
  assert.equal(await page.$eval('[aria-live="polite"]', (region) => region.textContent), announced,
    'a further key that leaves the rejection as it was is no news');

  await press('Compute');
  await press('Run');
  assert.equal(await text('VLimit'), atTen, 'Run uses the last accepted mass');
  await typeInto('F(e/d,a)', '47000');
  assert.equal(await statusLine(), '', 'the next change of any field clears the status line');
  await expectField('mass', rejected('1000', message));

  await typeInto('mass', '99');
  await expectField('mass', accepted('99'));
  await press('Run');
  assert.equal(await text('VLimit'), ' 590');
});

// The status line reports the latest change only; a rejection that stands
// while another field's message took its place there is news when the field
// is rejected again, and is said again, though in the same words as before.
test('a standing rejection is announced again when its message comes back to the status line', async () => {
  const mass = 'Error out of range (2-99).';
  await typeInto('mass', '100');
  const first = await spokenAsWritten();
  assert.equal(first.replace(/\u00a0$/, ''), announcement('mass', mass));
  await typeInto('e/d', '9');
  assert.equal(await spoken(), announcement('e/d', 'Error out of range (0.1-5).'));
  await (await control('mass')).focus();
  await page.keyboard.press('End');
  await page.keyboard.type('0');
  await expectField('mass', rejected('1000', mass));
  assert.equal(await statusLine(), mass);
  assert.equal(await spoken(), announcement('mass', mass));
});

const EmptyTexts = [
  { name: 'angle', message: null },
  { name: 'mass', message: 'Error out of range (2-99).' },
];

for (const { name, message } of EmptyTexts) {
  test(`an emptied ${name} field is ${message ? 'rejected' : 'accepted as 0'}`, async () => {
    await (await control(name)).focus();
    await selectAll();
    await page.keyboard.press('Backspace');
    await expectField(name, message ? rejected('', message) : accepted(''));
    assert.equal(await statusLine(), message ?? '');
  });
}

test('a rejected tensile strength empties BHN; an accepted one refills it', async () => {
  await typeInto('tensile strength', '80000');
  await expectField('tensile strength', rejected('80000', 'Error out of range (90000-273000).'));
  assert.equal(await text('BHN'), '');
  await typeInto('tensile strength', '95000');
  assert.equal(await text('BHN'), '197');
});

test('a rejected value pasted from the clipboard, then undone and redone', async () => {
  await copyToClipboard('250');
  await (await control('mass')).focus();
  await selectAll();
  await withControl('KeyV');
  const message = 'Error out of range (2-99).';
  await expectField('mass', rejected('250', message));
  assert.equal(await statusLine(), message);

  await withControl('KeyZ');
  await expectField('mass', accepted('15'));
  assert.equal(await statusLine(), '');

  await page.keyboard.down('Control');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyZ');
  await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
  await expectField('mass', rejected('250', message));
});

test('a text outside Latin-1 is judged as the desktop judges it, and the field keeps it', async () => {
  // U+0135 is no digit, though its low byte is the code of "5": cut to a
  // byte instead of judged as a character, "1\u0135" would pass as 15.
  await typeInto('mass', '1\u0135');
  await expectField('mass', rejected('1\u0135', 'Error out of range (2-99).'));
  await typeInto('mass', '\u00bd');
  await expectField('mass', rejected('\u00bd', 'Error out of range (2-99).'));
});

// How the box is dismissed, and in which field the text faulted: the
// tensile field's fault must leave the "BHN" field as it was too.
const Overflows = [
  { field: 'F(e/d,a)', dismiss: 'Enter, OK being the default button', keys: ['Enter'] },
  { field: 'angle', dismiss: 'Space, OK being the default button', keys: [' '] },
  { field: 'tensile strength', dismiss: 'Escape', keys: ['Escape'] },
  { field: 'mass', dismiss: 'a click on OK', keys: [] },
  { field: 'diameter', dismiss: 'Tab to OK and Space', keys: ['Tab', ' '] },
];

for (const { field, dismiss, keys } of Overflows) {
  test(`1e400 pasted into ${field} opens the overflow box; after ${dismiss} the field keeps its text and the state its value`, async () => {
    // "9" is rejected in e/d at once, with no accepted text on the way.
    await typeInto('e/d', '9');
    const before = 'Error out of range (0.1-5).';
    await copyToClipboard('1e400');
    await (await control(field)).focus();
    await selectAll();
    await withControl('KeyV');

    const box = await page.$('dialog');
    // The box itself has the focus, so that a screen reader reads its
    // caption and message as it opens.
    const shown = await box.evaluate((dialog) => ({
      open: dialog.open,
      modal: dialog.matches(':modal'),
      text: dialog.querySelector('p').textContent,
      focusOnBox: document.activeElement === dialog,
    }));
    assert.deepEqual(shown, { open: true, modal: true, text: 'Floating point overflow.', focusOnBox: true });
    const named = await page.$('aria/orbisan[role="dialog"]');
    assert.ok(named, 'the box is named by its caption for a screen reader');
    assert.equal(await spoken(), '', 'the live region has nothing to say again when the box closes');
    if (keys.length === 0) await press('OK');
    for (const key of keys) await page.keyboard.press(key);

    assert.equal(await box.evaluate((dialog) => dialog.open), false);
    assert.equal((await fieldState(field)).focused, true, 'the focus is back in the field');
    await expectField(field, accepted('1e400'));
    assert.equal(await statusLine(), before, 'the status line is as it was before the change');
    await expectField('e/d', rejected('9', before));
    assert.equal(await text('BHN'), '237');
    await press('Run');
    assert.equal(await text('VLimit'), '1517', 'Run computes with the previous values');
  });
}

// The live region is emptied when the box opens; the same results after it
// are still a change of its text, other than the last text it was given.
test('the same results before and after the overflow box are both announced', async () => {
  await press('Run');
  const before = await spokenAsWritten();
  assert.equal(before.replace(/\u00a0$/, ''), 'VLimit 1517, Armor 3.00');
  await copyToClipboard('1e400');
  await (await control('mass')).focus();
  await selectAll();
  await withControl('KeyV');
  assert.equal(await spokenAsWritten(), '');
  await page.keyboard.press('Escape');
  await press('Run');
  const after = await spokenAsWritten();
  assert.equal(after.replace(/\u00a0$/, ''), 'VLimit 1517, Armor 3.00');
  assert.notEqual(after, before);
});

test('Tab visits the controls in the window\'s order', async () => {
  const order = [['F(e/d,a)', 'textbox'], ['mass', 'textbox'], ['diameter', 'textbox'], ['e/d', 'textbox'],
    ['tensile strength', 'textbox'], ['VLimit', 'textbox'], ['Run', 'button'], ['angle', 'textbox'],
    ['Armor', 'textbox'], ['BHN', 'textbox'], ['Mean Dispersion', 'textbox'], ['Distance', 'radio'],
    ['50% Zone', 'textbox'], ['Compute', 'button'], ['Std. dev', 'textbox']];
  const visited = [];
  for (const [name, role] of order) {
    if (visited.length > 0) await page.keyboard.press('Tab');
    const focused = await (await control(name, role)).evaluate((element) => element === document.activeElement);
    visited.push(focused ? name : `not ${name}`);
  }
  assert.deepEqual(visited, order.map(([name]) => name));
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await (await control('Compute', 'button')).evaluate((element) => element === document.activeElement), true);
});

test('Tab into a field selects its text, so typing replaces it', async () => {
  await page.keyboard.press('Tab');
  await page.keyboard.type('16');
  await expectField('mass', accepted('16'));
});

test('at 360 pixels wide nothing scrolls sideways and every control is large enough to touch', async () => {
  await page.setViewport({ width: 360, height: 640 });
  const extent = await page.evaluate(() => {
    const controls = Array.from(document.querySelectorAll('input[type="text"], button, .type-item'));
    return {
      width: document.documentElement.scrollWidth,
      smallest: Math.min(...controls.filter((c) => !c.closest('dialog')).map((c) => c.getBoundingClientRect().height)),
      fontSize: parseFloat(getComputedStyle(document.querySelector('input')).fontSize),
    };
  });
  assert.ok(extent.width <= 360, `the page is ${extent.width} pixels wide`);
  assert.ok(extent.smallest >= 24, `a control is ${extent.smallest} pixels high`);
  assert.ok(extent.fontSize >= 16, `the fields' text is ${extent.fontSize} pixels`);
});

// Scored at the start, with a rejected field and with the error box open.
const AxeStates = [
  { name: 'at start', prepare: async () => {} },
  { name: 'with a rejected field', prepare: async () => typeInto('mass', '100') },
  {
    name: 'with the error box open',
    prepare: async () => {
      await copyToClipboard('1e400');
      await (await control('mass')).focus();
      await selectAll();
      await withControl('KeyV');
    },
  },
];

for (const { name, prepare } of AxeStates) {
  test(`axe-core finds no violation ${name}`, async (t) => {
    await prepare();
    await page.evaluate(axeSource);
    const { violations, summary } = await page.evaluate(async () => {
      const results = await globalThis.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
        // This check wants a field's error message to be a live region
        // itself, or the field's description too, so that it is heard as
        // it appears. The page's messages are neither, by design: the page
        // announces each rejection, with the field's name, through its one
        // live region, and the tests above and the Orca test check that it
        // is heard once. A live message would be heard again whenever the
        // error box closes, and a description a second time at the key.
        // (The check's option for exempting some messages does not reach
        // it in this axe-core.)
        checks: { 'aria-errormessage': { enabled: false } },
      });
      return {
        violations: results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
        summary: `axe-core ${results.testEngine.version}: ${results.violations.length} violations, ` +
          `${results.passes.length} rules passed, ${results.incomplete.length} incomplete`,
      };
    });
    // What the rules found, in the log, for a reader who wants more than "ok".
    t.diagnostic(summary);
    assert.deepEqual(violations, []);
  });
}

test('an input method composes freely and its committed text is judged once', { skip: !chromium && 'needs the DevTools input method calls' }, async () => {
  const client = await page.createCDPSession();
  await (await control('mass')).focus();
  await selectAll();
  for (const composing of ['1', '10', '100']) {
    await client.send('Input.imeSetComposition', { text: composing, selectionStart: composing.length, selectionEnd: composing.length });
    await expectField('mass', accepted(composing));
    assert.equal(await statusLine(), '');
  }
  await client.send('Input.insertText', { text: '100' });
  await expectField('mass', rejected('100', 'Error out of range (2-99).'));
  assert.equal(await spoken(), announcement('mass', 'Error out of range (2-99).'));
});

test('the page\'s policy refuses every request and every script but its own', async () => {
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
  assert.match(policy, /^default-src 'none';/);
  assert.doesNotMatch(policy, /unsafe-inline|connect-src|https?:|data:/);
  const refused = await page.evaluate(async () => {
    // Not the page's own file: Firefox lets a file:// page read files beside
    // it whatever its policy says; the page itself never asks.
    const attempts = ['http://127.0.0.1:9/', 'https://127.0.0.1:9/', 'data:,x'];
    const outcomes = await Promise.all(attempts.map((url) => fetch(url).then(() => 'fetched', () => 'refused')));
    const script = document.createElement('script');
    script.textContent = 'globalThis.injected = true;';
    document.body.appendChild(script);
    return { outcomes, injected: globalThis.injected === true };
  });
  assert.deepEqual(refused, { outcomes: ['refused', 'refused', 'refused'], injected: false });
  refusalsExpected = true;
});
