// Lighthouse's four scores, the largest contentful paint and the total blocking time of the
// browser build (mobile form factor, simulated throttling), and the time to the title over
// a simulated "fast 3G" network and over the loopback. Not part of the suite: it is slow.
// Usage: scripts/web && (cd tests/web && npm ci) && (cd bench/lighthouse && npm ci) &&
//        node bench/lighthouse/run.js [SITE_FOLDER [PORT]]
// FROSTBEAM_LIGHTHOUSE_KEEP=DIR keeps each run's whole report there (its long tasks, its
// main thread's work by script) for a look at what blocks.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { SITE, startServer, launch, phonePage, waitFor, findChromium } = require('../../tests/web/browser');

const RUNS = 3;
// DevTools' own "Fast 3G": 1.6 Mbit/s down and 750 kbit/s up at 90% of the line, 562.5 ms of latency.
const FAST_3G = {
  offline: false,
  latency: 562.5,
  downloadThroughput: ((1.6 * 1000 * 1000) / 8) * 0.9,
  uploadThroughput: ((750 * 1000) / 8) * 0.9,
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function lighthouse(url) {
  const out = path.join(os.tmpdir(), `frostbeam-lighthouse-${process.pid}.json`);
  execFileSync(
    path.join(__dirname, 'node_modules', '.bin', 'lighthouse'),
    [
      url,
      '--quiet',
      '--output=json',
      `--output-path=${out}`,
      '--form-factor=mobile',
      '--throttling-method=simulate',
      '--only-categories=performance,accessibility,best-practices,seo',
      '--chrome-flags=--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader --no-sandbox',
    ],
    { env: { ...process.env, CHROME_PATH: findChromium() }, stdio: ['ignore', 'ignore', 'inherit'] },
  );
  const report = JSON.parse(fs.readFileSync(out, 'utf8'));
  const keep = process.env.FROSTBEAM_LIGHTHOUSE_KEEP;
  if (keep) {
    fs.mkdirSync(keep, { recursive: true });
    fs.copyFileSync(out, path.join(keep, `report-${Date.now()}.json`));
  }
  fs.unlinkSync(out);
  const score = (name) => Math.round(100 * report.categories[name].score);
  const failed = Object.values(report.audits)
    .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === 'binary')
    .map((a) => a.id);
  return {
    performance: score('performance'),
    accessibility: score('accessibility'),
    bestPractices: score('best-practices'),
    seo: score('seo'),
    lcp: report.audits['largest-contentful-paint'].numericValue,
    tbt: report.audits['total-blocking-time'].numericValue,
    failed,
  };
}

// From the navigation's start to the first frame of the game scene, with an empty cache.
async function timeToTitle(browser, url, network) {
  const { context, page, cdp } = await phonePage(browser);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  await page.goto(url);
  await waitFor(page, () => window.frostbeam.titleShownAt !== null, null, 120000);
  const ms = await page.evaluate(() => window.frostbeam.titleShownAt);
  await context.close();
  return ms;
}

async function main() {
  const server = await startServer(process.argv[2] || SITE, Number(process.argv[3]) || null);
  try {
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(lighthouse(server.url));
    const pick = (key) => median(runs.map((r) => r[key]));
    const browser = await launch();
    const fast3g = [];
    const loopback = [];
    for (let i = 0; i < RUNS; ++i) {
      fast3g.push(await timeToTitle(browser, server.url, FAST_3G));
      loopback.push(await timeToTitle(browser, server.url, null));
    }
    await browser.close();
    console.log(`Lighthouse 12.2.3, mobile, simulated throttling (median of ${RUNS} runs)`);
    console.log(`  performance      ${pick('performance')}`);
    console.log(`  accessibility    ${pick('accessibility')}`);
    console.log(`  best practices   ${pick('bestPractices')}`);
    console.log(`  SEO              ${pick('seo')}`);
    console.log(`  LCP              ${(pick('lcp') / 1000).toFixed(1)} s`);
    console.log(`  TBT              ${Math.round(pick('tbt'))} ms`);
    console.log(`  audits failed    ${[...new Set(runs.flatMap((r) => r.failed))].join(', ') || 'none'}`);
    console.log(`time to the title (median of ${RUNS}, empty cache)`);
    console.log(`  fast 3G          ${(median(fast3g) / 1000).toFixed(2)} s`);
    console.log(`  loopback         ${(median(loopback) / 1000).toFixed(2)} s`);
  } finally {
    server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
