// The browser build played as a phone's player would: Debian's Chromium, headless, a
// 390x844 viewport at a pixel ratio of 2, real touch events through the DevTools protocol.
// Run by scripts/test when Chromium and emscripten are there (node --test tests/web).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { ROOT, SITE, startServer, launch, phonePage, launchPhoneProfile, Finger, state, waitFor } = require('./browser');

const SHOTS = path.join(ROOT, 'docs', 'screenshots');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Under a software rasteriser on a busy machine a frame can take a while; these are limits,
// not expectations.
const LOAD_MS = 60000;
const STEP_MS = 30000;
// A whole level under autoplay: about 30 s of game time.
const LEVEL_MS = 150000;

async function buttonCentre(page, name) {
  return page.evaluate((n) => window.frostbeam.buttonCentre(n), name);
}

async function waitForButton(page, name, timeout = STEP_MS) {
  await waitFor(page, (n) => window.frostbeam.buttonCentre && !!window.frostbeam.buttonCentre(n), name, timeout);
  return buttonCentre(page, name);
}

async function press(finger, page, name) {
  const at = await waitForButton(page, name);
  await finger.tap(at.x, at.y);
}

async function waitForTitle(page) {
  await waitFor(page, () => window.frostbeam.titleShownAt !== null, null, LOAD_MS);
  return waitForButton(page, 'PlayButton');
}

async function storedSettings(page) {
  return page.evaluate(() => JSON.parse(window.localStorage.getItem('frostbeam.settings') || '{}'));
}

// The error lines the page writes to its console while action runs.
async function errorLinesDuring(page, action) {
  const lines = [];
  const listen = (message) => {
    if (message.type() === 'error') lines.push(message.text());
  };
  page.on('console', listen);
  try {
    await action();
  } finally {
    page.off('console', listen);
  }
  return lines;
}

// A console problem that a test asked for is not one of the run's faults.
function forgive(problems, text) {
  const index = problems.findIndex((p) => p.includes(text));
  if (index >= 0) problems.splice(index, 1);
}

test('a browser without WebGL 2 is told so, and a desktop mouse plays', { timeout: 120000 }, async (t) => {
  const server = await startServer();
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    server.stop();
  });
  await t.test('without WebGL 2 the page says what is missing', async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    await page.addInitScript(() => {
      delete window.WebGL2RenderingContext;
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.frostbeam && window.frostbeam.failed, null, { timeout: LOAD_MS });
    assert.match(await page.textContent('#message'), /WebGL 2/);
    assert.equal(await page.evaluate(() => window.frostbeam.running), false);
    await context.close();
  });
  await t.test("when the game's own drawing context fails, the page says WebGL 2 is missing", async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    // The page's probe (a canvas of its own) passes; the game's canvas gets no context.
    await page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        if (this.id === 'canvas' && /webgl/.test(type)) return null;
        return original.call(this, type, ...rest);
      };
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.frostbeam && window.frostbeam.failure === 'webgl', null, { timeout: LOAD_MS });
    assert.match(await page.textContent('#message'), /WebGL 2/);
    assert.ok(await page.isVisible('#message'), 'the message is on show, not a blank page');
    assert.match(await page.evaluate(() => window.frostbeam.failed), /window/);
    await context.close();
  });
  await t.test('a mouse on a desktop browser presses play', async () => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    await page.goto(server.url);
    const play = await waitForTitle(page);
    await page.mouse.click(play.x, play.y);
    await waitFor(page, () => window.frostbeam.state.panels.HUDPanel === true, null, STEP_MS);
    await context.close();
  });
});

test('the browser build plays on a phone', { timeout: 480000 }, async (t) => {
  fs.mkdirSync(SHOTS, { recursive: true });
  const server = await startServer();
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    server.stop();
  });
  const { page, cdp } = await phonePage(browser);
  const problems = [];
  const chatter = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    // Without ?debug the console gets the game's warnings and errors only.
    if (message.type() === 'log' && !page.url().includes('debug')) chatter.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  const finger = new Finger(cdp);

  await t.test('the page loads onto the title screen, drawn at the pixel ratio', async () => {
    await page.goto(server.url);
    await waitForTitle(page);
    await waitFor(page, () => window.frostbeam.object('Title').shown, null, STEP_MS);
    const shown = await state(page);
    assert.equal(shown.scene, 'Game');
    assert.equal(shown.state, 'Start');
    assert.ok((await page.evaluate(() => window.frostbeam.object('HomePanel'))).shown, 'the home panel is up');
    assert.ok(!(await page.evaluate(() => window.frostbeam.object('HUDPanel'))).shown, 'no HUD before play');
    assert.deepEqual(shown.drawing, [780, 1688], 'the canvas draws at the device pixel ratio');
    await page.screenshot({ path: path.join(SHOTS, 'web-title.png') });
  });

  let startX;
  await t.test('a tap on play starts level 1', async () => {
    await press(finger, page, 'PlayButton');
    await waitFor(page, () => window.frostbeam.state.panels.HUDPanel === true, null, STEP_MS);
    const starts = await page.evaluate(() => window.frostbeam.analytics.filter((e) => e.status === 'Start'));
    assert.equal(starts.length, 1);
    assert.equal(starts[0].progression02, '1');
    startX = (await state(page)).x;
  });

  await t.test('a drag steers the character and lifting fires the beam', async () => {
    await finger.down(195, 620);
    await waitFor(page, () => window.frostbeam.state.state === 'Play', null, STEP_MS);
    for (let x = 195; x <= 285; x += 10) {
      await finger.move(x, 620);
      await sleep(40);
    }
    await waitFor(page, (x0) => window.frostbeam.state.x > x0 + 0.3, startX, STEP_MS);
    const lazer = await page.evaluate(() => window.frostbeam.object('Lazer'));
    assert.ok(lazer && !lazer.shown, 'no beam while the finger is down');
    await finger.up();
    await waitFor(page, () => window.frostbeam.object('Lazer').shown, null, STEP_MS);
    await page.screenshot({ path: path.join(SHOTS, 'web-play.png') });
  });

  await t.test('hiding the page pauses the run, and the player comes back to the pause panel', async () => {
    const setHidden = (hidden) =>
      page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    await sleep(400);
    const away = (await state(page)).time;
    await sleep(600);
    await setHidden(false);
    await waitFor(page, () => window.frostbeam.object('PausePanel').shown, null, STEP_MS);
    const shown = await state(page);
    assert.ok(shown.time - away < 0.3, `the game clock ran on while hidden (${away} -> ${shown.time})`);
    await sleep(500);
    assert.ok((await state(page)).time - shown.time < 0.05, 'the clock stands still on the pause panel');
    await press(finger, page, 'ResumeButton');
    await waitFor(page, (t0) => window.frostbeam.state.time > t0 + 0.2, shown.time, STEP_MS);
  });

  await t.test('a second finger is ignored while the first steers', async () => {
    await finger.down(195, 620);
    const second = new Finger(cdp, 1);
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchStart',
      touchPoints: [finger.point(195, 620), second.point(20, 300)],
    });
    await sleep(200);
    // The second finger sweeps across the screen; the pointer the game reads stays with the
    // first, which holds still (in drawing pixels: the page's times the render scale).
    for (let x = 20; x <= 380; x += 40) {
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchMove',
        touchPoints: [finger.point(195, 620), second.point(x, 300)],
      });
      await sleep(30);
      const now = await state(page);
      const firstX = 195 * (now.drawing[0] / 390);
      assert.ok(now.pointer.held, 'the first finger still holds the pointer');
      assert.ok(Math.abs(now.pointer.x - firstX) < 1, `the pointer followed the second finger to ${now.pointer.x}`);
    }
    // The second finger lifts first (a touch list without it): no release for the game.
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [finger.point(195, 620)] });
    await sleep(200);
    assert.ok((await state(page)).pointer.held, 'the second finger lifting is no release');
    await finger.up();
  });

  await t.test('running into the lava ends the run with a retry on offer', async () => {
    // Steered onto the first lava puddle (x -0.6 at z 76 of level 1) and, past it, onto
    // whatever warm hazard comes next, with the finger held so no beam freezes anything.
    const target = (z) => (z < 80 ? -0.6 : z < 112 ? 0 : 1);
    let fingerX = 195;
    await finger.down(fingerX, 620);
    const deadline = Date.now() + 90000;
    for (;;) {
      const now = await state(page);
      if (now.state === 'GameOver') break;
      assert.ok(now.state === 'Play' && Date.now() < deadline, `still ${now.state} at z ${now.runner && now.runner.z}`);
      const error = target(now.runner.z) - now.x;
      if (Math.abs(error) > 0.15) {
        fingerX = Math.max(5, Math.min(385, fingerX + Math.sign(error) * 6));
        await finger.move(fingerX, 620);
      }
      await sleep(30);
    }
    const retry = await waitForButton(page, 'RetryButton');
    await finger.up();
    assert.ok(retry.y > 0 && retry.y < 844);
    const haptics = await page.evaluate(() => window.frostbeam.haptics.map((h) => h.kind));
    assert.ok(haptics.includes(3), 'the death buzzed as a failure');
    await page.screenshot({ path: path.join(SHOTS, 'web-retry.png') });
    await press(finger, page, 'RetryButton');
    await waitFor(page, () => window.frostbeam.state.state === 'Start', null, STEP_MS);
    await waitForButton(page, 'PlayButton');
  });

  await t.test('the settings panel switches sound and vibration off, and they stay off', async () => {
    const sounds = () => page.evaluate(() => window.frostbeam.events.filter((e) => e.type === 'sound').length);
    await press(finger, page, 'SettingsButton');
    await waitFor(page, () => window.frostbeam.object('SettingsPanel').shown, null, STEP_MS);
    assert.ok(await page.evaluate(() => window.frostbeam.audio.some((c) => c.state === 'running')),
              'the first touches woke the page\'s audio');
    await press(finger, page, 'SoundSwitch');
    await waitFor(page, () => window.frostbeam.state.settings.Sound === 0, null, STEP_MS);
    await press(finger, page, 'VibrationSwitch');
    await waitFor(page, () => window.frostbeam.state.settings.Vibration === 0, null, STEP_MS);
    await sleep(300);
    await page.screenshot({ path: path.join(SHOTS, 'web-settings.png') });
    const before = await sounds();
    await press(finger, page, 'CloseButton');
    await waitFor(page, () => !window.frostbeam.object('SettingsPanel').shown, null, STEP_MS);
    await sleep(300);
    assert.equal(await sounds(), before, 'no button sound with the sound off');
    await waitForButton(page, 'PlayButton');
  });

  await t.test('progress survives a reload', async () => {
    const before = await storedSettings(page);
    assert.ok('Coin' in before || 'Level' in before || 'SkinIndex' in before, 'something was stored');
    await page.reload();
    await waitForTitle(page);
    const after = await page.evaluate(() => window.frostbeam.state.settings);
    assert.equal(before.Sound, 0);
    assert.equal(before.Vibration, 0);
    for (const key of ['Coin', 'Level', 'LevelIndex', 'Sound', 'Music', 'Vibration']) {
      assert.equal(after[key], before[key], `${key} after the reload`);
    }
  });

  await t.test('a shop purchase holds across a reload', async () => {
    // Coins enough for the first body outfit, given as the store would have them.
    await page.evaluate(() => {
      const table = JSON.parse(window.localStorage.getItem('frostbeam.settings') || '{}');
      table.Coin = 300;
      window.localStorage.setItem('frostbeam.settings', JSON.stringify(table));
    });
    await page.reload();
    await waitForTitle(page);
    await press(finger, page, 'ShopButton');
    await waitFor(page, () => window.frostbeam.object('ShopPanel').shown, null, STEP_MS);
    await press(finger, page, 'ShopItem1');
    await press(finger, page, 'ShopBuyButton');
    await waitFor(page, () => window.frostbeam.state.settings.OutfitOwnedBody1 === 1, null, STEP_MS);
    const bought = await page.evaluate(() => window.frostbeam.state.settings);
    assert.equal(bought.Coin, 200, 'the price came off the wallet');
    await sleep(300);
    await page.screenshot({ path: path.join(SHOTS, 'web-shop.png') });
    const sale = await page.evaluate(() => window.frostbeam.analytics.filter((e) => e.eventId));
    assert.ok(sale.some((e) => e.eventId.startsWith('Shop:Body:')), 'the purchase went to analytics');
    await press(finger, page, 'ShopCloseButton');
    await waitForButton(page, 'PlayButton');
    const before = await storedSettings(page);
    await page.reload();
    await waitForTitle(page);
    const after = await page.evaluate(() => window.frostbeam.state.settings);
    for (const key of Object.keys(before).filter((k) => k === 'Coin' || k === 'Level' || k.startsWith('Outfit'))) {
      assert.equal(after[key], before[key], `${key} after the reload`);
    }
    assert.equal(after.OutfitOwnedBody1, 1);
  });

  await t.test('a level played to its end holds across a reload: the next level, the coins, the outfits', async () => {
    const before = await storedSettings(page);
    const starts = () => page.evaluate(() => window.frostbeam.analytics.filter((e) => e.status === 'Start'));
    // The game plays level 1 by itself, through the same pointer and buttons a player has
    // (it spends its coins in the shop first, as a player might).
    await page.goto(`${server.url}?autoplay&seed=1`);
    await waitFor(page, () => window.frostbeam.state.settings.Level === 2, null, LEVEL_MS);
    // The wallet is final once the panel's button has started level 2.
    await waitFor(page, () => window.frostbeam.analytics.some((e) => e.status === 'Start' && e.progression02 === '2'),
                  null, STEP_MS);
    const played = await storedSettings(page);
    assert.equal(played.Level, 2);
    const complete = await page.evaluate(() => window.frostbeam.analytics.find((e) => e.status === 'Complete'));
    assert.ok(complete.score > 0, 'the level was played through its coins');
    assert.notEqual(played.Coin, before.Coin, 'the wallet moved');
    await page.goto(server.url);
    await waitForTitle(page);
    const after = await page.evaluate(() => window.frostbeam.state.settings);
    for (const key of Object.keys(played).filter((k) => k === 'Coin' || k.startsWith('Level') || k.startsWith('Outfit'))) {
      assert.equal(after[key], played[key], `${key} after the reload`);
    }
    assert.equal(after.OutfitOwnedBody1, 1, 'the outfit bought before is still owned');
    await press(finger, page, 'PlayButton');
    await waitFor(page, () => window.frostbeam.state.panels.HUDPanel === true, null, STEP_MS);
    const now = await starts();
    assert.equal(now.length, 1);
    assert.equal(now[0].progression02, '2', 'the reloaded game plays level 2');
  });

  await t.test('a stored number beyond the integers holds at the top of the range', async () => {
    // Above 2^63 the number used to wrap: a wallet of 2^64 - 1 loaded as -1.
    await page.evaluate(() =>
      window.localStorage.setItem('frostbeam.settings', '{"Coin": 18446744073709551615, "Level": -18446744073709551615}'));
    await page.reload();
    await waitForTitle(page);
    const loaded = await page.evaluate(() => window.frostbeam.state.settings);
    assert.equal(loaded.Coin, 2147483647);
    assert.equal(loaded.Level, -2147483648);
  });

  await t.test('a damaged store too big to copy aside is kept as it is and nothing is written over it', async () => {
    // The largest damaged item the quota takes: its copy cannot fit beside it.
    const size = await page.evaluate(() => {
      window.localStorage.clear();
      for (let n = 16 << 20; n > 1024; n = Math.floor(n * 0.9)) {
        try {
          window.localStorage.setItem('frostbeam.settings', '{"Coin": 12, broken' + 'x'.repeat(n));
          return window.localStorage.getItem('frostbeam.settings').length;
        } catch (e) {
          // too big for the quota; try smaller
        }
      }
      return 0;
    });
    assert.ok(size > 0);
    const lines = await errorLinesDuring(page, async () => {
      await page.reload();
      await waitForTitle(page);
      await press(finger, page, 'PlayButton');
      await waitFor(page, () => window.frostbeam.state.panels.HUDPanel === true, null, STEP_MS);
    });
    const damage = lines.filter((l) => l.includes('settings'));
    assert.equal(damage.length, 1, lines.join('\n'));
    assert.match(damage[0], /damaged.*cannot be copied aside.*left as it is/);
    const kept = await page.evaluate(() => {
      const item = window.localStorage.getItem('frostbeam.settings');
      return { length: item.length, start: item.slice(0, 19) };
    });
    assert.deepEqual(kept, { length: size, start: '{"Coin": 12, broken' });
    forgive(problems, 'cannot be copied aside');
    await page.evaluate(() => window.localStorage.clear());
  });

  await t.test('a damaged store is set aside with one error line', async () => {
    await page.evaluate(() => window.localStorage.setItem('frostbeam.settings', '{"Coin": 12, broken'));
    const lines = await errorLinesDuring(page, async () => {
      await page.reload();
      await waitForTitle(page);
    });
    const damage = lines.filter((l) => l.includes('settings'));
    assert.equal(damage.length, 1, lines.join('\n'));
    assert.match(damage[0], /damaged.*moved it aside/);
    const kept = await page.evaluate(() =>
      Object.keys(window.localStorage).filter((k) => k.startsWith('frostbeam.settings.corrupt-')));
    assert.equal(kept.length, 1);
    // That line was asked for; nothing else may have gone wrong.
    forgive(problems, 'was damaged');
  });

  await t.test('nothing went wrong on the console, and it heard none of the game\'s own chatter', () => {
    assert.deepEqual(problems, []);
    assert.deepEqual(chatter, []);
  });
});

// One raw request to the page's server, as a browser would make it.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.get(url, { headers, insecureHTTPParser: true }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
  });
}

function pngSize(buffer) {
  assert.equal(buffer.subarray(1, 4).toString(), 'PNG');
  return [buffer.readUInt32BE(16), buffer.readUInt32BE(20)];
}

async function assertFingertips(page, screen) {
  const buttons = await page.evaluate(() => window.frostbeam.buttons());
  assert.ok(buttons.length > 0, `${screen}: no buttons found`);
  for (const b of buttons) {
    assert.ok(b.width >= 43.5 && b.height >= 43.5, `${screen}: ${b.name} catches a finger over ${b.width}x${b.height} px`);
  }
  return buttons;
}

test('the page is an app a phone keeps: installable, offline, its shape, its pauses', { timeout: 420000 }, async (t) => {
  const server = await startServer();
  const nextSite = fs.mkdtempSync(path.join(os.tmpdir(), 'frostbeam-next-'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'frostbeam-profile-'));
  const { context, page, cdp } = await launchPhoneProfile(profile);
  let nextServer = null;
  t.after(async () => {
    await context.close();
    await server.stop();
    if (nextServer) await nextServer.stop();
    fs.rmSync(nextSite, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  });
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  const finger = new Finger(cdp);
  const version = fs.readFileSync(path.join(SITE, 'VERSION'), 'utf8').trim();

  await t.test('Chromium finds it installable, from a manifest and icons of the right sizes', async () => {
    await page.goto(server.url);
    await waitForTitle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse((await get(`${server.url}manifest.webmanifest`)).body.toString());
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    for (const key of ['name', 'short_name', 'start_url', 'scope', 'theme_color', 'background_color']) {
      assert.ok(manifest[key], `the manifest has ${key}`);
    }
    const icons = [...manifest.icons, { src: 'icons/apple-touch-icon.png', sizes: '180x180' }];
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'), 'a maskable icon');
    for (const size of ['192x192', '512x512']) assert.ok(manifest.icons.some((i) => i.sizes === size), size);
    for (const icon of icons) {
      const answer = await get(server.url + icon.src);
      assert.equal(answer.status, 200, icon.src);
      assert.equal(pngSize(answer.body).join('x'), icon.sizes, icon.src);
    }
    assert.equal(await page.getAttribute('link[rel="apple-touch-icon"]', 'href'), 'icons/apple-touch-icon.png');
  });

  await t.test('the server sends brotli and gzip copies, keeps versioned files a year, and refuses a NUL', async () => {
    const wasm = `${server.url}${version}/frostbeam.wasm`;
    const br = await get(wasm, { 'Accept-Encoding': 'gzip, deflate, br' });
    assert.equal(br.headers['content-encoding'], 'br');
    assert.equal(br.headers['content-type'], 'application/wasm');
    assert.match(br.headers['cache-control'], /max-age=31536000/);
    const gz = await get(wasm, { 'Accept-Encoding': 'gzip' });
    assert.equal(gz.headers['content-encoding'], 'gzip');
    const plain = await get(wasm, { 'Accept-Encoding': 'br;q=0' });
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.ok(plain.body.length > br.body.length * 2, 'the brotli copy is the smaller');
    const index = await get(server.url, { 'Accept-Encoding': 'br' });
    assert.equal(index.headers['cache-control'], 'no-cache', 'the page is checked at every visit');
    assert.equal((await get(`${server.url}a%00b`)).status, 400);
    assert.equal((await get(server.url)).status, 200, 'the server still serves');
  });

  await t.test('every button on the title catches a fingertip (44 px)', async () => {
    const buttons = await assertFingertips(page, 'title');
    const told = await page.evaluate(() => window.frostbeam.told);
    assert.equal(told.screen, 'Title screen');
    assert.ok(told.buttons.includes('Play button'), told.buttons.join(', '));
    assert.ok(buttons.some((b) => b.name === 'PlayButton'));
    const listed = await page.$$eval('#screen-buttons li', (items) => items.map((i) => i.textContent));
    assert.ok(listed.includes('Play button'), `the screen reader's list: ${listed.join(', ')}`);
  });

  await t.test('safe-area insets move the interface clear of a notch', async () => {
    const before = await buttonCentre(page, 'SettingsButton');
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await waitFor(page, (y) => { const c = window.frostbeam.buttonCentre('SettingsButton'); return c && c.y > y + 20; },
                  before.y, STEP_MS);
    const after = await buttonCentre(page, 'SettingsButton');
    assert.ok(after.y - 20 >= 47 * 0.5, `the settings button sits under the notch at ${after.y}`);
    const play = await buttonCentre(page, 'PlayButton');
    assert.ok(play.y < 844 - 34, 'the play button is above the home bar');
  });

  await t.test('in play, the HUD and the pause panel catch fingertips too', async () => {
    await press(finger, page, 'PlayButton');
    await waitFor(page, () => window.frostbeam.state.panels.HUDPanel === true, null, STEP_MS);
    await waitForButton(page, 'PauseButton');
    await assertFingertips(page, 'HUD');
    const pause = await buttonCentre(page, 'PauseButton');
    assert.ok(pause.y > 47, 'the pause button is below the notch');
    await press(finger, page, 'PauseButton');
    await waitForButton(page, 'ResumeButton');
    await assertFingertips(page, 'pause panel');
    await waitFor(page, () => window.frostbeam.told.screen === 'Paused', null, STEP_MS);
    await press(finger, page, 'ResumeButton');
    await waitFor(page, () => !window.frostbeam.object('PausePanel').shown, null, STEP_MS);
  });

  await t.test('held sideways, the game waits paused under the turn screen', async () => {
    await finger.down(195, 620);
    await waitFor(page, () => window.frostbeam.state.state === 'Play', null, STEP_MS);
    await finger.up();
    await page.setViewportSize({ width: 844, height: 390 });
    await waitFor(page, () => !document.getElementById('turn').classList.contains('hidden'), null, STEP_MS);
    await sleep(300);
    const at = (await state(page)).time;
    await sleep(700);
    assert.ok((await state(page)).time - at < 0.05, 'the game clock ran on under the turn screen');
    assert.equal(await page.evaluate(() => window.frostbeam.wakeLock), null, 'no wake lock while it waits');
    await page.setViewportSize({ width: 390, height: 844 });
    await waitFor(page, () => document.getElementById('turn').classList.contains('hidden'), null, STEP_MS);
    await waitForButton(page, 'ResumeButton');
    await press(finger, page, 'ResumeButton');
    await waitFor(page, () => !window.frostbeam.object('PausePanel').shown, null, STEP_MS);
  });

  await t.test('a page frozen for over a second pauses instead of jumping ahead', async () => {
    await finger.down(195, 620);
    await waitFor(page, () => window.frostbeam.state.state === 'Play', null, STEP_MS);
    const before = (await state(page)).time;
    await page.evaluate(() => {
      const until = performance.now() + 1500;
      while (performance.now() < until) {
        // The page's thread is held, as a throttled background tab's would be.
      }
    });
    await finger.up();
    await waitFor(page, () => window.frostbeam.object('PausePanel').shown, null, STEP_MS);
    const after = (await state(page)).time;
    assert.ok(after - before < 0.6, `the clock jumped by ${after - before} s`);
  });

  await t.test('offline after the first visit: the title shows and level 1 plays', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, () => !!navigator.serviceWorker.controller, null, STEP_MS);
    await server.stop();
    await context.setOffline(true);
    await page.reload();
    await waitForTitle(page);
    assert.equal(await page.evaluate(() => window.frostbeam.version), version);
    await press(finger, page, 'PlayButton');
    await waitFor(page, () => window.frostbeam.state.panels.HUDPanel === true, null, STEP_MS);
    await finger.down(195, 620);
    await waitFor(page, () => window.frostbeam.state.state === 'Play', null, STEP_MS);
    const at = (await state(page)).time;
    await waitFor(page, (t0) => window.frostbeam.state.time > t0 + 0.5, at, STEP_MS);
    await finger.up();
  });

  await t.test('a new build on the server is what the next visit runs, with none of the old files', async () => {
    execFileSync('python3', [path.join(ROOT, 'scripts', 'web_site.py'), path.join(ROOT, 'build-web', 'game'), nextSite,
                             '--salt', 'next', '--shot', path.join(ROOT, 'build-web', 'icons', 'title.png')]);
    const next = fs.readFileSync(path.join(nextSite, 'VERSION'), 'utf8').trim();
    assert.notEqual(next, version);
    nextServer = await startServer(nextSite, server.port);
    await context.setOffline(false);
    await page.goto(server.url);
    await waitForTitle(page);
    assert.equal(await page.evaluate(() => window.frostbeam.version), next);
    const loaded = await page.evaluate(() =>
      performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname).filter((p) => p.includes('/frostbeam.')));
    assert.ok(loaded.length >= 3 && loaded.every((p) => p.startsWith(`/${next}/`)), loaded.join(', '));
    // The new worker takes over and drops the old version's cache.
    await waitFor(page, (v) => caches.keys().then((keys) => keys.length === 1 && keys[0] === `frostbeam-${v}`), next,
                  STEP_MS);
  });

  await t.test('nothing went wrong on the console', () => {
    assert.deepEqual(problems, []);
  });
});
