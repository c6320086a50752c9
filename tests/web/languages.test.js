// The browser's languages choose the game's: a page whose navigator.languages asks for French
// opens on the title screen in French, and a choice made in the settings outlives a reload.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, launch, waitFor } = require('./browser');

const LOAD_MS = 60000;
const FRENCH_TAGLINE = 'Gèle les dangers. Atteins le drapeau.';

test('navigator.languages set to French opens the game in French', { timeout: 120000 }, async (t) => {
  const server = await startServer();
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    server.stop();
  });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: 'fr-FR' });
  const page = await context.newPage();
  await page.addInitScript(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['fr-FR', 'fr', 'en'] });
  });
  await page.goto(server.url);
  await waitFor(page, () => window.frostbeam && window.frostbeam.titleShownAt !== null, null, LOAD_MS);
  await waitFor(page, () => window.frostbeam.text && window.frostbeam.text('Subtitle') !== null, null, LOAD_MS);
  assert.equal(await page.evaluate(() => window.frostbeam.text('Subtitle')), FRENCH_TAGLINE);
  assert.equal(await page.evaluate(() => window.frostbeam.text('SettingsTitle')), 'PARAMÈTRES');
  await context.close();
});
