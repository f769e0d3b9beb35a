// The progress carried between the browser and the desktop: exported in Chromium (the settings'
// EXPORT, a download), imported and exported again by the native game (--import, --export),
// and uploaded back in Chromium (IMPORT, the file picker) into another progress, which it
// replaces; a damaged file is refused there with nothing changed.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const DESKTOP = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, acceptDownloads: true };
// Where home's settings button and the panel's EXPORT and IMPORT buttons are at this size.
const SETTINGS = { x: 61, y: 73 };
const EXPORT = { x: 377, y: 727 };
const IMPORT = { x: 377, y: 802 };

const dataset = (page) => page.evaluate(() => ({ ...document.body.dataset }));
const waitFor = (page, test, seconds = 60) =>
  page.waitForFunction(test, null, { timeout: seconds * 1000, polling: 100 });

// The page's digest of a profile (shell.html's `digest`).
function digest(bytes) {
  let h = 0x811c9dc5;
  for (const b of bytes) h = Math.imul(h ^ b, 0x01000193) >>> 0;
  return `${bytes.length}:${h.toString(16)}`;
}

// The files a progress file carries, by name (its layout: tools' ProgressFile).
function entries(file) {
  const found = {};
  let at = 16 + 4;
  const count = file.readUInt32LE(at);
  at += 4;
  for (let i = 0; i < count; ++i) {
    const nameLength = file[at++];
    const name = file.toString('latin1', at, at + nameLength);
    at += nameLength;
    const size = file.readUInt32LE(at);
    at += 4;
    found[name] = file.subarray(at, at + size);
    at += size;
  }
  return found;
}

// A profile of the page's own: the bot plays `frames` of `seed`; then home as a player sees it.
async function playedPage(browser, base, seed, frames) {
  const context = await browser.newContext(DESKTOP);
  const page = await context.newPage();
  await page.goto(`${base}?seed=${seed}&bot&frames=${frames}&revive=never`);
  await page.waitForSelector('body[data-done="1"]', { state: 'attached', timeout: 120000 });
  await page.goto(`${base}?seed=${seed}`);
  await waitFor(page, () => Number(document.body.dataset.frame) > 90);
  await page.mouse.click(SETTINGS.x, SETTINGS.y);
  await page.waitForTimeout(800);
  return { context, page, profile: await page.evaluate(() => profileDigest()) };
}

const logLines = (page) => page.evaluate(() => FS.readFile('/data/log.txt', { encoding: 'utf8' }));

export async function progressRoundTrip(browser, base, native, check) {
  const work = mkdtempSync(join(tmpdir(), 'hexfall-progress-'));
  const run = (args) => promisify(execFile)(native, args, { encoding: 'utf8' });
  try {
    const first = await playedPage(browser, base, 11, 900);
    const downloading = first.page.waitForEvent('download', { timeout: 10000 });
    await first.page.mouse.click(EXPORT.x, EXPORT.y);
    const download = await downloading.catch(() => null);
    const fromBrowser = join(work, 'browser.hexfall-progress');
    if (download) await download.saveAs(fromBrowser);
    await first.context.close();
    check('the settings\' EXPORT downloads the progress', download !== null &&
      /^hexfall-progress-.*\.hexfall-progress$/.test(download.suggestedFilename()) &&
      digest(entries(readFileSync(fromBrowser))['data.bin'] || []) === first.profile,
      download ? `${download.suggestedFilename()}, its profile ${digest(entries(readFileSync(fromBrowser))['data.bin'] || [])}, the page's ${first.profile}` : 'no download');
    if (!download) return;

    const desktop = join(work, 'desktop');
    const fromDesktop = join(work, 'desktop.hexfall-progress');
    const imported = await run(['--import', fromBrowser, '--data-dir', desktop]).then((r) => r.stdout + r.stderr, (e) => `failed: ${e.stderr || e}`);
    const exported = await run(['--export', fromDesktop, '--data-dir', desktop]).then(() => '', (e) => `failed: ${e.stderr || e}`);
    const same = !exported && Buffer.compare(readFileSync(fromBrowser), readFileSync(fromDesktop)) === 0;
    check('the browser\'s export imports on the desktop, whose export is the same bytes', same,
      `import: ${imported.trim().split('\n').at(-1)}; ${exported || (same ? 'same bytes' : 'the files differ')}`);

    // Back in the browser, into a profile of its own: a damaged file first, then the desktop's.
    const second = await playedPage(browser, base, 5, 300);
    const upload = async (file) => {
      const choosing = second.page.waitForEvent('filechooser', { timeout: 10000 });
      await second.page.mouse.click(IMPORT.x, IMPORT.y);
      const chooser = await choosing;
      await chooser.setFiles(file);
    };
    const damaged = join(work, 'damaged.hexfall-progress');
    const bytes = readFileSync(fromDesktop);
    bytes[bytes.length >> 1] ^= 0x20;
    writeFileSync(damaged, bytes);
    await upload(damaged);
    await second.page.waitForTimeout(1500);
    const refused = (await logLines(second.page)).includes('progress import refused');
    const kept = await second.page.evaluate(() => { try { return FS.readFile('/data/data.bin').length; } catch (e) { return 0; } });
    check('a damaged upload is refused and changes nothing', refused && second.profile.startsWith(`${kept}:`),
      `refused: ${refused}; profile ${kept} bytes, before ${second.profile}`);

    const reloaded = second.page.waitForNavigation({ timeout: 20000 });
    await upload(fromDesktop);
    await reloaded.catch(() => {});
    await waitFor(second.page, () => document.body.dataset.filesAtStart !== undefined);
    const after = await dataset(second.page);
    const backups = await second.page.evaluate(() => FS.readdir('/data/exports').filter((n) => n.startsWith('before-import-')));
    check('the desktop\'s file uploads in the browser: its progress replaces the page\'s, kept as a backup',
      after.profileAtStart === first.profile && after.profileAtStart !== second.profile && backups.length === 1,
      `profile after the import "${after.profileAtStart}", exported "${first.profile}", replaced "${second.profile}"; backups: ${backups.join(', ') || 'none'}`);
    await second.context.close();
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
