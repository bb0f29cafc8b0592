// SPDX-License-Identifier: GPL-3.0-or-later
// The case as a link: the address's fragment follows every accepted change,
// "Copy link" copies the address, and a page opened with a fragment, or
// given a new one, types it into the form. What a link holds, how it is
// read and in which order its texts are typed are the form's rules
// (form/case_link.h); this draws their outcome as typing draws it.

/* global OrbisanPage, OrbisanSweeps */

(function () {
  'use strict';

  // Browsers refuse a page that changes its address too often (some 200
  // times in 10 seconds): the address follows the typing at most four times a
  // second, a quarter of a second after the change.
  var AddressDelay = 250;

  function CaseLink(page) {
    this.page = page;
    this.timer = 0;
    this.root = document.createElement('section');
    this.root.className = 'case-link';
    this.root.setAttribute('aria-labelledby', 'case-link-title');
    var title = document.createElement('h2');
    title.id = 'case-link-title';
    title.textContent = 'Link to this case';
    var about = document.createElement('p');
    about.textContent = 'The page\'s address holds the case: every field\'s accepted value and the Type. ' +
      'Opened elsewhere, it shows the same figures.';
    var copy = document.createElement('button');
    copy.type = 'button';
    copy.textContent = 'Copy link';
    this.note = document.createElement('span');
    this.note.className = 'copy-note';
    var actions = document.createElement('div');
    actions.className = 'section-actions';
    actions.appendChild(copy);
    actions.appendChild(this.note);
    this.root.appendChild(title);
    this.root.appendChild(about);
    this.root.appendChild(actions);
    var link = this;
    copy.addEventListener('click', function () { link.copy(); });
  }

  CaseLink.prototype.fragment = function () {
    var outcome = this.page.module.caseLink();
    if (outcome.verdict === 'fault') {
      this.page.showFault(outcome.message);
      return null;
    }
    return '#' + outcome.link;
  };

  CaseLink.prototype.follow = function () {
    if (this.timer) return;
    var link = this;
    this.timer = setTimeout(function () {
      link.timer = 0;
      link.writeAddress();
    }, AddressDelay);
  };

  // A browser may refuse to change a file:// page's address; the page works
  // on without it, and "Copy link" still gives the link.
  CaseLink.prototype.writeAddress = function () {
    var fragment = this.fragment();
    if (fragment === null || location.hash === fragment) return;
    try {
      history.replaceState(history.state, '', fragment);
    } catch (error) {
      // Refused: the address stays as it was.
    }
  };

  CaseLink.prototype.copy = function () {
    var fragment = this.fragment();
    if (fragment === null) return;
    var note = this.note;
    var page = this.page;
    note.textContent = '';
    OrbisanSweeps.copyText(location.href.split('#')[0] + fragment).then(function () {
      note.textContent = 'Copied.';
      page.announce('The link to this case is on the clipboard.');
    }, function () {
      note.textContent = 'Not copied.';
      page.announce('The browser did not let the page copy the link; copy the address instead.');
    });
  };

  // Each text is drawn as its typing would draw it, in the order typed; the
  // fields' marks and the status line are then as typing would leave them.
  // A text that faults opens the error box, as typed it would.
  CaseLink.prototype.open = function (fragment) {
    var page = this.page;
    var outcome = page.module.openCaseLink(fragment);
    if (outcome.verdict === 'fault') {
      page.showFault(outcome.message);
      return;
    }
    if (outcome.verdict === 'unreadable') {
      page.status.textContent = outcome.message;
      page.announce(outcome.message);
      return;
    }
    outcome.entries.forEach(function (entry) {
      page.fields[entry.field].value = entry.text;
      page.judged[entry.field] = entry.text;
      page.drawEntry(entry.field, entry.outcome);
    });
    var radio = document.querySelector('input[type="radio"][name^="RadioGroup"][value="' + outcome.typeIndex + '"]');
    if (radio) radio.checked = true;
    page.drawResults(outcome.run);
    page.drawResults(outcome.compute);
    page.emit('run');
    page.announce(outcome.announcement);
  };

  function attach(page) {
    var link = new CaseLink(page);
    var box = document.getElementById('fault-box');
    box.parentNode.insertBefore(link.root, box);
    page.on('accepted', function () { link.follow(); });
    window.addEventListener('hashchange', function () {
      if (location.hash.length > 1) link.open(location.hash);
    });
    if (location.hash.length > 1) {
      link.open(location.hash);
      // Typing the link moved the first field's caret; it starts selected.
      if (document.activeElement === page.fields[1]) page.focusFirst();
    }
    return link;
  }

  OrbisanPage.addPart(attach);
})();
