// The page's script: shows the loading bar while the packed data downloads, starts the game's
// program (carfactory.js and carfactory.wasm), and hides the bar when the first frame is drawn.
// The canvas's touches and mouse are the program's own business (engine/web).
//
// window.carfactory holds what the page knows for tests and the curious:
//   firstFrameAt        performance.now() when the first frame was drawn (null before)
//   status()            the program's status: frames, the game's state, level and money, ...
//   autoplay(n, seed)   the built-in player plays n levels by touching the canvas
//   playTouches(text)   plays a touch file's text by touching the canvas
//   frameLog()          with ?measure: [state, draw calls, ms, game ms, recording ms, interval,
//                       triangles] of each frame drawn since the last call
//   error               why the game could not start (null while it could)
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const note = loading.querySelector('.note');
  const query = new URLSearchParams(window.location.search);

  const page = {
    firstFrameAt: null,
    error: null,
    status: () => ({ frames: 0 }),
    autoplay: () => false,
    playTouches: () => false,
  };
  window.carfactory = page;

  function progress(done, total, text) {
    if (total > 0) {
      fill.style.width = Math.min(100, (100 * done) / total).toFixed(1) + '%';
    }
    if (text) {
      note.textContent = text;
    }
  }

  function fail(message) {
    page.error = message;
    loading.classList.remove('done');
    loading.classList.add('failed');
    note.textContent = message;
    console.error('carfactory: ' + message);
  }

  // Query to program arguments: ?seed=N, ?framesPerDraw=N, ?measure (see web/main.cpp).
  const args = [];
  if (query.has('seed')) {
    args.push('--seed', query.get('seed'));
  }
  if (query.has('framesPerDraw')) {
    args.push('--frames-per-draw', query.get('framesPerDraw'));
  }
  if (query.has('measure')) {
    args.push('--measure');
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The file packager reports its download as "Downloading data... (done/total)".
    setStatus: (text) => {
      const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (counts) {
        const done = Number(counts[1]);
        const total = Number(counts[2]);
        progress(done, total, 'Loading… ' + Math.round(done / 1048576 * 10) / 10 + ' of ' +
                 Math.round(total / 1048576 * 10) / 10 + ' MB');
      } else if (text) {
        progress(0, 0, 'Starting…');
      }
    },
    onRuntimeInitialized: () => {
      const status = window.Module.cwrap('carfactory_status', 'string', []);
      page.status = () => JSON.parse(status());
      page.autoplay = (levels, seed) => {
        window.Module.ccall('carfactory_autoplay', null, ['number', 'number'], [levels || 1, seed || 0]);
        return true;
      };
      const frameLog = window.Module.cwrap('carfactory_frame_log', 'string', []);
      page.frameLog = () => JSON.parse(frameLog());
      page.playTouches = (text) =>
        window.Module.ccall('carfactory_play_touches', 'number', ['string'], [text]) === 1;
    },
    onFirstFrame: () => {
      page.firstFrameAt = performance.now();
      progress(1, 1);
      loading.classList.add('done');
    },
    onGameError: fail,
    onAbort: (what) => fail('the game stopped: ' + what),
  };

  if (!window.WebAssembly) {
    fail('This browser cannot run WebAssembly.');
    return;
  }
  const script = document.createElement('script');
  script.src = 'carfactory.js';
  script.async = true;
  script.onerror = () => fail('carfactory.js could not be loaded.');
  document.body.appendChild(script);
})();
