// What the browser test and the figures share: a static server for the built page on this
// machine, headless Chromium from Debian with software WebGL, and helpers to wait on the page.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '..', '..');
export const pageFolder = process.env.CARFACTORY_PAGE || join(root, 'build', 'web', 'page');
export const chromiumPath = process.env.CARFACTORY_CHROMIUM || '/usr/bin/chromium';
export const PAGE_FILES = ['index.html', 'page.js', 'carfactory.js', 'carfactory.wasm', 'carfactory.data'];

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves `folder` on 127.0.0.1 at a free port; resolves to { url, close() }.
export async function serve(folder = pageFolder) {
  for (const file of PAGE_FILES) {
    if (!existsSync(join(folder, file))) {
      throw new Error(`${join(folder, file)} is missing: build the page first (scripts/web.sh --build-only)`);
    }
  }
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
      if (!file.startsWith(folder) || !(await stat(file)).isFile()) {
        throw new Error('not a file');
      }
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(0, '127.0.0.1', done);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((done) => server.close(done)),
  };
}

// Which software rasteriser draws WebGL: Mesa's llvmpipe through EGL (the default: several
// times faster than the other on few cores), or Chromium's own SwiftShader
// (CARFACTORY_WEBGL=swiftshader), which is also where Chromium falls back to when EGL cannot start.
export const rasteriser = process.env.CARFACTORY_WEBGL === 'swiftshader' ? 'swiftshader' : 'llvmpipe';
const RASTERISER_FLAGS = {
  llvmpipe: ['--use-angle=gl-egl'],
  swiftshader: ['--use-angle=swiftshader'],
};

// Headless Chromium with software WebGL. Fails with a message that says what to do when the
// browser is missing or cannot start.
export async function launch() {
  let chromium;
  try {
    chromium = createRequire(import.meta.url)('playwright-core').chromium;
  } catch (error) {
    throw new Error(`playwright-core is not installed in ${here} (run npm ci there, or scripts/web-test.sh): ${error.message}`);
  }
  if (!existsSync(chromiumPath)) {
    throw new Error(`no browser at ${chromiumPath}: install Debian's chromium (scripts/install-deps.sh web)`);
  }
  try {
    return await chromium.launch({
      executablePath: chromiumPath,
      timeout: 60000,
      args: [...RASTERISER_FLAGS[rasteriser], '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
             '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
             '--disable-backgrounding-occluded-windows',
             ...(process.env.CARFACTORY_CHROMIUM_FLAGS || '').split(' ').filter(Boolean)],
    });
  } catch (error) {
    throw new Error(`headless Chromium (${chromiumPath}) could not start: ${error.message.split('\n')[0]}`);
  }
}

// A phone-sized page with touch (Chromium's mobile emulation), its console kept for messages.
export async function newPhone(browser, { width = 390, height = 844, scale = 1 } = {}) {
  const context = await browser.newContext({
    viewport: { width, height },
    deviceScaleFactor: scale,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const messages = [];
  page.on('console', (message) => messages.push(message.text()));
  page.on('pageerror', (error) => messages.push('page error: ' + error.message));
  return { context, page, messages };
}

// Navigates and waits for the first drawn frame; fails with the page's own words when the game
// could not start.
export async function openGame(page, url, messages, timeout = 60000) {
  await page.goto(url, { timeout });
  try {
    await page.waitForFunction(() => window.carfactory && (window.carfactory.firstFrameAt !== null || window.carfactory.error),
                               null, { timeout, polling: 50 });
  } catch {
    throw new Error(`no frame drawn within ${timeout / 1000} s; the page said:\n  ${messages.slice(-15).join('\n  ')}`);
  }
  const error = await page.evaluate(() => window.carfactory.error);
  if (error) {
    throw new Error(`the game could not start: ${error}\n  ${messages.slice(-15).join('\n  ')}`);
  }
  return page.evaluate(() => window.carfactory.firstFrameAt);
}

// Polls `read` (a function run in the page) until `done` says yes; the last value.
export async function waitFor(page, read, done, { timeout, every = 250, what }) {
  const end = Date.now() + timeout;
  let value;
  for (;;) {
    value = await page.evaluate(read);
    if (done(value)) {
      return value;
    }
    if (Date.now() > end) {
      throw new Error(`${what}: not within ${timeout / 1000} s (last: ${JSON.stringify(value)})`);
    }
    await new Promise((wake) => setTimeout(wake, every));
  }
}

// How varied the canvas looks on screen: a screenshot of it, decoded in the page. Returns the
// number of distinct colours among sampled pixels and the share of the commonest one.
export async function canvasVariety(page) {
  const shot = await page.locator('#canvas').screenshot();
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    const counts = new Map();
    let samples = 0;
    for (let i = 0; i < data.length; i += 4 * 7) {
      const colour = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      counts.set(colour, (counts.get(colour) || 0) + 1);
      ++samples;
    }
    return { colours: counts.size, commonest: Math.max(...counts.values()) / samples, width: image.width, height: image.height };
  }, shot.toString('base64'));
}
