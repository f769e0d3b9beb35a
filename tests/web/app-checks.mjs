// The page as an app on the home screen: Chromium's installability report, the service worker's
// offline play, and a new version's worker removing the old caches while the saves stay. Run in
// a profile on disk: Chromium reports nothing installable in a throw-away (incognito) one.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PHONE } from './phone-checks.mjs';

export async function installedApp(chromium, launch, base, check) {
  const profile = mkdtempSync(join(tmpdir(), 'hexfall-app-'));
  const context = await chromium.launchPersistentContext(profile, { ...launch, ...PHONE });
  try {
    const page = context.pages()[0] || await context.newPage();
    // A version that was here before: its cache, and a profile the game saved, without a worker.
    await page.goto(`${base}?seed=11&bot&frames=120&revive=never&no-offline`);
    await page.waitForSelector('body[data-done="1"]', { state: 'attached', timeout: 120000 });
    const saved = await page.evaluate(() => document.body.dataset.profileAtEnd);
    await page.evaluate(() => caches.open('hexfall-an-older-version').then((c) => c.put('old.js', new Response('old'))));

    // This version: its worker installs, takes over and removes the older cache.
    await page.goto(`${base}?seed=11`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    const found = await page.evaluate(() => document.body.dataset.profileAtStart);
    const keys = await page.evaluate(async () => {
      for (let i = 0; i < 50 && (await caches.keys()).includes('hexfall-an-older-version'); ++i) {
        await new Promise((r) => setTimeout(r, 100));
      }
      return caches.keys();
    });
    check('a new version removes the old cache and keeps the profile',
      keys.length === 1 && keys[0].startsWith('hexfall-') && keys[0] !== 'hexfall-an-older-version' && found === saved,
      `caches: ${keys.join(', ')}; profile found "${found}", saved "${saved}"`);

    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check('Chromium finds the page installable', installabilityErrors.length === 0,
      installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors');
    const manifest = await (await page.request.get(new URL('manifest.webmanifest', base).href)).json();
    const sizes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
    check('the manifest: standalone, portrait, theme colours, icons 192, 512 and maskable',
      manifest.display === 'standalone' && manifest.orientation === 'portrait' && /^#/.test(manifest.theme_color) &&
      ['192x192 any', '512x512 any', '512x512 maskable'].every((s) => sizes.includes(s)), sizes.join(', '));

    // Offline: the page comes from the worker's cache and plays (in its own tab once this one,
    // which holds the play lock, is closed).
    await page.close();
    await context.setOffline(true);
    const offline = await context.newPage();
    await offline.goto(`${base}?seed=11&bot&frames=240&revive=never`);
    const played = await offline.waitForSelector('body[data-done="1"]', { state: 'attached', timeout: 60000 })
      .then(() => offline.textContent('#status'), () => '');
    check('offline, a reload starts and plays', /^frame 240:/.test(played), played || 'the page did not play');
    await context.setOffline(false);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
