// Replaces one of the toolchain's WebGL calls. SDL's renderer sends a batch with no
// vertices (a clear alone) as a zero-length buffer update, which WebGL 2's entry point
// reads as "to the end of the memory" and refuses with a console warning each time.
// SDL reaches GL through the emscripten_ names, which are copies made beforehand.
mergeInto(LibraryManager.library, {
  glBufferSubData: function (target, offset, size, data) {
    if (size > 0) {
      GLctx.bufferSubData(target, offset, HEAPU8, data, size); // only WebGL 2 is asked for
    }
  },
  emscripten_glBufferSubData: 'glBufferSubData',
});
