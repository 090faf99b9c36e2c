// The game's sound output on the audio thread: plays the mixed frames (interleaved stereo)
// that the page's main thread sends, and asks for more while fewer than LOW are queued.
// Frames that have not arrived in time play as silence.
const LOW = 2048;     // about 46 ms at 44.1 kHz
const TARGET = 4096;  // what a request tops the queue up to

class MarblefallOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.offset = 0;  // frames of chunks[0] already played
    this.queued = 0;  // frames waiting, all chunks together
    this.asked = false;
    this.port.onmessage = (e) => {
      this.chunks.push(e.data);
      this.queued += e.data.length / 2;
      this.asked = false;
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1] || outputs[0][0];
    let i = 0;
    while (i < left.length && this.chunks.length) {
      const chunk = this.chunks[0];
      const take = Math.min(left.length - i, chunk.length / 2 - this.offset);
      for (let k = 0; k < take; k++) {
        left[i + k] = chunk[2 * (this.offset + k)];
        right[i + k] = chunk[2 * (this.offset + k) + 1];
      }
      i += take;
      this.offset += take;
      this.queued -= take;
      if (this.offset * 2 >= chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    left.fill(0, i);
    if (right !== left) right.fill(0, i);
    if (!this.asked && this.queued < LOW) {
      this.asked = true;
      this.port.postMessage(TARGET - this.queued);
    }
    return true;
  }
}

registerProcessor('marblefall-output', MarblefallOutput);
