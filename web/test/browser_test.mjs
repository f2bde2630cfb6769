// The browser build played in headless Chromium (software WebGL) on a phone-sized page with
// touch: the first frame is drawn and shows the scene, the first level is played by touch
// events dispatched on the canvas (taps on PLAY, the parts and the start button, swipes during
// the drive: the built-in player decides, the page's own touch handlers take them), the save is
// in the page's storage with the level and money, a second load of the page restores them and
// answers a tap the browser itself makes, which also starts the sound (an audio context that
// runs, fed from the frame loop); the canvas follows the page's size (portrait on a
// landscape screen) and the game and its sound pause while the page is hidden; on a desktop page the mouse
// plays as a finger; a damaged save is kept aside; a touch file plays through the canvas.
//
//   node web/test/browser_test.mjs     (scripts/web-test.sh builds the page and runs this)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, newPhone, openGame, waitFor, canvasVariety } from './harness.mjs';

// Game frames per drawn frame: software WebGL draws slowly, and the level needs a minute of
// game time.
const FRAMES_PER_DRAW = 4;
const SEED = 7;
const LEVEL_SECONDS = 300;

let server;
let browser;
let phone;
let played;

before(async () => {
  server = await serve();
  browser = await launch();
  phone = await newPhone(browser);
  // Every audio context the page makes, kept to look at.
  await phone.context.addInitScript(() => {
    const Made = window.AudioContext;
    window.audioContextsMade = [];
    window.AudioContext = class extends Made {
      constructor(...options) {
        super(...options);
        window.audioContextsMade.push(this);
      }
    };
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

function address() {
  return `${server.url}?seed=${SEED}&framesPerDraw=${FRAMES_PER_DRAW}`;
}

function savedRecord(page) {
  return page.evaluate(() => {
    const text = window.localStorage.getItem('carfactory');
    if (text === null) {
      return null;
    }
    const preferences = JSON.parse(text);
    return preferences.player_save ? JSON.parse(preferences.player_save) : {};
  });
}

test('the first frame is drawn and the canvas shows the scene', { timeout: 90000 }, async () => {
  const { page, messages } = phone;
  const firstFrame = await openGame(page, address(), messages);
  assert.ok(firstFrame > 0);
  const status = await page.evaluate(() => window.carfactory.status());
  assert.equal(status.width, 390, 'the canvas fills the phone\'s width');
  assert.equal(status.height, 844, 'and its height');
  assert.equal(status.level, 1, 'a new player starts on level 1');
  assert.equal(status.money, 0);
  const variety = await canvasVariety(page);
  assert.ok(variety.colours >= 32 && variety.commonest < 0.6,
            `the canvas looks blank: ${JSON.stringify(variety)}`);
  assert.equal(await page.evaluate(() => document.getElementById('loading').classList.contains('done')), true,
               'the loading bar is gone once the game draws');
});

test('the first level is played by touches on the canvas and saved in the page\'s storage', { timeout: LEVEL_SECONDS * 1000 }, async () => {
  const { page } = phone;
  // Every touch event that reaches the canvas, counted beside the game's own handlers.
  await page.evaluate(() => {
    const seen = { touchstart: 0, touchmove: 0, touchend: 0, touchcancel: 0 };
    window.touchesSeen = seen;
    for (const type of Object.keys(seen)) {
      document.getElementById('canvas').addEventListener(type, () => ++seen[type], { passive: true });
    }
    window.carfactory.autoplay(1, 7);
  });
  const states = new Set();
  const status = await waitFor(page, () => window.carfactory.status(), (value) => {
    states.add(value.state);
    return value.relay !== 'playing';
  }, { timeout: (LEVEL_SECONDS - 20) * 1000, every: 200, what: 'the first level completed by touch' });
  assert.equal(status.relay, 'done', `the built-in player gave up: ${JSON.stringify(status)}`);
  assert.equal(status.levelsDone, 1);
  // Home, assembly, loading, the drive and the sale all came by.
  for (const state of [1, 2, 3, 4]) {
    assert.ok(states.has(state), `state ${state} never seen (saw ${[...states]})`);
  }
  const seen = await page.evaluate(() => window.touchesSeen);
  assert.ok(seen.touchstart >= 5, `taps on PLAY, three parts and DELIVER at least: ${JSON.stringify(seen)}`);
  assert.ok(seen.touchmove > 0, `swipes during the drive: ${JSON.stringify(seen)}`);
  assert.equal(seen.touchstart, seen.touchend + seen.touchcancel, 'every finger lifted');

  assert.equal(status.level, 2, 'the level is raised after the sale');
  assert.ok(status.money > 0, 'the sale paid');
  const record = await savedRecord(page);
  assert.ok(record, 'the preferences are in the page\'s storage');
  assert.equal(record.currentLevel, 2);
  assert.equal(record.moneyAmount, status.money);
  played = record;
});

test('a second load restores the level and money, and a tap of the browser starts the order', { timeout: 120000 }, async () => {
  assert.ok(played, 'the level was played');
  const { page, messages } = phone;
  await openGame(page, address(), messages);
  const status = await page.evaluate(() => window.carfactory.status());
  assert.equal(status.level, played.currentLevel);
  assert.equal(status.money, played.moneyAmount);
  assert.equal(status.state, 0, 'at home');
  assert.equal(status.sound.backend, 'silent', 'no sound before the player touches the page');
  assert.equal(await page.evaluate(() => window.audioContextsMade.length), 0);

  // PLAY, where the home screen shows it: a real touch, made by the browser.
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.825);
  const started = await waitFor(page, () => window.carfactory.status(), (value) => value.state === 1,
                                { timeout: 30000, what: 'the order started by a tap on PLAY' });
  assert.equal(started.level, played.currentLevel);

  // The tap started the sound: the page's audio context runs, and the frames keep its queue fed.
  const states = await page.evaluate(() => window.audioContextsMade.map((context) => context.state));
  assert.deepEqual(states, ['running'], 'one audio context, running after the first touch');
  assert.equal(started.sound.backend, 'openal');
  const fed = await waitFor(page, () => window.carfactory.status(), (value) => value.sound.fed > started.sound.fed + 10,
                            { timeout: 10000, what: 'the sound fed from the frame loop' });
  assert.equal(fed.sound.running, true);
});

test('the canvas follows the page\'s size, portrait on a wide screen, and the game pauses while the page is hidden', { timeout: 60000 }, async () => {
  const { page } = phone;
  // Turned to landscape: the canvas keeps the portrait shape, as tall as the screen.
  await page.setViewportSize({ width: 844, height: 390 });
  const turned = await waitFor(page, () => window.carfactory.status(), (value) => value.height === 390,
                               { timeout: 10000, what: 'the drawable size after turning the phone' });
  assert.equal(turned.width, Math.round(390 * 9 / 16), `a 9:16 canvas: ${JSON.stringify(turned)}`);
  const box = await page.locator('#canvas').boundingBox();
  assert.ok(Math.abs(box.x + box.width / 2 - 422) <= 1, `centred: ${JSON.stringify(box)}`);
  await page.setViewportSize({ width: 390, height: 844 });
  await waitFor(page, () => window.carfactory.status(), (value) => value.width === 390 && value.height === 844,
                { timeout: 10000, what: 'the drawable size after turning back' });

  // Hidden (another tab, the phone locked): no frames; shown again: frames go on.
  const hide = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  const before = await page.evaluate(() => window.carfactory.status());
  assert.equal(before.sound.paused, true, 'the sound pauses with the page');
  await page.waitForTimeout(500);
  const hidden = await page.evaluate(() => window.carfactory.status());
  assert.equal(hidden.frames, before.frames, 'no frames while hidden');
  assert.equal(hidden.sound.fed, before.sound.fed, 'no sound fed while hidden');
  await hide(false);
  const shown = await waitFor(page, () => window.carfactory.status(), (value) => value.frames > before.frames + 5,
                              { timeout: 10000, what: 'frames again once shown' });
  assert.equal(shown.sound.paused, false, 'the sound goes on');
});

test('on a desktop page the mouse is a finger: a click on PLAY starts the order', { timeout: 90000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  try {
    const page = await context.newPage();
    const messages = [];
    page.on('console', (message) => messages.push(message.text()));
    await openGame(page, address(), messages);
    assert.equal((await page.evaluate(() => window.carfactory.status())).state, 0, 'at home');
    const box = await page.locator('#canvas').boundingBox();
    await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * 0.825);
    await waitFor(page, () => window.carfactory.status(), (value) => value.state === 1,
                  { timeout: 30000, what: 'the order started by a click on PLAY' });
  } finally {
    await context.close();
  }
});

test('an unreadable save in the page\'s storage is kept aside and the game starts afresh', { timeout: 90000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    const messages = [];
    page.on('console', (message) => messages.push(message.text()));
    // The page's origin first, to write its storage before the game reads it.
    await page.goto(server.url + 'page.js');
    await page.evaluate(() => window.localStorage.setItem('carfactory', '{"player_save": 7'));
    await openGame(page, address(), messages);
    const status = await page.evaluate(() => window.carfactory.status());
    assert.equal(status.level, 1, 'a new player');
    const kept = await page.evaluate(() => Object.keys(window.localStorage)
      .filter((key) => key.startsWith('carfactory.unreadable-'))
      .map((key) => [key, window.localStorage.getItem(key)]));
    assert.equal(kept.length, 1, `one copy kept aside: ${JSON.stringify(kept)}`);
    assert.equal(kept[0][1], '{"player_save": 7', 'the damaged text as it was');
    assert.ok(messages.some((text) => /moved it to the browser's storage "carfactory\.unreadable-/.test(text)),
              `the log says where it went:\n  ${messages.join('\n  ')}`);
  } finally {
    await context.close();
  }
});

test('a touch file is played through the canvas\'s touch events, and a broken one is refused', { timeout: 90000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  try {
    const page = await context.newPage();
    const messages = [];
    page.on('console', (message) => messages.push(message.text()));
    await openGame(page, address(), messages);
    assert.equal(await page.evaluate(() => window.carfactory.playTouches('{"events": [{"at": 0.1, "tap": ')), false);
    assert.ok(messages.some((text) => /touches\.json/.test(text)), `the problem is told:\n  ${messages.join('\n  ')}`);
    await page.evaluate(() => {
      window.touchStarts = 0;
      document.getElementById('canvas').addEventListener('touchstart', () => ++window.touchStarts, { passive: true });
    });
    assert.equal(await page.evaluate(() => window.carfactory.playTouches(
      JSON.stringify({ events: [{ at: 0.2, tapButton: 'UI/Home/PlayButton' }] }))), true);
    await waitFor(page, () => window.carfactory.status(), (value) => value.state === 1,
                  { timeout: 30000, what: 'the order started by the touch file\'s tap on PLAY' });
    assert.equal(await page.evaluate(() => window.touchStarts), 1, 'one touch on the canvas');
  } finally {
    await context.close();
  }
});
