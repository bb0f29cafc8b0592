// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the page. The build (web/pack_page.mjs) writes the WebAssembly,
// gzipped, as base64 into a data block before the page's one script, and
// emcc's runtime into the script as a factory (MODULARIZE) that runs only
// when called. This loader checks what the browser offers, unpacks the
// binary, compiles it and hands the instance to the runtime through the
// runtime's documented hook, instantiateWasm. Whatever keeps the calculator
// from starting is said in the page in plain words, which its alert region
// speaks, and the error itself is logged once.

/* global OrbisanGunzip, OrbisanPage, OrbisanRuntime */

(function () {
  'use strict';

  var Messages = {
    noWebAssembly: 'This calculator cannot start in this browser: the browser does not run WebAssembly, or has it ' +
      'turned off. A current Firefox, Chrome, Edge or Safari with its usual settings runs it.',
    cannotCompile: 'This calculator cannot start in this browser: the browser cannot run the calculator\'s ' +
      'WebAssembly. A current Firefox, Chrome, Edge or Safari runs it.',
    damaged: 'This calculator cannot start: this copy of the page is damaged. Download or copy the page again.',
    failed: 'This calculator cannot start: an error stopped it while it was starting. The browser\'s developer ' +
      'console shows the error.',
    stopped: 'This calculator has stopped at an error and cannot go on. Reload the page to start it again.',
  };

  var starting = true;
  var failed = false;
  // What the runtime writes to its error output while the page starts: part
  // of the report if the start fails.
  var runtimeMessages = [];

  function technical(cause) {
    if (!(cause instanceof Error)) return String(cause);
    var stack = typeof cause.stack === 'string' ? cause.stack : '';
    // Some engines' stacks start with the name and message, others only list the calls.
    if (stack.indexOf(cause.message) >= 0) return stack;
    return cause.name + ': ' + cause.message + (stack ? '\n' + stack : '');
  }

  // Once, for the first failure: what follows from it says nothing new.
  function fail(shown, cause) {
    if (failed) return;
    failed = true;
    var client = document.getElementById('client');
    if (client) client.style.display = 'none';
    document.getElementById('start-failure').textContent = shown;
    var held = runtimeMessages.length ? '\nThe runtime said: ' + runtimeMessages.join('\n') : '';
    console.error('Orbisan ' + (starting ? 'cannot start' : 'has stopped') + ': ' + technical(cause) + held);
  }

  function onRuntimeMessage(text) {
    if (starting) runtimeMessages.push(text);
    else if (!failed) console.warn(text);
  }

  function onAbort(what) {
    fail(starting ? Messages.failed : Messages.stopped, 'the runtime aborted: ' + what);
  }

  function packedBinary() {
    var block = document.getElementById('orbisan-wasm');
    if (!block) throw new Error('the page has no WebAssembly data block');
    var text = block.textContent;
    // A browser's own base64 decoder, where it has one, takes a fraction of
    // the time of a loop over the characters.
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The browser's own gzip decoder, written to and read from directly: the
  // same bytes passed through a Blob and a Response took several times as
  // long to arrive. A fault in the data rejects the read; the writer's own
  // promises reject with it and are answered here.
  function unpackedByStream(packed) {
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

  function unpacked() {
    var packed = packedBinary();
    return typeof DecompressionStream === 'function' ? unpackedByStream(packed) : OrbisanGunzip(packed);
  }

  // Compiled and instantiated at once where the browser allows it: with its
  // lazy compilation that takes a few milliseconds, where the asynchronous
  // way waited some 20 ms longer for turns of the main thread. A browser
  // that refuses a module of this size on its main thread takes the
  // asynchronous way.
  function instantiated(bytes, imports) {
    var module;
    try {
      module = new WebAssembly.Module(bytes);
    } catch (error) {
      if (!(error instanceof RangeError)) throw error;
      return WebAssembly.instantiate(bytes, imports);
    }
    return { instance: new WebAssembly.Instance(module, imports), module: module };
  }

  // Never throws: the runtime would log a throw from here and go no further.
  // The runtime starts inside receiveInstance, so what fails in its start
  // ends here too.
  function instantiateWasm(imports, receiveInstance) {
    var shown = Messages.damaged;
    Promise.resolve()
      .then(unpacked)
      .then(function (bytes) {
        shown = Messages.failed;
        return instantiated(bytes, imports);
      })
      .then(function (result) {
        performance.mark('orbisan-instantiated');
        receiveInstance(result.instance, result.module);
      })
      .catch(function (cause) {
        fail(cause instanceof WebAssembly.CompileError ? Messages.cannotCompile : shown, cause);
      });
    return {};
  }

  function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.Module !== 'function') {
      fail(Messages.noWebAssembly, 'this browser has no WebAssembly object');
      return;
    }
    var ready;
    try {
      ready = OrbisanRuntime({ instantiateWasm: instantiateWasm, onAbort: onAbort, printErr: onRuntimeMessage });
    } catch (cause) {
      fail(Messages.failed, cause);
      return;
    }
    ready.then(function (module) {
      if (failed) return;
      OrbisanPage.start(module);
      starting = false;
      runtimeMessages.forEach(function (text) { console.warn(text); });
      runtimeMessages = [];
    }).catch(function (cause) { fail(Messages.failed, cause); });
  }

  start();
})();
