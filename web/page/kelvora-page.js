// The page around the game: the module's settings, the back button, hiding,
// sound after the first touch, and the loading line.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var args = [];
  // ?level=NAME starts on one of the built-in level documents (for trying levels).
  var level = new URLSearchParams(location.search).get('level');
  if (level && /^[A-Za-z0-9_-]+(\/[A-Za-z0-9_-]+)*$/.test(level)) {
    args.push('--level', '/assets/levels/' + level + '.json');
  }

  var Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      if (status) {
        status.textContent = text ? 'Loading…' : '';
      }
    },
    onFirstFrame: function () {
      if (status) {
        status.remove();
        status = null;
      }
    },
    onAbort: function () {
      if (status) {
        status.textContent = 'Kelvora could not start in this browser.';
      }
    },
  };
  window.Module = Module;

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
  var TOUCH_PHASES = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 2 };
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
  }
  Object.keys(TOUCH_PHASES).forEach(function (type) {
    window.addEventListener(type, forwardTouches, { capture: true, passive: false });
  });

  // Keep the browser's own gestures (scroll, zoom, pull to refresh) off the game.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
})();
