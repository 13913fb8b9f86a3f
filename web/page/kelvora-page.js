// The page around the game: the module's settings, loading with a progress bar, the
// save's owner tab, storage and WebGL troubles, the back button, hiding, sound after the
// first touch, full screen, the phone's keyboard, sharing, and the offline service worker.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var args = [];
  // ?level=NAME starts on one of the built-in level documents (for trying levels).
  var level = new URLSearchParams(location.search).get('level');
  if (level && /^[A-Za-z0-9_-]+(\/[A-Za-z0-9_-]+)*$/.test(level)) {
    args.push('--level', '/assets/levels/' + level + '.json');
  }
  // The build's files by their plain names (kelvora.wasm → kelvora.<hash>.wasm), and sizes.
  var files = window.kvFiles || {};

  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var message = document.getElementById('message');
  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }
  // Bytes arrived of the code (counted here) and of the assets (told by their loader).
  var progress = { wasm: 0, data: 0, ready: 0 };
  function showProgress() {
    var wasmSize = (files['kelvora.wasm'] || {}).size || 1;
    var dataSize = (files['kelvora.data'] || {}).size || 1;
    var fraction = (Math.min(progress.wasm, wasmSize) + Math.min(progress.data, dataSize)) /
      (wasmSize + dataSize);
    // The last tenth is the start itself: compiling, unpacking, reading the save.
    bar.style.width = (90 * fraction + 10 * progress.ready).toFixed(1) + '%';
  }

  var Module = {
    canvas: canvas,
    arguments: args,
    locateFile: function (name) {
      return files[name] ? files[name].url : name;
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var data = /Downloading data\.\.\. \((\d+)\/(\d+)\)/.exec(text || '');
      if (data) {
        progress.data = (Number(data[1]) / Math.max(1, Number(data[2]))) *
          ((files['kelvora.data'] || {}).size || 1);
      }
      showProgress();
    },
    monitorRunDependencies: function (left) {
      progress.ready = left === 0 ? 1 : progress.ready;
      showProgress();
    },
    // The code arrives counted, and compiles while it arrives.
    instantiateWasm: function (imports, done) {
      fetch(Module.locateFile('kelvora.wasm')).then(function (response) {
        if (!response.ok || !response.body) {
          return WebAssembly.instantiateStreaming(response, imports);
        }
        var reader = response.body.getReader();
        var counted = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (chunk) {
              if (chunk.done) {
                controller.close();
                return;
              }
              progress.wasm += chunk.value.byteLength;
              showProgress();
              controller.enqueue(chunk.value);
            });
          },
        });
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      }).then(function (result) {
        done(result.instance, result.module);
      }, function (e) {
        Module.onAbort(e);
      });
      return {};
    },
    onFirstFrame: function () {
      loading.remove();
      // The pictures the start painted are kept for the next start (see RasterDiskCache).
      setTimeout(function () { Module.kvStorage.persist(); }, 3000);
    },
    onAbort: function () {
      say('Kelvora could not start in this browser.');
      loading.hidden = true;
    },
    // Told once, whatever the cause (no storage, refused, full).
    kvNotice: (function () {
      var told = {};
      return function (text) {
        if (told[text]) {
          return;
        }
        told[text] = true;
        var notice = document.getElementById('notice');
        notice.textContent = text;
        notice.hidden = false;
        setTimeout(function () { notice.hidden = true; }, 8000);
      };
    })(),
    // Another tab has the game (and its save) open: this one waits, or stops, and offers it back.
    kvElsewhere: function (elsewhere) {
      document.getElementById('elsewhere').hidden = !elsewhere;
      loading.hidden = elsewhere;
      if (elsewhere && Module.kvStorage && Module.kvStorage.ready) {
        call('kv_web_visibility', 1); // a level pauses, the sound goes quiet
      }
    },
  };
  window.Module = Module;
  if (sessionStorage.getItem('kelvora-take-over')) {
    sessionStorage.removeItem('kelvora-take-over');
    Module.kvTakeOverAtStart = true;
  }
  document.getElementById('take-over').addEventListener('click', function () {
    if (Module.kvStorage && Module.kvStorage.ready) {
      // This tab's game ran on a save that changed since: start again from the stored one.
      sessionStorage.setItem('kelvora-take-over', '1');
      location.reload();
    } else if (Module.kvTakeOver) {
      Module.kvTakeOver();
    }
  });

  function call(name, value) {
    var fn = Module['_' + name];
    if (typeof fn === 'function') {
      fn(value | 0);
    }
  }

  // The browser's back button and the phone's back gesture are the game's back
  // request: one history entry is kept in front so the page itself stays.
  history.replaceState({ kelvora: 'base' }, '');
  history.pushState({ kelvora: 'game' }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ kelvora: 'game' }, '');
    call('kv_web_back');
  });
  // The game quits (back on the home screen): to the page before this one, past the
  // entry kept in front. With none, nothing happens and the game runs on, as a
  // stopped game would only leave a still picture.
  Module.kvLeave = function () {
    history.go(-2);
  };

  // A hidden page stops drawing, but its sound would play on behind other apps (a
  // flight's engine loop for ever): it goes quiet until the page shows again.
  var quietWhileHidden = false;
  document.addEventListener('visibilitychange', function () {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (document.hidden && context && context.state === 'running') {
      quietWhileHidden = true;
      context.suspend();
    } else if (!document.hidden && quietWhileHidden && context) {
      quietWhileHidden = false;
      context.resume();
    }
    call('kv_web_visibility', document.hidden ? 1 : 0);
  });

  // Browsers start sound only after a user gesture; a touch's end is one on phones.
  function resumeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
      sdl.audioContext.resume();
    }
  }
  ['touchend', 'pointerup', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // Touches on the canvas go to the game with the browser's sub-pixel positions:
  // SDL's own handlers get them rounded to whole CSS pixels, nearly two design
  // units on a phone, which a slingshot aim notices. Taken here, before the
  // canvas, they reach SDL's handlers no more (and no mouse events follow them).
  var TOUCH_PHASES = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3 };
  function forwardTouches(e) {
    var send = Module._kv_web_touch;
    if (e.target !== canvas || typeof send !== 'function') {
      return;
    }
    var rect = canvas.getBoundingClientRect();
    for (var i = 0; i < e.changedTouches.length; i++) {
      var t = e.changedTouches[i];
      send(TOUCH_PHASES[e.type], t.identifier, (t.clientX - rect.left) / rect.width,
        (t.clientY - rect.top) / rect.height);
    }
    e.stopPropagation();
    e.preventDefault();
    // Some phones show the keyboard only for a focus given while handling a touch.
    if (e.type === 'touchend' && keyboardWanted && document.activeElement !== keyboard) {
      keyboard.focus({ preventScroll: true });
    }
  }
  Object.keys(TOUCH_PHASES).forEach(function (type) {
    window.addEventListener(type, forwardTouches, { capture: true, passive: false });
  });

  // Sharing a picture: the phone's share sheet where the browser has one, else the
  // picture is downloaded (the words then go nowhere).
  Module.kvShare = function (path, title, text) {
    var file = null;
    try {
      file = new File([Module.FS.readFile(path)], path.split('/').pop(), { type: 'image/png' });
    } catch (e) {
      file = null;
    }
    var data = { title: title, text: text };
    if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
      data.files = [file];
    }
    if (navigator.share && (data.files || !file)) {
      navigator.share(data).catch(function () {}); // closing the sheet is no fault
      return true;
    }
    if (!file) {
      return false;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    return true;
  };

  // A phone shows its keyboard only for a focused text field: while the game edits
  // text, the page's hidden field has the focus, and what it gains or loses is
  // typed into the game. It starts with one character of its own, so that a
  // backspace on it (which the phone's keyboard sends only when there is
  // something to delete) still erases the game's text.
  var keyboard = document.getElementById('keyboard');
  var KEEP = '\u200b';
  var typed = [];
  var keyboardWanted = false;
  function sendKey(code) {
    call('kv_web_key', code);
  }
  function resetKeyboard() {
    typed = [];
    keyboard.value = KEEP;
  }
  Module.kvKeyboard = function (shown) {
    keyboardWanted = shown;
    if (shown) {
      resetKeyboard();
      keyboard.blur(); // a phone shows the keyboard again only for a new focus
      keyboard.focus({ preventScroll: true });
    } else if (document.activeElement === keyboard) {
      keyboard.blur();
    }
  };
  keyboard.addEventListener('input', function () {
    var value = keyboard.value;
    var kept = value.indexOf(KEEP) === 0;
    var now = Array.from(kept ? value.slice(KEEP.length) : value.replace(KEEP, ''));
    var same = 0;
    while (same < typed.length && same < now.length && typed[same] === now[same]) {
      same++;
    }
    for (var i = same; i < typed.length; i++) {
      sendKey(8);
    }
    if (!kept) {
      sendKey(8); // the backspace went past what was typed here, into the game's text
    }
    var added = now.slice(same).join('');
    if (added && Module.ccall) {
      Module.ccall('kv_web_text', null, ['string'], [added]);
    }
    typed = now;
    if (!kept) {
      keyboard.value = KEEP + now.join('');
    }
  });
  keyboard.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' || e.keyCode === 13) {
      e.preventDefault();
      sendKey(13);
      resetKeyboard();
    }
  });
  // Keys typed here reach the game only as above (the game's own key handlers
  // would type them twice); Escape stays the back request.
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    keyboard.addEventListener(type, function (e) {
      if (e.key !== 'Escape') {
        e.stopPropagation();
      }
    });
  });

  // Keep the browser's own gestures (scroll, zoom, pull to refresh) off the game.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // Phones drop a page's GPU context when they need the memory (often while the page
  // is in the background): asking to keep it lets the browser give it back, and the
  // game then builds its renderer again and draws on.
  canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); }, false);
  canvas.addEventListener('webglcontextrestored', function () { call('kv_web_context_restored'); }, false);

  // A full-screen game on a phone: asked for on the first tap (browsers allow it only
  // then), and not in an installed app, which is full screen already.
  var askedFullScreen = false;
  function fullScreen() {
    var root = document.documentElement;
    if (askedFullScreen || document.fullscreenElement || !root.requestFullscreen ||
        !matchMedia('(pointer: coarse)').matches || matchMedia('(display-mode: fullscreen)').matches ||
        matchMedia('(display-mode: standalone)').matches) {
      return;
    }
    askedFullScreen = true;
    root.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
  }
  window.addEventListener('touchend', fullScreen, { capture: true, passive: true });

  // A phone on its side would squeeze every button of a portrait game: a card asks
  // to turn it back, and the game waits meanwhile (a tablet keeps its layout).
  var sideways = matchMedia('(orientation: landscape) and (max-height: 540px) and (pointer: coarse)');
  var pausedSideways = false;
  function checkSideways() {
    document.getElementById('turn').hidden = !sideways.matches;
    if (sideways.matches !== pausedSideways && Module.kvStorage && Module.kvStorage.ready) {
      pausedSideways = sideways.matches;
      call('kv_web_visibility', pausedSideways ? 1 : 0);
    }
  }
  sideways.addEventListener('change', checkSideways);
  checkSideways();

  // Offline after the first visit (see sw.js); an http page other than this machine's has none.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  // The game draws with WebGL 2; a browser without it gets a clear word instead of a
  // game drawn wrong.
  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  if (!hasWebGL2()) {
    loading.hidden = true;
    say('Kelvora needs WebGL 2, which this browser does not offer (or has turned off). ' +
      'Try another browser, or turn on hardware acceleration.');
    return;
  }
  ['kelvora-data.js', 'kelvora.js'].forEach(function (name) {
    var script = document.createElement('script');
    script.src = Module.locateFile(name);
    script.async = false; // in this order: the assets' loader first
    document.body.appendChild(script);
  });
})();
