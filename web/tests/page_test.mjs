// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's page in a real browser, driven as a person drives it:
// each control found by its accessible name, every change made with real
// key and mouse events. Every test opens the page afresh and ends by
// checking that it asked the network for nothing, logged no error and kept
// nothing in cookies or storage.
//   node page_test.mjs --browser chromium|firefox|webkit --page orbisan.html --modules DIR
// (webkit under an X server: tools/x-session.sh node page_test.mjs ...)
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, test } from 'node:test';
import { parseArgs } from 'node:util';

import { launch, loadModules, openPage, pageUrl } from './browser.mjs';
import { Before, CannotStart, DamagedCopies } from './start_failures.mjs';

const { values: options } = parseArgs({
  options: { browser: { type: 'string' }, page: { type: 'string' }, modules: { type: 'string' } },
});
const { puppeteer, axeSource } = loadModules(options.modules);
const url = pageUrl(options.page);
const chromium = options.browser === 'chromium';
const webkit = options.browser === 'webkit';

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

// What WebKit's driver cannot do as the others do goes into the log of the
// test it concerns.
let currentTest;

before(async () => {
  session = await launch(puppeteer, options.browser, {
    onLimitation: (what) => say(what),
  });
});

// Once per test, each thing said.
let said = new Set();
function say(what) {
  if (!currentTest || said.has(what)) return;
  said.add(what);
  currentTest.diagnostic(`${currentTest.name}: ${what}`);
}

after(async () => {
  await session?.close();
});

beforeEach(async (t) => {
  currentTest = t;
  said = new Set();
  requests = [];
  errors = [];
  refusalsExpected = false;
  await openWatchedPage();
});

// A new page, watched for requests and logged errors until the test ends;
// prepare runs before the page is opened, which is opened at the address
// given, the page's own by default, and opened waits until it is ready.
async function openWatchedPage(prepare = async () => {}, address = url, opened = openPage) {
  page = await session.browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  page.on('request', (request) => {
    if (request.url().split('#')[0] !== address.split('#')[0]) requests.push(request.url());
  });
  const brief = (text) => (text.length > 300 ? `${text.slice(0, 300)}...` : text);
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') errors.push(brief(message.text()));
  });
  page.on('pageerror', (error) => errors.push(brief(String(error))));
  await prepare(page);
  await opened(page, address);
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

// WebKitGTK binds its undo and redo keys in the browser's window, which the
// driver's keys do not pass through: there the editing command that the keys
// stand for is given instead.
async function undo() {
  if (webkit) {
    say('WebKit: the driver\'s Ctrl+Z does not reach WebKitGTK\'s undo key; document.execCommand(\'undo\') stands in for it');
    await page.evaluate(() => document.execCommand('undo'));
    return;
  }
  await withControl('KeyZ');
}

async function redo() {
  if (webkit) {
    say('WebKit: the driver\'s Ctrl+Shift+Z does not reach WebKitGTK\'s redo key; document.execCommand(\'redo\') stands in for it');
    await page.evaluate(() => document.execCommand('redo'));
    return;
  }
  await page.keyboard.down('Control');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyZ');
  await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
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

// What a browser may lack that the page has a way round: its own gunzip
// where there is no DecompressionStream, a loop over the characters where
// there is no base64 decoder.
const Fallbacks = [
  { name: 'without DecompressionStream', before: [Before.noDecompressionStream] },
  { name: 'without Uint8Array.fromBase64', before: [Before.noBase64Decoder] },
  { name: 'without either', before: [Before.noDecompressionStream, Before.noBase64Decoder] },
];

for (const { name, before } of Fallbacks) {
  test(`a browser ${name} gets the same page`, async () => {
    await page.close();
    await openWatchedPage(async (fresh) => {
      for (const script of before) await fresh.evaluateOnNewDocument(script);
    });
    assert.ok((await fieldState('F(e/d,a)')).focused, 'the form started');
    await press('Run');
    assert.equal(await text('VLimit'), '1517');
  });
}

let damagedCopies;

// The page cannot start: it says so in its alert region, which it had
// before, so that a screen reader speaks the change.
async function openFailedPage(opening, address) {
  await opening.evaluateOnNewDocument(() => {
    globalThis.alertChanges = [];
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.target.id === 'start-failure') globalThis.alertChanges.push(change.target.textContent);
      }
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  await opening.goto(address);
  await opening.waitForFunction(() => document.getElementById('start-failure')?.textContent);
}

// Each with what the page says and what it logs, in the error's own words.
const StartFailures = [
  { name: 'a browser without WebAssembly', before: [Before.noWebAssembly], shown: CannotStart.browser, logged: /no WebAssembly/ },
  { name: 'a data block with one character changed', damage: 'one character changed', shown: CannotStart.damaged, logged: /Error/ },
  {
    name: 'a data block with one character changed, unpacked by the page\'s own gunzip',
    before: [Before.noDecompressionStream],
    damage: 'one character changed',
    shown: CannotStart.damaged,
    logged: /DamagedData: damaged gzip data/,
  },
  { name: 'a data block cut short', damage: 'cut short', shown: CannotStart.damaged, logged: /Error/ },
  {
    name: 'a data block cut short, unpacked by the page\'s own gunzip',
    before: [Before.noDecompressionStream],
    damage: 'cut short',
    shown: CannotStart.damaged,
    logged: /DamagedData: damaged gzip data/,
  },
  { name: 'a data block that is no longer base64', damage: 'no longer base64', shown: CannotStart.damaged, logged: /Error/ },
  {
    name: 'a module whose start throws',
    before: [Before.importsThatThrow],
    shown: CannotStart.error,
    logged: /fails on purpose/,
  },
  { name: 'a startForm that throws', before: [Before.startFormThrows], shown: CannotStart.error, logged: /SyntaxError: the design cannot be read/ },
  { name: 'a startForm that returns a fault', before: [Before.startFormFaults], shown: CannotStart.error, logged: /Floating point overflow/ },
];

for (const { name, before = [], damage, shown, logged } of StartFailures) {
  test(`${name}: the page says it cannot start, aloud, and logs the error once`, async () => {
    await page.close();
    damagedCopies ??= new DamagedCopies(options.page);
    const address = damage ? pageUrl(damagedCopies.write(damage)) : url;
    await openWatchedPage(async (fresh) => {
      for (const script of before) await fresh.evaluateOnNewDocument(script);
    }, address, openFailedPage);
    const failure = await page.$eval('#start-failure', (region) => ({
      text: region.textContent,
      role: region.getAttribute('role'),
      seen: region.getBoundingClientRect().height > 0 && getComputedStyle(region).visibility === 'visible',
      changes: globalThis.alertChanges,
      controls: document.querySelectorAll('input, button:not(dialog button)').length,
      clientShown: document.getElementById('client').getBoundingClientRect().height > 0,
    }));
    assert.deepEqual(failure, { text: shown, role: 'alert', seen: true, changes: [shown], controls: 0, clientShown: false });
    // A round trip more, for a second log to arrive if there were one.
    await page.evaluate(() => new Promise((resolve) => { setTimeout(resolve, 100); }));
    assert.equal(errors.length, 1, `one error logged: ${JSON.stringify(errors)}`);
    assert.match(errors[0], /^Orbisan cannot start: /);
    assert.match(errors[0], logged);
    errors = [];
  });
}

after(() => damagedCopies?.remove());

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
  {
    keys: ['ArrowUp'],
    checked: 'Mils',
    zone: '0.498',
    deviation: '0.369',
    webkit: {
      checked: 'Distance',
      zone: '0.507',
      deviation: '0.376',
      why: 'ArrowUp on the first radio button stays there in WebKitGTK, where Chromium and Firefox go round to the last',
    },
  },
  { keys: ['ArrowRight', 'ArrowLeft'], checked: 'Distance', zone: '0.507', deviation: '0.376' },
];

for (const row of DispersionTypes) {
  const { keys, checked } = row;
  test(`dispersion type ${checked} after ${keys.join(', ') || 'no key'}`, async () => {
    const expected = webkit && row.webkit ? row.webkit : row;
    if (expected.why) say(`WebKit: ${expected.why}`);
    await press('Compute');
    await (await control('Distance', 'radio')).focus();
    for (const key of keys) await page.keyboard.press(key);
    assert.equal(await (await control(expected.checked, 'radio')).evaluate((radio) => radio.checked && radio === document.activeElement), true);
    assert.equal(await text('50% Zone'), '0.507', 'choosing a type changes nothing on screen');
    await press('Compute');
    assert.equal(await text('50% Zone'), expected.zone);
    assert.equal(await text('Std. dev'), expected.deviation);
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

  await undo();
  await expectField('mass', accepted('15'));
  assert.equal(await statusLine(), '');

  await redo();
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
  // As narrow as the browser's window allows, which may be wider (the log says so).
  const { width } = page.viewport();
  const extent = await page.evaluate(() => {
    const controls = Array.from(document.querySelectorAll('input[type="text"], button, .type-item'));
    return {
      width: document.documentElement.scrollWidth,
      smallest: Math.min(...controls.filter((c) => !c.closest('dialog')).map((c) => c.getBoundingClientRect().height)),
      fontSize: parseFloat(getComputedStyle(document.querySelector('input')).fontSize),
    };
  });
  assert.ok(extent.width <= width, `the page is ${extent.width} pixels wide in a ${width} pixel window`);
  assert.ok(extent.smallest >= 24, `a control is ${extent.smallest} pixels high`);
  assert.ok(extent.fontSize >= 16, `the fields' text is ${extent.fontSize} pixels`);
});

// Scored at the start, with a rejected field and with the error box open.
const AxeStates = [
  { name: 'at start', prepare: async () => {} },
  { name: 'with VLimit over angle drawn and its chart walked', prepare: async () => {
    await press('Run');
    await (await chart('angle')).focus();
    await page.keyboard.press('ArrowRight');
  } },
  { name: 'with VLimit over e/d drawn', prepare: async () => {
    await press('Run');
    await press('over e/d', 'radio');
  } },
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

test('an input method composes freely and its committed text is judged once', {
  skip: !chromium && `needs the DevTools protocol's input method calls, which ${options.browser}'s driver does not offer`,
}, async () => {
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

// VLimit over a range: the section below the form, drawn at Run from the
// model's points, as a chart and as a table.

async function chart(quantity) {
  return control(`VLimit over ${quantity === 'angle' ? 'angle' : 'e/d'}`, 'image');
}

// What a reader of the chart hears: its name, its description, and the
// table's caption, header and rows, each row's cells as their texts.
async function sweepShown() {
  return page.evaluate(() => {
    const image = document.querySelector('[role="img"]');
    const table = document.querySelector('.sweeps table');
    return {
      name: image?.getAttribute('aria-label') ?? null,
      description: image ? document.getElementById(image.getAttribute('aria-describedby')).textContent : null,
      caption: table?.caption.textContent ?? null,
      rows: table ? Array.from(table.rows, (row) => Array.from(row.cells, (cell) => cell.textContent)) : [],
    };
  });
}

test('before the first Run the section says what Run draws there, and draws nothing', async () => {
  assert.equal(await page.$('aria/VLimit over angle[role="image"]'), null);
  const section = await control('VLimit over a range', 'region');
  assert.match(await section.evaluate((region) => region.textContent), /Run draws VLimit here over every angle/);
  // What the page makes ahead of the first Run, no one sees.
  assert.equal(await page.$$eval('.sweeps table, .sweeps svg, .sweeps button',
    (drawn) => drawn.filter((element) => element.getClientRects().length > 0 &&
      getComputedStyle(element).visibility === 'visible').length), 0);
});

const StartUpDescription = 'VLimit over angle from 0 to 60 degrees: 1517 at angle 0, 3034 at angle 60, rising all ' +
  'the way, ever faster. For F(e/d,a) 47000, mass 15, diameter 3.0, Armor 3.00. The ring marks the case of the ' +
  'last Run, angle 0: 1517. The arrow keys step from point to point; the table below lists them all.';

test('Run draws VLimit over every angle: the chart\'s name and description and the table, for the start-up case', async () => {
  await press('Run');
  await chart('angle');
  const shown = await sweepShown();
  assert.equal(shown.name, 'VLimit over angle');
  assert.equal(shown.description, StartUpDescription);
  assert.equal(shown.caption, 'VLimit and Armor over angle, with F(e/d,a) 47000, mass 15, diameter 3.0, Armor 3.00');
  assert.equal(shown.rows.length, 62);
  assert.deepEqual(shown.rows[0], ['angle (degrees)', 'VLimit', 'Armor']);
  assert.deepEqual(shown.rows[1], ['0', '1517', '3.00']);
  assert.deepEqual(shown.rows[31], ['30', '1752', '3.00']);
  assert.deepEqual(shown.rows[61], ['60', '3034', '3.00']);
  // The same texts as the window's fields would show: the table is found by
  // its caption too.
  assert.ok(await page.$('aria/VLimit and Armor over angle, with F(e/d,a) 47000, mass 15, diameter 3.0, Armor 3.00[role="table"]'));
});

test('the section follows Run: mass 16 at angle 60 reads 2938 at 60 degrees only once Run is pressed', async () => {
  await press('Run');
  await typeInto('mass', '16');
  await typeInto('angle', '60');
  assert.equal((await sweepShown()).description, StartUpDescription, 'a change of a field does not redraw it');
  await press('Run');
  const shown = await sweepShown();
  assert.deepEqual(shown.rows[61], ['60', '2938', '3.00']);
  assert.deepEqual(shown.rows[1], ['0', '1469', '3.00']);
  assert.equal(shown.description, 'VLimit over angle from 0 to 60 degrees: 1469 at angle 0, 2938 at angle 60, rising ' +
    'all the way, ever faster. For F(e/d,a) 47000, mass 16, diameter 3.0, Armor 3.00. The ring marks the case of ' +
    'the last Run, angle 60: 2938. The arrow keys step from point to point; the table below lists them all.');
  assert.equal(shown.caption, 'VLimit and Armor over angle, with F(e/d,a) 47000, mass 16, diameter 3.0, Armor 3.00');
  await (await chart('angle')).focus();
  await page.keyboard.press('End');
  assert.equal(await spoken(), 'angle 60: 2938');
});

test('over e/d: the radio redraws the chart and the table with every e/d from 0.1 to 5', async () => {
  await press('Run');
  await press('over e/d', 'radio');
  const shown = await sweepShown();
  assert.equal(shown.name, 'VLimit over e/d');
  assert.equal(shown.description, 'VLimit over e/d from 0.1 to 5.0: 480 at e/d 0.1, 3392 at e/d 5.0, rising all ' +
    'the way, ever more slowly. For F(e/d,a) 47000, mass 15, diameter 3.0, angle 0. The ring marks the case of ' +
    'the last Run, e/d 1: 1517. The arrow keys step from point to point; the table below lists them all.');
  assert.equal(shown.rows.length, 51);
  assert.deepEqual(shown.rows[0], ['e/d', 'VLimit', 'Armor']);
  assert.deepEqual(shown.rows[1], ['0.1', ' 480', '0.30']);
  assert.deepEqual(shown.rows[10], ['1.0', '1517', '3.00']);
  assert.deepEqual(shown.rows[50], ['5.0', '3392', '15.00']);
  await press('over angle', 'radio');
  assert.equal((await sweepShown()).description, StartUpDescription);
});

// The arrow keys walk from the point of the case, each point spoken in the
// page's live region.
const Walks = [
  { keys: Array(30).fill('ArrowRight'), heard: 'angle 30: 1752' },
  { keys: ['End', 'ArrowLeft'], heard: 'angle 59: 2945' },
  { keys: ['ArrowLeft'], heard: 'angle 0: 1517' },
  { keys: ['PageUp', 'PageUp', 'ArrowDown', 'ArrowUp'], heard: 'angle 20: 1614' },
  { keys: ['End', 'ArrowRight', 'Home'], heard: 'angle 0: 1517' },
];

for (const { keys, heard } of Walks) {
  test(`the chart's points walked by ${keys.length} keys, ${[...new Set(keys)].join(', ')}: "${heard}"`, async () => {
    await press('Run');
    await (await chart('angle')).focus();
    for (const key of keys) await page.keyboard.press(key);
    assert.equal(await spoken(), heard);
    assert.equal(await page.$eval('.sweep-chart .readout', (readout) => readout.textContent), heard, 'and shown');
  });
}

test('an e/d point is heard with its Armor', async () => {
  await press('Run');
  await press('over e/d', 'radio');
  await (await chart('ratio')).focus();
  await page.keyboard.press('Home');
  assert.equal(await spoken(), 'e/d 0.1: 480, Armor 0.30');
});

// Reads what the page put on the clipboard, as a person pastes it: into a
// text area made for the purpose, the text taken as the paste event gives it.
async function clipboardText() {
  await page.evaluate(() => {
    const area = document.createElement('textarea');
    area.id = 'paste-here';
    area.addEventListener('paste', (event) => { area.dataset.pasted = event.clipboardData.getData('text/plain'); });
    document.body.appendChild(area);
    area.focus();
  });
  await withControl('KeyV');
  return page.evaluate(() => {
    const area = document.getElementById('paste-here');
    area.remove();
    return area.dataset.pasted ?? null;
  });
}

test('"Copy table" puts the table on the clipboard as CSV, header first, lines ending in CR LF', async () => {
  await press('Run');
  await press('over e/d', 'radio');
  await press('Copy table');
  // The clipboard is written in the background; the page says when.
  await until(() => document.querySelector('.sweeps .copy-note').textContent !== '', 'the copy to be done');
  assert.equal(await page.$eval('.sweeps .copy-note', (note) => note.textContent), 'Copied.');
  let csv = await clipboardText();
  // WebKitGTK's paste hands over a text's line ends as LF, whatever was
  // copied: the lines and their fields can be checked there, not their CR.
  if (webkit && !csv.includes('\r')) {
    say('WebKit: a paste gives the clipboard\'s line ends as LF, so the CR of each CR LF cannot be seen');
    csv = csv.replace(/\n/g, '\r\n');
  }
  assert.ok(csv.endsWith('\r\n'), 'the last line ends too');
  const lines = csv.slice(0, -2).split('\r\n');
  const { rows } = await sweepShown();
  assert.deepEqual(lines, rows.map((cells) => cells.join(',')));
  assert.equal(lines[1], '0.1, 480,0.30');
  assert.equal(await spoken(), 'The table is on the clipboard as CSV, 51 lines.');
});

// A link as the address of the page: opened by a person who was sent it.
function linkTo(fragment) {
  return `${url}#${fragment}`;
}

async function openLink(fragment) {
  await page.close();
  await openWatchedPage(async () => {}, linkTo(fragment));
}

async function fieldTexts() {
  return page.$$eval('.form input[type="text"]', (fields) => Object.fromEntries(fields.map((field) => [field.labels[0].textContent, field.value])));
}

const StartUpLink = 'v1&F=47000&mass=15&diameter=3.0&ed=1.0&tensile=115000&angle=0&dispersion=.3&type=distance';

test('a case opened from a link shows the figures that typing it by hand gives', async () => {
  const typed = [['F(e/d,a)', '52000'], ['mass', '16'], ['e/d', '1.25'], ['angle', '60'], ['Mean Dispersion', '2.5']];
  for (const [field, value] of typed) await typeInto(field, value);
  await press('Mils', 'radio');
  await press('Run');
  await press('Compute');
  const byHand = await fieldTexts();
  const described = (await sweepShown()).description;

  await openLink('v1&F=52000&mass=16&diameter=3.0&ed=1.25&tensile=115000&angle=60&dispersion=2.5&type=mils');
  assert.deepEqual(await fieldTexts(), byHand);
  assert.equal(await (await control('Mils', 'radio')).evaluate((radio) => radio.checked), true);
  assert.equal((await sweepShown()).description, described, 'the link pressed Run, and the section follows it');
  assert.equal(await spoken(), `Case opened from the link: VLimit ${byHand.VLimit}, Armor ${byHand.Armor}, ` +
    `Std. dev ${byHand['Std. dev']}, 50% Zone ${byHand['50% Zone']}.`);
  const first = await fieldState('F(e/d,a)');
  assert.ok(first.focused, 'the focus starts in the first field');
  assert.deepEqual(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]),
    [0, 5], 'with its text selected');
});

test('a link keeps an Armor set by e/d before the diameter changed', async () => {
  await typeInto('diameter', '3.3');
  await typeInto('e/d', '1.25');
  await typeInto('diameter', '2');
  await press('Run');
  assert.equal(await text('Armor'), '4.13');
  const byHand = await fieldTexts();
  await until(() => location.hash.includes('diameter=2&'), 'the address to follow the diameter');
  const sent = await page.evaluate(() => location.hash.slice(1));
  assert.equal(sent, 'v1&F=47000&mass=15&diameter=2&ed=1.25&ed-diameter=3.3&tensile=115000&angle=0&dispersion=.3&type=distance');

  await openLink(sent);
  const opened = await fieldTexts();
  assert.deepEqual({ VLimit: opened.VLimit, Armor: opened.Armor, diameter: opened.diameter },
    { VLimit: byHand.VLimit, Armor: '4.13', diameter: '2' });
});

test('a link with a mass out of range leaves mass silver with its message and applies the rest', async () => {
  await openLink(StartUpLink.replace('mass=15', 'mass=100').replace('angle=0', 'angle=60'));
  await expectField('mass', rejected('100', 'Error out of range (2-99).'));
  await expectField('angle', accepted('60'));
  assert.equal(await text('VLimit'), '3034', 'Run used the mass of before, 15, at the angle of the link');
  assert.equal(await spoken(), 'Case opened from the link: VLimit 3034, Armor 3.00, Std. dev 0.376, 50% Zone 0.507. ' +
    'mass not accepted: Error out of range (2-99).');
});

test('a link whose F faults opens the overflow box, as typing 1e400 would, and the rest is applied', async () => {
  await openLink(StartUpLink.replace('F=47000', 'F=1e400').replace('mass=15', 'mass=16').replace('angle=0', 'angle=60'));
  const box = await page.$('dialog');
  assert.deepEqual(await box.evaluate((dialog) => [dialog.open, dialog.querySelector('p').textContent]),
    [true, 'Floating point overflow.']);
  await press('OK');
  assert.equal((await fieldState('F(e/d,a)')).focused, true, 'the focus is back in the field');
  await expectField('F(e/d,a)', accepted('1e400'));
  assert.equal(await text('VLimit'), '2938', 'F kept 47000; mass and angle are the link\'s');
});

// Links that cannot be read: the form stays as it was, and the status line
// and the live region say why.
const Unreadable = [
  { name: 'garbled', fragment: StartUpLink.replace('mass=15', 'mass=1%G5'),
    message: 'This link cannot be read: part of it is garbled. Nothing was changed.' },
  { name: 'cut short', fragment: StartUpLink.slice(0, StartUpLink.indexOf('&angle')),
    message: 'This link cannot be read: it has no angle, as if it had been cut short. Nothing was changed.' },
  { name: 'of an unknown version', fragment: StartUpLink.replace('v1', 'v2').replace('mass=15', 'mass=16'),
    message: 'This link was made for another version of the calculator and cannot be read here. Nothing was changed.' },
  { name: 'with an unknown key', fragment: `${StartUpLink.replace('mass=15', 'mass=16')}&colour=red`,
    message: 'This link cannot be read: it has "colour", which is nothing the calculator knows. Nothing was changed.' },
  { name: 'with a key twice', fragment: `${StartUpLink.replace('mass=15', 'mass=16')}&mass=17`,
    message: 'This link cannot be read: it gives mass twice. Nothing was changed.' },
  { name: 'of 100 KB', fragment: `${StartUpLink.replace('mass=15', 'mass=16')}&${'x'.repeat(100 * 1024)}`,
    message: 'This link is far too long to be a link to a case. Nothing was changed.' },
];

for (const { name, fragment, message } of Unreadable) {
  test(`a link ${name} changes nothing and says so`, async () => {
    await typeInto('angle', '30');
    await press('Run');
    const before = await fieldTexts();
    await page.evaluate((given) => { location.hash = given; }, fragment);
    await until(() => document.getElementById('status').textContent !== '', 'the status line to speak');
    assert.equal(await statusLine(), message);
    assert.equal(await spoken(), message);
    assert.deepEqual(await fieldTexts(), before);
    await press('Run');
    assert.equal(await text('VLimit'), '1752', 'the state is as it was');
  });
}

test('a link given while the page is open is typed in too', async () => {
  await page.evaluate((given) => { location.hash = given; }, StartUpLink.replace('mass=15', 'mass=99'));
  await until(() => document.getElementById('Edit6').value === ' 590', 'the link\'s VLimit');
  await expectField('mass', accepted('99'));
});

async function until(condition, what) {
  for (let tries = 0; tries < 100; ++tries) {
    if (await page.evaluate(condition)) return;
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
  assert.fail(`waited in vain for ${what}`);
}

test('the address follows each accepted change, and "Copy link" copies it', async () => {
  await typeInto('mass', '16');
  await until(() => location.hash.includes('mass=16'), 'the address to follow mass 16');
  await typeInto('angle', '-5');
  await press('Minutes', 'radio');
  await until(() => location.hash.endsWith('type=minutes'), 'the address to follow the Type');
  assert.equal(await page.evaluate(() => location.hash),
    `#${StartUpLink.replace('mass=15', 'mass=16').replace('distance', 'minutes')}`, 'a rejected angle is not in it');
  await press('Copy link');
  await until(() => document.querySelector('.case-link .copy-note').textContent !== '', 'the copy to be done');
  assert.equal(await page.$eval('.case-link .copy-note', (note) => note.textContent), 'Copied.');
  assert.equal(await clipboardText(), await page.evaluate(() => location.href));
  assert.equal(await spoken(), 'The link to this case is on the clipboard.');
});

test('each entry field asks a phone for its decimal keypad; the result fields do not', async () => {
  const modes = await page.$$eval('.form input[type="text"]', (fields) => fields.map((field) => [field.id, field.inputMode]));
  assert.deepEqual(Object.fromEntries(modes), {
    Edit1: 'decimal', Edit2: 'decimal', Edit3: 'decimal', Edit4: 'decimal', Edit5: 'decimal', Edit6: '',
    Edit7: 'decimal', Edit8: '', Edit9: '', Edit10: 'decimal', Edit11: '', Edit12: '',
  });
});

test('after the form, Tab reaches the section\'s controls and the link\'s button', async () => {
  await press('Run');
  await (await control('Std. dev')).focus();
  const order = [['over angle', 'radio'], ['VLimit over angle', 'image'],
    ['VLimit and Armor over angle, with F(e/d,a) 47000, mass 15, diameter 3.0, Armor 3.00', 'region'],
    ['Copy table', 'button'], ['Copy link', 'button']];
  const visited = [];
  for (const [name, role] of order) {
    await page.keyboard.press('Tab');
    const focused = await (await control(name, role)).evaluate((element) => element === document.activeElement);
    visited.push(focused ? name : `not ${name}`);
  }
  assert.deepEqual(visited, order.map(([name]) => name));
});

test('at 360 pixels wide the section fits: nothing scrolls sideways, the table in its box neither', async () => {
  await page.setViewport({ width: 360, height: 640 });
  // As narrow as the browser's window allows, which may be wider (the log says so).
  const { width } = page.viewport();
  await press('Run');
  for (const quantity of ['over angle', 'over e/d']) {
    await press(quantity, 'radio');
    const extent = await page.evaluate(() => {
      const box = document.querySelector('.sweep-table-box');
      const image = document.querySelector('[role="img"]').getBoundingClientRect();
      return { page: document.documentElement.scrollWidth, box: box.scrollWidth - box.clientWidth, chart: image.right };
    });
    assert.ok(extent.page <= width, `${quantity}: the page is ${extent.page} pixels wide in a ${width} pixel window`);
    assert.equal(extent.box, 0, `${quantity}: the table's box scrolls sideways`);
    assert.ok(extent.chart <= width, `${quantity}: the chart reaches ${extent.chart}`);
  }
});

test('the chart is drawn with presentation attributes, never a style attribute, and no canvas', async () => {
  await press('Run');
  await press('over e/d', 'radio');
  const drawn = await page.evaluate(() => ({
    styled: document.querySelectorAll('.sweeps [style], .case-link [style]').length,
    canvases: document.querySelectorAll('canvas').length,
    dots: document.querySelector('.sweeps svg .points').getAttribute('d').match(/M/g).length,
    rings: document.querySelectorAll('.sweeps svg circle').length,
  }));
  // A dot for each of the 50 points; the rings of the case and of the point
  // the keys reach.
  assert.deepEqual(drawn, { styled: 0, canvases: 0, dots: 50, rings: 2 });
});
