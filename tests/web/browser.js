// Shared by the end-to-end test and the benchmark: Debian's Chromium driven through
// playwright-core (which downloads no browser), a phone's viewport, touches through the
// DevTools protocol, and the page's server.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = path.join(ROOT, 'build-web', 'site');

function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return '/usr/bin/chromium';
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForServer(port, deadline) {
  while (Date.now() < deadline) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`the page's server did not start on port ${port}`);
}

// The same server as `scripts/web --serve`, on 127.0.0.1 (a free port unless given: a test
// that stands for a new version on the same site serves another folder on the same port).
async function startServer(folder = SITE, givenPort = null) {
  const port = givenPort || (await freePort());
  const child = spawn('python3', [path.join(ROOT, 'scripts', 'serve_web.py'), folder, String(port)], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  await waitForServer(port, Date.now() + 10000);
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    url: `http://127.0.0.1:${port}/`,
    port,
    stop: () => {
      child.kill('SIGTERM');
      return exited;
    },
  };
}

const CHROMIUM_ARGS = [
  // WebGL 2 without a GPU: ANGLE on its software rasteriser.
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-default-apps',
  '--disable-extensions',
  '--metrics-recording-only',
  '--disable-breakpad',
  '--no-sandbox',
  '--autoplay-policy=user-gesture-required',
];

async function launch() {
  return chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_ARGS });
}

// A phone: 390x844 page pixels at a pixel ratio of 2, touch and mobile.
async function phonePage(browser, userDataOptions = {}) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    ...userDataOptions,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp };
}

// The same phone in a profile of its own on disk: what an installable app needs (Chromium
// never offers to install from an incognito window, which a plain context is).
async function launchPhoneProfile(profileFolder) {
  const context = await chromium.launchPersistentContext(profileFolder, {
    executablePath: findChromium(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp };
}

// Real touch events, as a finger gives them, through the DevTools protocol.
class Finger {
  constructor(cdp, id = 0) {
    this.cdp = cdp;
    this.id = id;
  }
  point(x, y) {
    return { x, y, id: this.id, radiusX: 4, radiusY: 4, force: 1 };
  }
  async down(x, y) {
    this.at = [x, y];
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [this.point(x, y)] });
  }
  async move(x, y) {
    this.at = [x, y];
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [this.point(x, y)] });
  }
  async up() {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async tap(x, y, holdMs = 60) {
    await this.down(x, y);
    await new Promise((r) => setTimeout(r, holdMs));
    await this.up();
  }
}

async function state(page) {
  return page.evaluate(() => window.frostbeam && window.frostbeam.state);
}

async function waitFor(page, predicate, arg, timeout = 20000) {
  await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
}

module.exports = { ROOT, SITE, startServer, launch, phonePage, launchPhoneProfile, Finger, state, waitFor, findChromium };
