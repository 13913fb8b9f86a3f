// Replaces two of the toolchain's WebGL calls.
mergeInto(LibraryManager.library, {
  // SDL's renderer sends a batch with no vertices (a clear alone) as a zero-length
  // buffer update, which WebGL 2's entry point reads as "to the end of the memory" and
  // refuses with a console warning each time. SDL reaches GL through the emscripten_
  // names, which are copies made beforehand.
  glBufferSubData: function (target, offset, size, data) {
    if (size > 0) {
      GLctx.bufferSubData(target, offset, HEAPU8, data, size); // only WebGL 2 is asked for
    }
  },
  emscripten_glBufferSubData: 'glBufferSubData',

  // The renderer is made anew on the same canvas after a lost context: dropping the
  // old context must not take the canvas's input handlers (SDL's mouse) with it, as
  // the toolchain's own version does.
  emscripten_webgl_destroy_context__deps: ['$GL'],
  emscripten_webgl_destroy_context__sig: 'vi',
  emscripten_webgl_destroy_context: function (contextHandle) {
    var context = GL.contexts[contextHandle];
    if (!context) {
      return;
    }
    if (GL.currentContext === context) {
      GL.currentContext = null;
    }
    if (context.GLctx.canvas) {
      context.GLctx.canvas.GLctxObject = undefined;
    }
    GL.contexts[contextHandle] = null;
  },
});
