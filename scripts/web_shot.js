// The title screen of the browser build as a phone shows it, for the icons: headless
// Chromium on the built site, the canvas alone, once the title's figure stands still.
// Usage: node scripts/web_shot.js SITE_FOLDER OUT.png (scripts/web runs it)
'use strict';
const { startServer, launch, phonePage, waitFor } = require('../tests/web/browser');

async function main() {
  const [site, out] = process.argv.slice(2);
  const server = await startServer(site);
  const browser = await launch();
  try {
    const { page } = await phonePage(browser, { serviceWorkers: 'block' });
    await page.goto(server.url);
    await waitFor(page, () => window.frostbeam.titleShownAt !== null, null, 120000);
    await waitFor(page, () => window.frostbeam.object('Title').shown, null, 60000);
    // The title's camera settles in its first half second.
    await page.waitForTimeout(1500);
    await page.locator('#canvas').screenshot({ path: out });
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().catch((error) => {
  console.error(`web_shot: ${error.message}`);
  process.exit(1);
});
