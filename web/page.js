// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's controls drawn with the browser's own form controls
// from the design rows that the WebAssembly form hands over, and every event
// passed to that form, whose outcome is drawn as the desktop window draws
// it. The page holds no rule of its own beyond what a toolkit gives.

/* global Module, getBinary, wasmBinaryFile */

// The page marks its phases for the benchmark: its script starts, its
// WebAssembly is ready to run, its first field takes input.
performance.mark('orbisan-script');

var OrbisanPage = (function () {
  'use strict';

  function byId(id) {
    return document.getElementById(id);
  }

  // The grid's lines are the design's edges, each once, in order.
  function lines(values) {
    return Array.from(new Set(values)).sort(function (a, b) { return a - b; });
  }

  // A label keeps only its top left; it reaches right up to the nearest
  // control beside it, or to the window's edge.
  function labelRight(label, controls, clientWidth) {
    var bottom = label.top + label.height;
    var right = clientWidth;
    controls.forEach(function (other) {
      if (other === label || other.left <= label.left) return;
      if (other.top < bottom && label.top < other.top + other.height) right = Math.min(right, other.left);
    });
    return right;
  }

  function Layout(design) {
    var grid = design.clientHeight - design.statusHeight;
    var spans = design.controls.map(function (control) {
      var right = control.kind === 'label' ? labelRight(control, design.controls, design.clientWidth)
        : control.left + control.width;
      return { left: control.left, right: right, top: control.top, bottom: control.top + control.height,
        label: control.kind === 'label' };
    });
    this.columns = lines([0, design.clientWidth].concat(spans.map(function (s) { return s.left; }),
      spans.map(function (s) { return s.right; })));
    this.rows = lines([0, grid].concat(spans.map(function (s) { return s.top; }),
      spans.map(function (s) { return s.bottom; })));
    this.spans = spans;
  }

  // A column that no field, button or group reaches is a gap between them;
  // gapWeight below 1 gives the controls a larger share of a narrow screen.
  Layout.prototype.columnTemplate = function (gapWeight) {
    var tracks = [];
    for (var i = 1; i < this.columns.length; ++i) {
      var width = this.columns[i] - this.columns[i - 1];
      if (this.isGap(this.columns[i - 1], this.columns[i])) width *= gapWeight;
      tracks.push('minmax(0, ' + width + 'fr)');
    }
    return tracks.join(' ');
  };

  Layout.prototype.isGap = function (left, right) {
    return !this.spans.some(function (span) { return !span.label && span.left < right && left < span.right; });
  };

  Layout.prototype.rowTemplate = function () {
    var tracks = [];
    for (var i = 1; i < this.rows.length; ++i) {
      tracks.push('minmax(calc(' + (this.rows[i] - this.rows[i - 1]) + ' * var(--v)), auto)');
    }
    return tracks.join(' ');
  };

  Layout.prototype.place = function (element, index) {
    var span = this.spans[index];
    element.style.gridColumn = (this.columns.indexOf(span.left) + 1) + ' / ' + (this.columns.indexOf(span.right) + 1);
    element.style.gridRow = (this.rows.indexOf(span.top) + 1) + ' / ' + (this.rows.indexOf(span.bottom) + 1);
  };

  function Page(module, design) {
    this.module = module;
    this.design = design;
    this.fields = {};
    this.judged = {};
    this.status = byId('status');
    this.announcer = byId('announcer');
    this.faultBox = byId('fault-box');
    this.announced = '';
  }

  Page.prototype.build = function (form) {
    var design = this.design;
    document.title = design.caption;
    document.querySelector('.caption').textContent = design.caption;
    var layout = new Layout(design);
    // The style sheet picks one for the screen's width.
    form.style.setProperty('--columns', layout.columnTemplate(1));
    form.style.setProperty('--narrow-columns', layout.columnTemplate(0.2));
    form.style.gridTemplateRows = layout.rowTemplate();
    var page = this;
    var elements = design.controls.map(function (control, index) {
      var element = page.create(control);
      layout.place(element, index);
      return { control: control, element: element };
    });
    // The document's order is the tab order, each label just before the field
    // it names, so that the sequence needs no tabindex and a screen reader
    // reads a label with its field.
    elements.sort(function (one, other) { return page.order(one.control) - page.order(other.control); });
    elements.forEach(function (item) { form.appendChild(item.element); });
    this.attachMessages();
    this.faultBox.addEventListener('close', function () { page.afterFault(); });
    byId('fault-ok').addEventListener('click', function () { page.faultBox.close(); });
    // The box itself holds the focus (showFault), and OK, its default
    // button, answers the keys that would press it if it held the focus.
    this.faultBox.addEventListener('keydown', function (event) {
      if (event.target !== page.faultBox || (event.key !== 'Enter' && event.key !== ' ')) return;
      event.preventDefault();
      byId('fault-ok').click();
    });
  };

  Page.prototype.order = function (control) {
    var designs = this.design.controls;
    if (control.kind !== 'label') return control.tab * 2 + 1;
    for (var i = 0; i < designs.length; ++i) {
      if (designs[i].kind === 'field' && designs[i].number === control.number) return designs[i].tab * 2;
    }
    return designs.length * 2;
  };

  Page.prototype.create = function (control) {
    switch (control.kind) {
      case 'label': return this.createLabel(control);
      case 'field': return this.createField(control);
      case 'button': return this.createButton(control);
      default: return this.createTypeGroup(control);
    }
  };

  Page.prototype.createLabel = function (control) {
    var label = document.createElement('label');
    label.htmlFor = 'Edit' + control.number;
    label.id = 'Label' + control.number;
    label.textContent = control.text;
    return label;
  };

  Page.prototype.createField = function (control) {
    var field = document.createElement('input');
    field.type = 'text';
    field.id = 'Edit' + control.number;
    field.value = control.text;
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.setAttribute('autocapitalize', 'off');
    if (control.font !== 'window') field.classList.add(control.font);
    this.fields[control.number] = field;
    this.judged[control.number] = control.text;
    if (control.entry) this.watchEntry(control.number, field);
    else this.watchResult(control.number, field);
    return field;
  };

  // Every change of the text, however it is made, reaches the form once:
  // typing, paste, cut, undo, redo, drag and drop and autofill all end in an
  // input event. An input method's composition is judged once, when it is
  // committed: the texts in between are the method's, not the user's, and
  // marking them would disturb it mid-word.
  Page.prototype.watchEntry = function (number, field) {
    var page = this;
    field.addEventListener('input', function (event) {
      if (!event.isComposing) page.entryChanged(number);
    });
    field.addEventListener('compositionend', function () { page.entryChanged(number); });
  };

  Page.prototype.watchResult = function (number, field) {
    var page = this;
    field.addEventListener('input', function (event) {
      if (!event.isComposing) page.resultChanged(number);
    });
    field.addEventListener('compositionend', function () { page.resultChanged(number); });
  };

  // A text that is what the form last judged is no change: a browser reports
  // an input event when a committed composition or a typed character leaves
  // the text as it was, where the desktop's fields report nothing.
  Page.prototype.changedText = function (number) {
    var text = this.fields[number].value;
    if (text === this.judged[number]) return null;
    this.judged[number] = text;
    return text;
  };

  Page.prototype.entryChanged = function (number) {
    var text = this.changedText(number);
    if (text !== null) this.drawEntry(number, this.module.editEntry(number, text));
  };

  Page.prototype.resultChanged = function (number) {
    var text = this.changedText(number);
    if (text === null) return;
    var outcome = this.module.editResult(number, text);
    if (outcome.verdict === 'fault') this.showFault(outcome.message);
  };

  Page.prototype.createButton = function (control) {
    var button = document.createElement('button');
    button.type = 'button';
    button.id = 'Button' + control.number;
    button.textContent = control.text;
    if (control.font !== 'window') button.classList.add(control.font);
    var page = this;
    // Module's own run is the runtime's; the form's calculations have their own names.
    var calculation = control.number === 1 ? 'runLimit' : 'computeDispersion';
    button.addEventListener('click', function () { page.drawResults(page.module[calculation]()); });
    return button;
  };

  // Native radio buttons of one name: Tab reaches the selected one only and
  // the arrow keys move the selection, as in the window's group.
  Page.prototype.createTypeGroup = function (control) {
    var group = document.createElement('fieldset');
    group.id = 'RadioGroup' + control.number;
    group.className = 'type-group';
    var legend = document.createElement('legend');
    legend.textContent = control.text;
    group.appendChild(legend);
    var page = this;
    this.design.typeItems.forEach(function (caption, index) {
      var item = document.createElement('label');
      item.className = 'type-item';
      var radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'RadioGroup' + control.number;
      radio.value = String(index);
      radio.checked = index === page.design.typeIndex;
      radio.addEventListener('change', function () {
        if (radio.checked) page.drawDone(page.module.selectDispersionType(index));
      });
      item.appendChild(radio);
      item.appendChild(document.createTextNode(caption));
      group.appendChild(item);
    });
    return group;
  };

  // In the window's order: the field back in the window colour and, once the
  // text is judged, the status line emptied before it says anything. The
  // message stays tied to the field for as long as the field is silver,
  // while the status line reports on the latest change only.
  Page.prototype.drawEntry = function (number, outcome) {
    var field = this.fields[number];
    field.classList.remove('rejected');
    if (outcome.verdict === 'fault') {
      this.describeRejection(field, '');
      this.showFault(outcome.message, field);
      return;
    }
    this.status.textContent = '';
    this.drawWrites(outcome.writes);
    if (outcome.rejection) field.classList.add('rejected');
    this.status.textContent = outcome.status;
    this.describeRejection(field, outcome.rejection, outcome.news);
  };

  // Each entry field's message stands as its error message
  // (aria-errormessage) for as long as the field is silver, and a screen
  // reader reads it with the field: "invalid entry: Error out of range
  // (2-99).". Not its description: a screen reader also speaks a description
  // that changes under the focus, Chromium's at every change and Firefox's
  // from the second on. And not a live region: Chromium speaks a live
  // region's text anew when a modal box gives the page back.
  Page.prototype.attachMessages = function () {
    var fields = this.fields;
    this.design.controls.forEach(function (control) {
      if (control.kind !== 'field' || !control.entry) return;
      var field = fields[control.number];
      var message = document.createElement('span');
      message.id = field.id + '-message';
      message.className = 'visually-hidden';
      field.insertAdjacentElement('afterend', message);
      field.setAttribute('aria-errormessage', message.id);
    });
  };

  // A rejection is spoken once, when the form calls it news, with the
  // field's name: "mass: Error out of range (2-99).". A key that leaves the
  // rejection as it was says nothing.
  Page.prototype.describeRejection = function (field, message, news) {
    var standing = byId(field.id + '-message');
    if (standing.textContent !== message) standing.textContent = message;
    if (!message) {
      field.removeAttribute('aria-invalid');
      return;
    }
    field.setAttribute('aria-invalid', 'true');
    if (news) this.announce(field.labels[0].textContent + ': ' + message);
  };

  Page.prototype.drawResults = function (outcome) {
    if (outcome.verdict === 'fault') {
      this.showFault(outcome.message);
      return;
    }
    this.drawWrites(outcome.writes);
    this.announce(outcome.announcement);
  };

  Page.prototype.drawDone = function (outcome) {
    if (outcome.verdict === 'fault') this.showFault(outcome.message);
  };

  // The form writes result fields only, and a written field is not a change
  // of the user's.
  Page.prototype.drawWrites = function (writes) {
    for (var i = 0; i < writes.length; ++i) {
      var field = this.fields[writes[i].field];
      field.value = writes[i].text;
      this.judged[writes[i].field] = writes[i].text;
    }
  };

  // A polite live region speaks each new text. Orca drops a text equal to
  // the last one it was given, even with the region emptied in between, so
  // the same words twice in a row alternate a trailing no-break space.
  Page.prototype.announce = function (text) {
    var spoken = text === this.announced ? text + '\u00a0' : text;
    this.announced = spoken;
    this.announcer.textContent = spoken;
  };

  // A modal box takes the rest of the page out of a screen reader's view and
  // gives it back when it closes, and Chromium then speaks the live region's
  // text again as if it were new: emptied first, it has nothing to repeat.
  Page.prototype.silence = function () {
    this.announcer.textContent = '';
  };

  // The error box: modal, one OK button, and afterwards the focus back where
  // it was, by default in the field whose text faulted. The box itself takes
  // the focus, and a screen reader reads its caption and message: Orca says
  // nothing of a box whose button takes the focus from a field that the box
  // has just taken out of its view, or only "OK push button".
  Page.prototype.showFault = function (message, returnTo) {
    this.returnTo = returnTo || document.activeElement;
    byId('fault-message').textContent = message;
    this.silence();
    if (!this.faultBox.open) this.faultBox.showModal();
    this.faultBox.focus();
  };

  Page.prototype.afterFault = function () {
    var target = this.returnTo;
    this.returnTo = null;
    if (target && typeof target.focus === 'function') target.focus();
  };

  Page.prototype.focusFirst = function () {
    var first = this.fields[1];
    first.focus();
    first.select();
  };

  function start(module) {
    var design = module.startForm();
    if (design.verdict === 'fault') {
      failed(design.message);
      return;
    }
    var page = new Page(module, design);
    page.build(byId('form1'));
    page.focusFirst();
    performance.mark('orbisan-ready');
  }

  // Nothing else can be shown when the form itself cannot start.
  function failed(message) {
    byId('status').textContent = message;
  }

  return { start: start, failed: failed };
})();

// The browser's own gzip decoder, written to and read from directly: the
// same bytes passed through a Blob and a Response took several times as long
// to arrive, a third of the page's start-up. A fault in the data rejects the
// read, which the caller reports; the writer's own promises reject with it.
function gunzip(packed) {
  var stream = new DecompressionStream('gzip');
  var writer = stream.writable.getWriter();
  writer.write(packed).catch(function () {});
  writer.close().catch(function () {});
  var reader = stream.readable.getReader();
  var chunks = [];
  var length = 0;
  function readRest() {
    return reader.read().then(function (chunk) {
      if (!chunk.done) {
        chunks.push(chunk.value);
        length += chunk.value.length;
        return readRest();
      }
      var bytes = new Uint8Array(length);
      var at = 0;
      chunks.forEach(function (part) {
        bytes.set(part, at);
        at += part.length;
      });
      return bytes;
    });
  }
  return readRest();
}

// Compiled and instantiated at once where the browser allows it: with its
// lazy compilation that takes a few milliseconds, where the asynchronous way
// waited some 20 ms longer for turns of the main thread. A browser that
// refuses a module of this size on its main thread takes the asynchronous way.
function instantiate(bytes, imports) {
  var module;
  try {
    module = new WebAssembly.Module(bytes);
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    return WebAssembly.instantiate(bytes, imports);
  }
  return { instance: new WebAssembly.Instance(module, imports), module: module };
}

// The loader would fetch its inlined WebAssembly as a data: URL, which the
// page's policy refuses, and log the refusal before it falls back to decoding
// the text itself: the page has it decoded at once. The build gzips the
// binary (web/pack_page.mjs), and the browser unpacks it here. getBinary and
// wasmBinaryFile are the loader's own, defined by the time it calls this.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  // A browser's own base64 decoder, where it has one, takes a fraction of the
  // loader's loop over the characters.
  var inlined = typeof Uint8Array.fromBase64 === 'function'
    ? Uint8Array.fromBase64(wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1))
    : getBinary(wasmBinaryFile);
  var binary = inlined[0] === 0x1f && inlined[1] === 0x8b ? gunzip(inlined) : Promise.resolve(inlined);
  binary.then(function (bytes) { return instantiate(bytes, imports); }).then(
    function (result) {
      performance.mark('orbisan-instantiated');
      receiveInstance(result.instance, result.module);
    },
    function (reason) { OrbisanPage.failed(String(reason)); });
  return {};
};
Module['onRuntimeInitialized'] = function () { OrbisanPage.start(Module); };
Module['onAbort'] = function (what) { OrbisanPage.failed(String(what)); };
