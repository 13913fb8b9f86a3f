// The sound output. SDL's browser audio plays through a ScriptProcessorNode, which
// browsers deprecate (and warn about on every load). Here the node SDL asks for is an
// AudioWorklet in disguise: the worklet plays from a short queue of blocks and asks
// for the next one as the queue runs low; the page answers by running SDL's own
// handler on a block (the game's mixer, on the page's thread as before) and sending
// the samples over. Without AudioWorklet (an insecure page, an old browser) SDL keeps
// its own node.
(function () {
  'use strict';
  var Context = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
  if (!Context || !('audioWorklet' in Context.prototype) || typeof AudioWorkletNode !== 'function') {
    return;
  }
  // Blocks queued or asked for: at SDL's block size (about 20 to 40 ms) this covers a
  // frame or two that the page spends drawing.
  var QUEUED_BLOCKS = 3;
  var PROCESSOR = [
    'class KelvoraOutput extends AudioWorkletProcessor {',
    '  constructor(options) {',
    '    super();',
    '    this.queue = [];',
    '    this.offset = 0;',
    '    this.asked = 0;',
    '    this.target = options.processorOptions.queued;',
    '    this.port.onmessage = (e) => { this.queue.push(e.data); this.asked = Math.max(0, this.asked - 1); };',
    '  }',
    '  process(inputs, outputs) {',
    '    const out = outputs[0];',
    '    const frames = out[0].length;',
    '    let done = 0;',
    '    while (done < frames && this.queue.length > 0) {',
    '      const block = this.queue[0];',
    '      const take = Math.min(frames - done, block[0].length - this.offset);',
    '      for (let c = 0; c < out.length; ++c) {',
    '        out[c].set(block[Math.min(c, block.length - 1)].subarray(this.offset, this.offset + take), done);',
    '      }',
    '      done += take;',
    '      this.offset += take;',
    '      if (this.offset === block[0].length) { this.queue.shift(); this.offset = 0; }',
    '    }',
    '    while (this.queue.length + this.asked < this.target) { this.asked++; this.port.postMessage(0); }',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('kelvora-output', KelvoraOutput);",
  ].join('\n');
  var loaded = new WeakMap(); // context -> promise of the processor's module

  function moduleFor(context) {
    if (!loaded.has(context)) {
      var url = URL.createObjectURL(new Blob([PROCESSOR], { type: 'application/javascript' }));
      loaded.set(context, context.audioWorklet.addModule(url));
    }
    return loaded.get(context);
  }

  // What SDL uses of a ScriptProcessorNode: onaudioprocess, connect and disconnect.
  function WorkletOutput(context, frames, channels) {
    this.context = context;
    this.frames = frames;
    this.channels = channels;
    this.onaudioprocess = null;
    this.node = null;
    this.destination = null;
    this.closed = false;
    this.blocks = 0; // sent to the worklet (the tests look)
    var self = this;
    moduleFor(context).then(
      function () {
        if (self.closed) {
          return;
        }
        self.node = new AudioWorkletNode(context, 'kelvora-output', {
          numberOfInputs: 0,
          outputChannelCount: [channels],
          processorOptions: { queued: QUEUED_BLOCKS },
        });
        self.node.port.onmessage = function () {
          self.send();
        };
        if (self.destination) {
          self.node.connect(self.destination);
        }
      },
      function (e) {
        console.warn('Kelvora: the sound output did not start (' + e + ')');
      }
    );
  }
  // One block from SDL's handler, sent to the worklet.
  WorkletOutput.prototype.send = function () {
    var data = [];
    for (var c = 0; c < this.channels; ++c) {
      data.push(new Float32Array(this.frames));
    }
    if (this.onaudioprocess) {
      this.onaudioprocess({
        outputBuffer: {
          numberOfChannels: this.channels,
          length: this.frames,
          sampleRate: this.context.sampleRate,
          getChannelData: function (c) {
            return data[c];
          },
        },
      });
    }
    this.blocks++;
    this.node.port.postMessage(
      data,
      data.map(function (d) {
        return d.buffer;
      })
    );
  };
  WorkletOutput.prototype.connect = function (destination) {
    this.destination = destination;
    if (this.node) {
      this.node.connect(destination);
    }
  };
  WorkletOutput.prototype.disconnect = function () {
    this.closed = true;
    this.destination = null;
    if (this.node) {
      this.node.port.onmessage = null;
      this.node.disconnect();
      this.node = null;
    }
  };

  Context.prototype.createScriptProcessor = function (frames, inputs, channels) {
    return new WorkletOutput(this, frames || 1024, channels || 2);
  };
})();
