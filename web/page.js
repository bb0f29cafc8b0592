// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's controls drawn with the browser's own form controls
// from the design rows that the WebAssembly form hands over, and every event
// passed to that form, whose outcome is drawn as the desktop window draws
// it. The page holds no rule of its own beyond what a toolkit gives.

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
    this.listeners = {};
  }

  // The parts of the page beyond the window's form hear of its events:
  // 'accepted' after a change that the form accepted, 'run' after Run.
  Page.prototype.on = function (event, listener) {
    (this.listeners[event] = this.listeners[event] || []).push(listener);
  };

  Page.prototype.emit = function (event) {
    (this.listeners[event] || []).forEach(function (listener) { listener(); });
  };

  Page.prototype.build = function (form) {
    var design = this.design;
    document.title = design.caption;
    document.querySelector('.caption').textContent = design.caption;
    this.styleFromDesign();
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

  // The design's own numbers, for the style sheet to use: one design pixel
  // as a share of the design's face, the status line's height and its first
  // section's share of the width, and a rejected field's colour.
  Page.prototype.styleFromDesign = function () {
    var design = this.design;
    var colour = design.rejectedColour;
    var style = document.querySelector('.window').style;
    style.setProperty('--v', 'calc(1em / ' + design.fontPixels + ')');
    style.setProperty('--status-height', String(design.statusHeight));
    style.setProperty('--status-first', 'calc(' + design.statusFirstSectionWidth + ' / ' + design.clientWidth +
      ' * 100%)');
    style.setProperty('--silver', 'rgb(' + colour.red + ', ' + colour.green + ', ' + colour.blue + ')');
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
    if (control.entry) field.inputMode = 'decimal';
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
    button.addEventListener('click', function () {
      var outcome = page.module.clickButton(control.number);
      page.drawResults(outcome);
      if (outcome.calculation === 'limit velocity') page.emit('run');
    });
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
        if (!radio.checked) return;
        var outcome = page.module.selectDispersionType(index);
        page.drawDone(outcome);
        if (outcome.verdict !== 'fault') page.emit('accepted');
      });
      item.appendChild(radio);
      item.appendChild(document.createTextNode(caption));
      group.appendChild(item);
    });
    return group;
  };

  // The field and the status line as the model now holds them, whatever the
  // verdict, then what is news: a new rejection said, or the error box. The
  // message stays tied to the field for as long as the field is silver,
  // while the status line reports on the latest change only. What the
  // binding's guard stopped carries no state of the model and leaves the
  // page as it was, as the window's guard leaves the window.
  Page.prototype.drawEntry = function (number, outcome) {
    var field = this.fields[number];
    if (outcome.status !== undefined) {
      this.drawWrites(outcome.writes);
      field.classList.toggle('rejected', outcome.rejection !== '');
      // Written only when it changes: the same text set anew may be read
      // again by a screen reader that follows the line.
      if (this.status.textContent !== outcome.status) this.status.textContent = outcome.status;
      this.describeRejection(field, outcome.rejection, outcome.announcement);
    }
    if (outcome.verdict === 'fault') this.showFault(outcome.message, field);
    if (outcome.verdict === 'accepted') this.emit('accepted');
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
  Page.prototype.describeRejection = function (field, message, announcement) {
    var standing = byId(field.id + '-message');
    if (standing.textContent !== message) standing.textContent = message;
    if (!message) {
      field.removeAttribute('aria-invalid');
      return;
    }
    field.setAttribute('aria-invalid', 'true');
    if (announcement) this.announce(announcement);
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
    var first = this.fields[this.design.firstFocus];
    first.focus();
    first.select();
  };

  // The loader (web/loader.js) calls this once the runtime has started,
  // and says in the page why, if it throws.
  function start(module) {
    var design = module.startForm();
    if (design.verdict === 'fault') throw new Error('the form did not start: ' + design.message);
    var page = new Page(module, design);
    page.build(byId('form1'));
    page.focusFirst();
    performance.mark('orbisan-ready');
    parts.forEach(function (part) { part(page); });
  }

  // What the page has beyond the window's form joins it here, once the form
  // is ready (web/sweep_section.js, web/case_link.js).
  var parts = [];

  function addPart(part) {
    parts.push(part);
  }

  return { start: start, addPart: addPart };
})();
