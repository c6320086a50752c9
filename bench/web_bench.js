// The browser build's figures on a phone's viewport in headless Chromium with SwiftShader
// (390x844 at a pixel ratio of 2): time to the title, the frame rate and its 99th
// percentile over 20 s of level 1 under autoplay, and the download gzipped. On a busy
// machine, read the frame rate against the empty page's printed below the table.
// Usage: scripts/web && (cd tests/web && npm ci) && node bench/web_bench.js
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { SITE, startServer, launch, phonePage, waitFor } = require('../tests/web/browser');

const PLAY_SECONDS = 20;
const TITLE_RUNS = 3;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

function gzippedSize() {
  let total = 0;
  const version = fs.readFileSync(path.join(SITE, 'VERSION'), 'utf8').trim();
  for (const name of ['index.html', `${version}/frostbeam.js`, `${version}/frostbeam.wasm`, `${version}/frostbeam.data`]) {
    total += zlib.gzipSync(fs.readFileSync(path.join(SITE, name)), { level: 9 }).length;
  }
  return total;
}

// From the navigation's start to the first frame of the game scene, whose first sight is the
// title screen.
async function timeToTitle(browser, url) {
  const { context, page } = await phonePage(browser);
  await page.goto(url);
  await waitFor(page, () => window.frostbeam.titleShownAt !== null, null, 60000);
  const ms = await page.evaluate(() => window.frostbeam.titleShownAt);
  // The title's play button comes 0.8 s into the screen, by design; shown for reference.
  await waitFor(page, () => !!window.frostbeam.buttonCentre('PlayButton'), null, 60000);
  const button = await page.evaluate(() => performance.now());
  await context.close();
  return { ms, button };
}

async function autoplay(browser, url) {
  const { context, page } = await phonePage(browser);
  await page.goto(`${url}?autoplay`);
  await waitFor(page, () => window.frostbeam.state.state === 'Play', null, 60000);
  await page.evaluate(() => {
    window.frostbeam.frameTimes = [];
    window.frostbeam.stepTimes = [];
  });
  const started = Date.now();
  const steps = [];
  while (Date.now() - started < PLAY_SECONDS * 1000) {
    await new Promise((r) => setTimeout(r, 250));
    steps.push(await page.evaluate(() => window.frostbeam.state.stepMilliseconds));
  }
  const result = await page.evaluate(() => ({
    times: window.frostbeam.frameTimes,
    scale: window.frostbeam.state.renderScale,
    drawing: window.frostbeam.state.drawing,
    drawCalls: window.frostbeam.state.drawCalls,
    triangles: window.frostbeam.state.triangles,
  }));
  await context.close();
  const intervals = result.times.slice(1).map((t, i) => t - result.times[i]);
  const seconds = (result.times[result.times.length - 1] - result.times[0]) / 1000;
  return {
    fps: intervals.length / seconds,
    p99: percentile(intervals, 0.99),
    step: median(steps.filter((s) => typeof s === 'number')),
    scale: result.scale,
    drawing: result.drawing,
    drawCalls: result.drawCalls,
    triangles: result.triangles,
  };
}

// The same browser and viewport drawing nothing but a cleared canvas: what the machine
// allows at the moment, to read the game's frame rate against on a busy machine.
async function emptyPageFps(browser) {
  const { context, page } = await phonePage(browser);
  await page.setContent(`<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
    const canvas = document.getElementById('c');
    canvas.width = 780;
    canvas.height = 1688;
    const gl = canvas.getContext('webgl2', { antialias: false });
    window.times = [];
    const frame = (t) => { gl.clearColor(0.5, 0.7, 0.9, 1); gl.clear(gl.COLOR_BUFFER_BIT); window.times.push(t); requestAnimationFrame(frame); };
    requestAnimationFrame(frame);
  </script>`);
  await new Promise((r) => setTimeout(r, 5000));
  const times = await page.evaluate(() => window.times.slice(30));
  await context.close();
  return (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000);
}

function row(name, value, goal, met) {
  console.log(`| ${name.padEnd(34)} | ${value.padStart(12)} | ${goal.padEnd(12)} | ${met ? 'met' : 'MISSED'} |`);
}

(async () => {
  const server = await startServer();
  const browser = await launch();
  try {
    const visits = [];
    for (let i = 0; i < TITLE_RUNS; ++i) visits.push(await timeToTitle(browser, server.url));
    const titles = visits.map((v) => v.ms);
    const play = await autoplay(browser, server.url);
    const empty = await emptyPageFps(browser);
    const size = gzippedSize();
    console.log('| figure                             |        value | goal         |        |');
    console.log('|------------------------------------|-------------:|--------------|--------|');
    row('time to the title (median of 3)', `${median(titles).toFixed(0)} ms`, '< 1500 ms', median(titles) < 1500);
    row(`frames per second, ${PLAY_SECONDS} s of level 1`, play.fps.toFixed(1), '>= 50', play.fps >= 50);
    row('99th percentile frame time', `${play.p99.toFixed(1)} ms`, '< 33 ms', play.p99 < 33);
    row('gzipped .wasm + .js + .data + page', `${(size / 1e6).toFixed(2)} MB`, '< 3 MB', size < 3e6);
    console.log(`render scale at the end ${play.scale.toFixed(2)} (drawing ${play.drawing.join('x')}); ` +
                `last frame ${play.drawCalls} draw calls, ${play.triangles} triangles; ` +
                `processor per frame (median) ${play.step.toFixed(1)} ms; titles ${titles.map((t) => t.toFixed(0)).join(', ')} ms ` +
                `(the first in a browser just started); play button shown at ${visits.map((v) => v.button.toFixed(0)).join(', ')} ms; ` +
                `an empty page in the same browser draws ${empty.toFixed(1)} frames per second`);
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
