// The browser build's figures, measured here on this machine:
//   - transfer size of the page, its script, the program's script and wasm and the packed data,
//     as they are and gzipped (what a server that compresses sends);
//   - navigation to the first drawn frame, on localhost (median of several fresh loads);
//   - the busiest frames of the first level in headless Chromium's software WebGL at 540 x 960:
//     every drawn frame is timed up to a pixel read back (the game's frames, the drawing and the
//     wait for the rasteriser), and the median of the frames with the most draw calls is given,
//     and of those with the most triangles (the drive past the crowd, which a software
//     rasteriser finds the hardest), beside the interval between drawn frames.
//
//   node web/test/figures.mjs [--loads N]     (after scripts/web-test.sh, or scripts/web.sh --build-only)
// CARFACTORY_WEBGL=swiftshader measures with Chromium's own rasteriser instead of Mesa's.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve, launch, newPhone, openGame, waitFor, pageFolder, PAGE_FILES, rasteriser } from './harness.mjs';

const loads = Number(process.argv[process.argv.indexOf('--loads') + 1]) || 5;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : NaN;
};
const kb = (bytes) => (bytes / 1024).toFixed(0) + ' KB';

let totalRaw = 0;
let totalGzip = 0;
console.log('| file | size | gzip |\n| --- | ---: | ---: |');
for (const file of PAGE_FILES) {
  const bytes = readFileSync(join(pageFolder, file));
  const gzip = gzipSync(bytes, { level: 9 }).length;
  totalRaw += bytes.length;
  totalGzip += gzip;
  console.log(`| ${file} | ${kb(bytes.length)} | ${kb(gzip)} |`);
}
console.log(`| all | ${(totalRaw / 1048576).toFixed(2)} MB | ${(totalGzip / 1048576).toFixed(2)} MB |\n`);

const server = await serve();
const browser = await launch();
try {
  {
    const phone = await newPhone(browser);
    await openGame(phone.page, server.url, phone.messages);
    const renderer = await phone.page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    });
    console.log(`WebGL (${rasteriser}): ${renderer}`);
    await phone.context.close();
  }
  const firstFrames = [];
  for (let i = 0; i < loads; ++i) {
    const phone = await newPhone(browser, { width: 540, height: 960 });
    firstFrames.push(await openGame(phone.page, server.url, phone.messages));
    await phone.context.close();
  }
  console.log(`navigation to the first drawn frame (540 x 960, ${loads} fresh loads): median ` +
              `${median(firstFrames).toFixed(0)} ms (${firstFrames.map((ms) => ms.toFixed(0)).join(', ')})`);

  const phone = await newPhone(browser, { width: 540, height: 960 });
  await openGame(phone.page, server.url + '?seed=7&measure', phone.messages);
  await phone.page.evaluate(() => window.carfactory.autoplay(1, 7));
  const logged = [];
  await waitFor(phone.page, () => ({ status: window.carfactory.status(), log: window.carfactory.frameLog() }),
                (value) => {
                  logged.push(...value.log);
                  return value.status.relay !== 'playing';
                }, { timeout: 400000, every: 500, what: 'the measured level' });
  // Each frame: [state, draw calls, ms in all (drawing finished), game, recording, interval,
  // triangles, level]. The home screen of the next level, drawn before the player is seen to
  // have stopped, is not the first level's.
  const frames = logged.filter((frame) => frame[7] === logged[0][7]);
  const most = Math.max(...frames.map(([, drawCalls]) => drawCalls));
  const busiest = frames.filter(([, drawCalls]) => drawCalls >= 0.9 * most);
  const mostTriangles = Math.max(...frames.map((frame) => frame[6]));
  const heaviest = frames.filter((frame) => frame[6] >= 0.9 * mostTriangles);
  const names = ['home', 'assembly', 'loading', 'drive', 'sale'];
  const line = (what, list) =>
    `${what}: ${list.length} frames, median ${median(list.map((f) => f[2])).toFixed(1)} ms drawn and finished ` +
    `(game ${median(list.map((f) => f[3])).toFixed(1)} ms, recording the drawing ${median(list.map((f) => f[4])).toFixed(1)} ms), ` +
    `median interval ${median(list.map((f) => f[5])).toFixed(1)} ms, ` +
    `median ${(median(list.map((f) => f[6])) / 1000).toFixed(0)}k triangles`;
  console.log(line('all frames of the first level at 540 x 960', frames));
  console.log(line(`busiest frames (>= 90% of the most draw calls, ${most})`, busiest) +
              `, slowest ${Math.max(...busiest.map((f) => f[2])).toFixed(1)} ms`);
  console.log(line(`heaviest frames (>= 90% of the most triangles, ${(mostTriangles / 1000).toFixed(0)}k)`, heaviest) +
              `, slowest ${Math.max(...heaviest.map((f) => f[2])).toFixed(1)} ms`);
  for (let state = 0; state < names.length; ++state) {
    const list = frames.filter(([s]) => s === state);
    if (list.length) {
      console.log('  ' + line(names[state], list));
    }
  }
  await phone.context.close();
} finally {
  await browser.close();
  await server.close();
}
