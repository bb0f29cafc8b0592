// SPDX-License-Identifier: GPL-3.0-or-later
// Below the form: VLimit over every angle and over every e/d for the case of
// the last Run, as a chart and as a table. The form's model computes every
// point (form/sweep.h) and hands over its texts; this draws them. The chart
// is SVG built here, its look from the page's style sheet and presentation
// attributes only, since the page's policy refuses style attributes. A
// screen reader gets a short name, a description with the range, the ends
// and the trend, each point by the arrow keys, and the table.

/* global OrbisanPage */

var OrbisanSweeps = (function () {
  'use strict';

  var SvgNs = 'http://www.w3.org/2000/svg';
  // The chart's margins, in pixels: room for the value axis's numbers on the
  // left and for the other axis's numbers and its title below.
  var Margin = { left: 52, right: 14, top: 30, bottom: 46 };

  function element(name, attributes, text) {
    var made = document.createElement(name);
    Object.keys(attributes || {}).forEach(function (key) { made.setAttribute(key, attributes[key]); });
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function svg(name, attributes, text) {
    var made = document.createElementNS(SvgNs, name);
    Object.keys(attributes || {}).forEach(function (key) { made.setAttribute(key, attributes[key]); });
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function trimmed(text) {
    return text.trim();
  }

  // Round steps of 1, 2 or 5 times a power of ten, some six of them.
  function ticks(low, high) {
    var rough = (high - low) / 6 || 1;
    var power = Math.pow(10, Math.floor(Math.log10(rough)));
    var step = [1, 2, 5, 10].map(function (m) { return m * power; }).filter(function (s) { return s >= rough; })[0];
    var first = Math.floor(low / step) * step;
    var last = Math.ceil(high / step) * step;
    if (last === first) last = first + step;
    var values = [];
    // Counted in steps, so that 0.1 + 0.2 leaves no tail in a label.
    for (var i = 0; first + i * step <= last + step / 1e6; ++i) values.push(Number((first + i * step).toPrecision(12)));
    return values;
  }

  // A sweep's points as the chart needs them: the value axis from the VLimit
  // texts themselves, so that the chart shows what the table says.
  function Sweep(data) {
    this.data = data;
    this.quantity = data.quantity;
    this.label = data.label;
    this.axisTitle = data.unit ? data.label + ' (' + data.unit + ')' : data.label;
    this.points = data.points.map(function (point) {
      return { input: point[0], vlimit: point[1], armor: point[2], gap: point[3], x: Number(point[0]),
        y: point[3] ? NaN : Number(point[1]) };
    });
  }

  Sweep.prototype.spoken = function (point) {
    if (point.gap) return this.label + ' ' + point.input + ': no value, ' + point.gap;
    var text = this.label + ' ' + point.input + ': ' + trimmed(point.vlimit);
    return this.quantity === 'angle' ? text : text + ', Armor ' + trimmed(point.armor);
  };

  Sweep.prototype.values = function () {
    return this.points.filter(function (p) { return !p.gap; });
  };

  // The index of the point nearest the case of the Run.
  Sweep.prototype.nearestToCase = function () {
    var at = this.data['case'].at;
    var best = 0;
    this.points.forEach(function (point, index, all) {
      if (Math.abs(point.x - at) < Math.abs(all[best].x - at)) best = index;
    });
    return best;
  };

  // The long description: the range, the values at its ends, the trend,
  // what is held, and where the case lies.
  Sweep.prototype.description = function () {
    var values = this.values();
    var label = this.label;
    var unit = this.data.unit ? ' ' + this.data.unit : '';
    var parts = [];
    if (values.length === 0) {
      parts.push('No point has a value.');
    } else {
      var first = values[0];
      var last = values[values.length - 1];
      parts.push('VLimit over ' + label + ' from ' + first.input + ' to ' + last.input + unit + ': ' +
        trimmed(first.vlimit) + ' at ' + label + ' ' + first.input + ', ' + trimmed(last.vlimit) + ' at ' + label +
        ' ' + last.input + ', ' + trend(values) + '.');
    }
    var gaps = this.points.length - values.length;
    if (gaps > 0) parts.push(gaps + (gaps === 1 ? ' point has' : ' points have') + ' no value; the table says why.');
    parts.push('For ' + this.data.held + '.');
    var place = this.data['case'];
    var where = label + ' ' + place.atText;
    parts.push(place.inRange ? 'The ring marks the case of the last Run, ' + where + ': ' + trimmed(place.vlimit) + '.'
      : 'The case of the last Run, ' + where + ', lies outside this range.');
    parts.push('The arrow keys step from point to point; the table below lists them all.');
    return parts.join(' ');
  };

  function trend(values) {
    var rises = 0;
    var falls = 0;
    for (var i = 1; i < values.length; ++i) {
      if (values[i].y > values[i - 1].y) ++rises;
      if (values[i].y < values[i - 1].y) ++falls;
    }
    if (rises === 0 && falls === 0) return 'level all the way';
    if (rises > 0 && falls > 0) return 'rising and falling';
    var middle = values[Math.floor((values.length - 1) / 2)].y;
    var firstHalf = Math.abs(middle - values[0].y);
    var secondHalf = Math.abs(values[values.length - 1].y - middle);
    var way = rises > 0 ? 'rising all the way' : 'falling all the way';
    if (secondHalf > firstHalf * 1.2) return way + ', ever faster';
    if (firstHalf > secondHalf * 1.2) return way + ', ever more slowly';
    return way;
  }

  function Section(page) {
    this.page = page;
    this.sweeps = null;
    this.shown = 'angle';
    this.selected = 0;
    this.root = element('section', { class: 'sweeps', 'aria-labelledby': 'sweeps-title' });
    this.root.appendChild(element('h2', { id: 'sweeps-title' }, 'VLimit over a range'));
    this.hint = element('p', { class: 'sweeps-hint' },
      'Run draws VLimit here over every angle from 0 to 60 degrees and every e/d from 0.1 to 5, ' +
      'for the case of that moment, with a table of every point.');
    this.root.appendChild(this.hint);
    // The chart's width in pixels, that of the section's content, as the
    // browser last laid it out.
    this.width = 0;
  }

  // The controls are shown with the first Run: before it there is nothing to
  // choose. They are made ahead of it, while the page is idle, and laid out
  // out of sight at the width they will have (see warmUp).
  Section.prototype.build = function () {
    this.body = element('div', { class: 'sweep-body unseen' });
    var section = this;
    var choice = element('fieldset', { class: 'sweep-choice' });
    choice.appendChild(element('legend', {}, 'Draw VLimit'));
    this.radios = {};
    [['angle', 'over angle'], ['ratio', 'over e/d']].forEach(function (item) {
      var label = element('label', { class: 'sweep-item' });
      var radio = element('input', { type: 'radio', name: 'sweep', value: item[0] });
      radio.checked = item[0] === section.shown;
      radio.addEventListener('change', function () {
        if (radio.checked) section.show(item[0]);
      });
      section.radios[item[0]] = radio;
      label.appendChild(radio);
      label.appendChild(document.createTextNode(item[1]));
      choice.appendChild(label);
    });
    this.figure = element('figure', { class: 'sweep-figure' });
    // The image is the SVG's box, an HTML element that every browser and
    // driver can focus; the drawing inside is its picture only.
    this.image = element('div', { class: 'sweep-chart', role: 'img', tabindex: '0',
      'aria-describedby': 'sweep-description' });
    this.chart = svg('svg', { 'aria-hidden': 'true', focusable: 'false', preserveAspectRatio: 'xMidYMid meet' });
    this.image.appendChild(this.chart);
    this.image.addEventListener('keydown', function (event) { section.walk(event); });
    this.caption = element('figcaption', { id: 'sweep-description', class: 'sweep-description' });
    this.figure.appendChild(this.image);
    this.figure.appendChild(this.caption);
    // The table scrolls in its own box, which takes the focus so that the
    // keyboard can scroll it too.
    this.tableBox = element('div', { class: 'sweep-table-box', role: 'region', tabindex: '0',
      'aria-labelledby': 'sweep-table-caption' });
    this.table = element('table', { class: 'sweep-table' });
    this.tableBox.appendChild(this.table);
    this.body.appendChild(choice);
    this.body.appendChild(this.figure);
    this.body.appendChild(this.tableBox);
    this.root.appendChild(this.body);
  };

  // The button comes with the section shown: a hidden button would be a
  // control of no size.
  Section.prototype.addCopyButton = function () {
    var section = this;
    var copy = element('button', { type: 'button', class: 'sweep-copy' }, 'Copy table');
    copy.addEventListener('click', function () { section.copyTable(); });
    this.copyNote = element('span', { class: 'copy-note' });
    var actions = element('div', { class: 'section-actions' });
    actions.appendChild(copy);
    actions.appendChild(this.copyNote);
    this.body.appendChild(actions);
  };

  // Followed without a layout of its own: a Run that asked for the width
  // would make the browser lay out the page an extra time.
  Section.prototype.watchWidth = function () {
    if (typeof ResizeObserver !== 'function') return;
    var section = this;
    new ResizeObserver(function (entries) {
      var width = Math.round(entries[entries.length - 1].contentRect.width);
      if (width === section.width) return;
      section.width = width;
      if (section.sweeps) section.drawChart(section.sweeps[section.shown]);
    }).observe(this.root);
  };

  Section.prototype.chartWidth = function () {
    if (!this.width) {
      var inFlow = this.body.classList.contains('unseen') ? this.hint : this.figure;
      this.width = Math.round(inFlow.getBoundingClientRect().width);
    }
    return Math.max(280, this.width);
  };

  // After Run: the model's points for the state of that moment.
  Section.prototype.update = function () {
    var outcome = this.page.module.sweepLimit();
    if (outcome.verdict === 'fault') {
      this.page.showFault(outcome.message);
      return;
    }
    if (!this.body) this.build();
    this.sweeps = this.read(outcome);
    this.show(this.shown);
    if (this.body.classList.contains('unseen')) {
      this.addCopyButton();
      this.root.removeChild(this.hint);
      this.body.classList.remove('unseen');
    }
  };

  Section.prototype.read = function (outcome) {
    var sweeps = {};
    outcome.sweeps.forEach(function (data) { sweeps[data.quantity] = new Sweep(data); });
    return sweeps;
  };

  Section.prototype.show = function (quantity) {
    this.shown = quantity;
    var sweep = this.sweeps[quantity];
    this.selected = sweep.nearestToCase();
    this.drawChart(sweep);
    this.caption.textContent = sweep.description();
    this.drawTable(sweep);
    if (this.copyNote) this.copyNote.textContent = '';
  };

  Section.prototype.drawChart = function (sweep) {
    var chart = this.chart;
    var width = this.chartWidth();
    var height = Math.round(Math.min(Math.max(width * 0.55, 220), 340));
    chart.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
    this.image.setAttribute('aria-label', 'VLimit over ' + sweep.label);
    while (chart.firstChild) chart.removeChild(chart.firstChild);

    var values = sweep.values();
    var place = sweep.data['case'];
    var ys = values.map(function (p) { return p.y; });
    if (place.inRange && place.vlimit) ys.push(Number(place.vlimit));
    var yTicks = ticks(Math.min.apply(null, ys.length ? ys : [0]), Math.max.apply(null, ys.length ? ys : [1]));
    var xs = sweep.points.map(function (p) { return p.x; });
    var xTicks = ticks(Math.min(0, Math.min.apply(null, xs)), Math.max.apply(null, xs));
    var left = Margin.left;
    var right = width - Margin.right;
    var top = Margin.top;
    var bottom = height - Margin.bottom;
    var x0 = xTicks[0];
    var x1 = xTicks[xTicks.length - 1];
    var y0 = yTicks[0];
    var y1 = yTicks[yTicks.length - 1];
    function px(x) { return (left + (x - x0) / (x1 - x0) * (right - left)).toFixed(1); }
    function py(y) { return (bottom - (y - y0) / (y1 - y0) * (bottom - top)).toFixed(1); }
    this.px = px;
    this.py = py;

    chart.appendChild(svg('rect', { class: 'plot-area', x: left, y: top, width: right - left, height: bottom - top }));
    // The grid's lines as one path, and the points below as another: a few
    // elements where one each would make the browser style and lay out
    // a hundred.
    var grid = '';
    var labels = svg('g', { class: 'tick-labels' });
    yTicks.forEach(function (value) {
      grid += 'M' + left + ',' + py(value) + 'H' + right;
      labels.appendChild(svg('text', { x: left - 6, y: py(value), 'text-anchor': 'end', 'dominant-baseline': 'middle' },
        String(value)));
    });
    xTicks.forEach(function (value) {
      grid += 'M' + px(value) + ',' + top + 'V' + bottom;
      labels.appendChild(svg('text', { x: px(value), y: bottom + 18, 'text-anchor': 'middle' }, String(value)));
    });
    chart.appendChild(svg('path', { class: 'grid', d: grid }));
    chart.appendChild(svg('path', { class: 'axes', d: 'M' + left + ',' + top + 'V' + bottom + 'H' + right }));
    chart.appendChild(labels);
    chart.appendChild(svg('text', { class: 'axis-title', x: (left + right) / 2, y: height - 6, 'text-anchor': 'middle' },
      sweep.axisTitle));
    chart.appendChild(svg('text', { class: 'axis-title', x: 4, y: 16 }, 'VLimit'));

    // A gap breaks the line: the next point with a value starts a new one.
    // Each point is a line of no length with round ends, which draws a dot.
    var path = '';
    var dots = '';
    var pen = false;
    sweep.points.forEach(function (point) {
      if (point.gap) {
        pen = false;
        return;
      }
      var at = px(point.x) + ',' + py(point.y);
      path += (pen ? 'L' : 'M') + at;
      dots += 'M' + at + 'h0';
      pen = true;
    });
    chart.appendChild(svg('path', { class: 'curve', d: path }));
    chart.appendChild(svg('path', { class: 'points', d: dots }));
    if (place.inRange && place.vlimit) {
      chart.appendChild(svg('circle', { class: 'case-mark', cx: px(place.at), cy: py(Number(place.vlimit)), r: 6 }));
    }
    // What the arrow keys reach, shown while the chart has the focus.
    this.guide = svg('line', { class: 'guide', y1: top, y2: bottom });
    this.marker = svg('circle', { class: 'selected-point', r: 5 });
    this.readout = svg('text', { class: 'readout', x: right - 4, y: 16, 'text-anchor': 'end' });
    chart.appendChild(this.guide);
    chart.appendChild(this.marker);
    chart.appendChild(this.readout);
    this.select(this.selected);
  };

  Section.prototype.select = function (index) {
    var sweep = this.sweeps[this.shown];
    var point = sweep.points[index];
    this.selected = index;
    var x = this.px(point.x);
    this.guide.setAttribute('x1', x);
    this.guide.setAttribute('x2', x);
    this.marker.setAttribute('cx', x);
    this.marker.setAttribute('cy', point.gap ? this.py(sweep.values().length ? sweep.values()[0].y : 0) : this.py(point.y));
    this.marker.setAttribute('visibility', point.gap ? 'hidden' : 'visible');
    this.readout.textContent = sweep.spoken(point);
    return point;
  };

  // Left and right (and down and up) step one point, Page Up and Page Down
  // ten, Home and End go to the ends; each point is spoken.
  Section.prototype.walk = function (event) {
    var last = this.sweeps[this.shown].points.length - 1;
    var steps = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1, PageUp: 10, PageDown: -10 };
    var index;
    if (event.key in steps) index = this.selected + steps[event.key];
    else if (event.key === 'Home') index = 0;
    else if (event.key === 'End') index = last;
    else return;
    event.preventDefault();
    var point = this.select(Math.max(0, Math.min(last, index)));
    this.page.announce(this.sweeps[this.shown].spoken(point));
  };

  // The table's rows stay from one Run to the next while the sweep has as
  // many points: only their texts change, and the browser lays out less anew.
  Section.prototype.drawTable = function (sweep) {
    var table = this.table;
    if (table.rows.length !== sweep.points.length + 1) {
      while (table.firstChild) table.removeChild(table.firstChild);
      table.appendChild(element('caption', { id: 'sweep-table-caption' }, ''));
      var head = element('thead');
      var titles = element('tr');
      for (var c = 0; c < 3; ++c) titles.appendChild(element('th', { scope: 'col' }, ''));
      head.appendChild(titles);
      table.appendChild(head);
      var body = element('tbody');
      sweep.points.forEach(function () {
        var line = element('tr');
        line.appendChild(element('th', { scope: 'row' }, ''));
        line.appendChild(element('td', {}, ''));
        line.appendChild(element('td', {}, ''));
        body.appendChild(line);
      });
      table.appendChild(body);
    }
    setText(table.caption, 'VLimit and Armor over ' + sweep.label + ', with ' + sweep.data.held);
    var rows = table.rows;
    [sweep.axisTitle, 'VLimit', 'Armor'].forEach(function (title, column) { setText(rows[0].cells[column], title); });
    sweep.points.forEach(function (point, index) {
      var cells = rows[index + 1].cells;
      setText(cells[0], point.input);
      setText(cells[1], point.gap || point.vlimit);
      setText(cells[2], point.armor);
    });
  };

  function setText(node, text) {
    if (node.textContent !== text) node.textContent = text;
  }

  // RFC 4180: a field with a comma, a quote or a line break is quoted, its
  // quotes doubled; lines end in CR LF, the header line first.
  function csvField(text) {
    return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
  }

  Section.prototype.csv = function () {
    return Array.from(this.table.querySelectorAll('tr')).map(function (row) {
      return Array.from(row.cells).map(function (cell) { return csvField(cell.textContent); }).join(',');
    }).join('\r\n') + '\r\n';
  };

  Section.prototype.copyTable = function () {
    var section = this;
    var lines = this.table.rows.length;
    this.copyNote.textContent = '';
    copyText(this.csv()).then(function () {
      section.copyNote.textContent = 'Copied.';
      section.page.announce('The table is on the clipboard as CSV, ' + lines + ' lines.');
    }, function () {
      section.copyNote.textContent = 'Not copied.';
      section.page.announce('The browser did not let the page copy the table; select it and copy it instead.');
    });
  };

  // The clipboard's own call where the browser allows it; else the old
  // command on a text area made for the purpose, the focus put back after.
  function copyText(text) {
    function byCommand() {
      var focused = document.activeElement;
      var area = element('textarea', { class: 'visually-hidden', readonly: '', 'aria-hidden': 'true', tabindex: '-1' });
      area.value = text;
      document.body.appendChild(area);
      area.select();
      var copied = false;
      try {
        copied = document.execCommand('copy');
      } catch (error) {
        copied = false;
      }
      document.body.removeChild(area);
      if (focused && typeof focused.focus === 'function') focused.focus();
      return copied ? Promise.resolve() : Promise.reject(new Error('not copied'));
    }
    if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
      return navigator.clipboard.writeText(text).catch(byCommand);
    }
    return byCommand();
  }

  // Once the page is idle after its start, the section's controls are made,
  // still hidden, and drawn once with the sweeps of the state of the moment,
  // which no one sees: the browser compiles a function of the WebAssembly
  // and of this script when it is first called, and that, with making the
  // table's rows, would otherwise fall to the first Run.
  Section.prototype.warmUp = function () {
    if (this.body) return;
    var outcome = this.page.module.sweepLimit();
    if (outcome.verdict === 'fault') return;
    this.build();
    this.sweeps = this.read(outcome);
    this.show(this.shown);
    this.sweeps = null;
  };

  function attach(page) {
    var section = new Section(page);
    var box = document.getElementById('fault-box');
    box.parentNode.insertBefore(section.root, box);
    page.on('run', function () { section.update(); });
    section.watchWidth();
    var whenIdle = window.requestIdleCallback || function (task) { return setTimeout(task, 500); };
    whenIdle(function () { section.warmUp(); }, { timeout: 3000 });
    return section;
  }

  OrbisanPage.addPart(attach);
  return { copyText: copyText };
})();
