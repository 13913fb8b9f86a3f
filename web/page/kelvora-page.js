// The page around the game: the module's settings, the back button, hiding,
// sound after the first touch, the phone's keyboard, sharing, and the loading line.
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
})();
