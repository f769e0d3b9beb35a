// The browser build in a real browser: serves the page on localhost, lets the bot play a fixed
// seed for a fixed number of frames in headless Chromium, and checks the run against the native
// headless run of the same seed; then loads the page again and checks that the profile written
// by the first load is still there. Then the page as a phone player meets it (phone-checks.mjs)
// and as an app on the home screen (app-checks.mjs).
//
// Usage: node tests/web/browser-test.mjs --site build-web/site --native build/bin/hexfall
//        [--seed 11] [--frames 2700] [--games 2] [--chromium PATH] [--screenshot out.png]
//        [--only run,slow,download,features,cancel,still,fps,tabs,storage,app,progress]  (some of the parts)
// The default run goes through a game over and into the next game.
import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { installedApp } from './app-checks.mjs';
import { progressRoundTrip } from './progress-checks.mjs';
import { failedDownload, framesPerSecond, moduleFeatures, slowLink, stillScreens, storageLoss,
  touchCancel, twoTabs } from './phone-checks.mjs';

function options() {
  const o = { seed: '11', frames: '2700', games: '2', chromium: process.env.HEXFALL_CHROMIUM || '', screenshot: '',
    only: '' };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in o) && !['site', 'native'].includes(name)) throw new Error(`unknown option ${argv[i]}`);
    o[name] = argv[i + 1];
  }
  if (!o.site || !o.native) throw new Error('--site and --native are required');
  return o;
}

function findChromium(configured) {
  if (configured) return configured;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set HEXFALL_CHROMIUM)');
}

// The site served as a host should serve it: tools/web-serve.py, on a free port.
function serve(root) {
  const script = fileURLToPath(new URL('../../tools/web-serve.py', import.meta.url));
  const server = spawn('python3', [script, root, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((ok, fail) => {
    server.on('error', fail);
    server.stdout.once('data', (line) => {
      const address = /serving (http:\S+)/.exec(String(line));
      if (address) ok({ url: address[1], close: () => server.kill() });
      else fail(new Error(`web-serve.py said: ${line}`));
    });
  });
}

// Decodes an 8-bit RGB(A) PNG, as Chromium writes its screenshots.
function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const channels = png[25] === 6 ? 4 : 3;
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('ascii', at + 4, at + 8) === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (value + predictor) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// How much of the picture is something other than its most common colour, and how many
// colours it has: a blank or single-colour canvas has one.
function pictureContent(image) {
  const counts = new Map();
  for (let i = 0; i < image.pixels.length; i += image.channels) {
    const key = (image.pixels[i] << 16) | (image.pixels[i + 1] << 8) | image.pixels[i + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const total = image.width * image.height;
  const background = Math.max(...counts.values());
  return { colours: counts.size, covered: 1 - background / total };
}

const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'ok' : 'FAILED'} - ${name}${detail ? `: ${detail}` : ''}`);
}
// A target this build does not reach yet: printed against it, never failing the run.
function measure(name, ok, detail) {
  console.log(`${ok ? 'target met' : 'TARGET NOT MET'} - ${name}${detail ? `: ${detail}` : ''}`);
}

// Loads the page and waits for its run to end and its data to be written back. Nothing is
// evaluated in the page before the run's last line comes out on the console: a script evaluated
// there counts as the player's gesture and would let the sound start untouched.
async function load(context, url, seconds) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  const started = Date.now();
  const finished = page.waitForEvent('console',
    { predicate: (m) => /^frame [0-9]+:/.test(m.text()), timeout: seconds * 1000 });
  await page.goto(url);
  await finished;
  const playSeconds = (Date.now() - started) / 1000;
  const audioBeforeTouch = await page.evaluate(() => Module.hexfallAudio?.context?.state || 'none');
  await page.waitForSelector('body[data-done="1"]', { state: 'attached', timeout: 30000 });
  const state = await page.evaluate(() => ({
    ...document.body.dataset, status: document.getElementById('status').textContent,
  }));
  return { page, errors, state, audioBeforeTouch, playSeconds,
    readySeconds: Number(state.readyMs) / 1000, firstFrameSeconds: Number(state.firstFrameMs) / 1000 };
}

async function main() {
  const o = options();
  const site = resolve(o.site);

  // The native headless run of the same seed and frames, alongside the browser's.
  const dataDir = mkdtempSync(join(tmpdir(), 'hexfall-native-'));
  const nativeRun = promisify(execFile)(resolve(o.native),
    // The revive's video comes after real seconds in the browser, so the bot declines it in both.
    ['--headless', '--seed', o.seed, '--games', o.games, '--frames', o.frames, '--revive', 'never',
      '--data-dir', dataDir],
    { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } })
    .finally(() => rmSync(dataDir, { recursive: true, force: true }));
  nativeRun.catch(() => {});  // awaited below, after the browser's run

  const server = await serve(site);
  const base = `${server.url}index.html`;
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    // As in a browser on a phone: no sound before the player has touched the page.
    '--autoplay-policy=document-user-activation-required'];
  const launch = { executablePath: findChromium(o.chromium), headless: true, args: flags };
  const browser = await chromium.launch(launch);
  const part = (name) => !o.only || o.only.split(',').includes(name);
  try {
    if (part('run')) await desktopRun(browser, base, o, nativeRun);
    const timed = async (name, f) => {
      if (!part(name)) return;
      const started = Date.now();
      await f();
      console.log(`  (${name}: ${((Date.now() - started) / 1000).toFixed(1)} s)`);
    };
    await timed('features', () => moduleFeatures(join(site, readdirSync(site).find((f) => /^index\.[0-9a-f]+\.wasm$/.test(f))),
      check, promisify(execFile)));
    await timed('slow', () => slowLink(browser, base, check, measure));
    await timed('download', () => failedDownload(browser, base, check));
    await timed('cancel', () => touchCancel(browser, base, check));
    await timed('still', () => stillScreens(browser, base, check, measure));
    await timed('fps', () => framesPerSecond(browser, base, check, measure));
    await timed('tabs', () => twoTabs(browser, base, check));
    await timed('storage', () => storageLoss(browser, base, check));
    await timed('app', () => installedApp(chromium, launch, base, check));
    await timed('progress', () => progressRoundTrip(browser, base, resolve(o.native), check));
  } finally {
    await browser.close();
    server.close();
  }
  const failed = results.filter((r) => !r).length;
  console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

// The bot's run of the seed at a desktop size, against the native run; then a second load.
async function desktopRun(browser, base, o, nativeRun) {
  const frames = Number(o.frames);
  {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    const first = await load(context, `${base}?seed=${o.seed}&games=${o.games}&frames=${o.frames}&bot&revive=never`, 300);
    console.log(`page loaded in ${first.readySeconds.toFixed(2)} s, first frame at ` +
      `${first.firstFrameSeconds.toFixed(2)} s; ${frames} frames played ` +
      `${first.playSeconds.toFixed(2)} s after it was opened`);
    const nativeOut = (await nativeRun).stdout;
    const nativeStatus = nativeOut.split('\n').find((l) => l.startsWith(`frame ${frames}:`)) || '';
    check('the page reached the last frame', first.state.frame === String(frames), `frame ${first.state.frame}`);
    check('the page shows the native run\'s status line', nativeStatus !== '' && first.state.status === nativeStatus,
      `browser "${first.state.status}", native "${nativeStatus}"`);
    const shot = await first.page.screenshot();
    if (o.screenshot) writeFileSync(o.screenshot, shot);
    const content = pictureContent(decodePng(shot));
    check('the screenshot shows the game', content.colours >= 16 && content.covered >= 0.05,
      `${content.colours} colours, ${(content.covered * 100).toFixed(1)}% off the background`);
    check('the profile was saved', /^[0-9]+:/.test(first.state.profileAtEnd || ''), first.state.profileAtEnd);
    await first.page.mouse.click(270, 480);
    const audio = () => first.page.evaluate(() => Module.hexfallAudio?.context?.state || 'none');
    await first.page.waitForFunction(() => Module.hexfallAudio?.context?.state === 'running', null,
      { timeout: 5000 }).catch(() => {});
    check('sound starts with the first touch',
      first.audioBeforeTouch === 'suspended' && (await audio()) === 'running',
      `${first.audioBeforeTouch}, then ${await audio()}`);
    // The worklet plays what the game mixes, and SDL's deprecated script processor is not used.
    const played = () => first.page.evaluate(() => Module.hexfallAudio?.played || 0);
    const playedBefore = await played();
    await first.page.waitForTimeout(1000);
    const flow = await first.page.evaluate(() => ({ worklet: Module.hexfallAudio?.node instanceof AudioWorkletNode,
      processor: Boolean(Module.SDL2?.audio?.scriptProcessorNode), rate: Module.hexfallAudio?.context?.sampleRate }));
    const playedSecond = (await played()) - playedBefore;
    check('sound plays through an AudioWorklet, not a script processor',
      flow.worklet && !flow.processor && playedSecond > 0.8 * flow.rate,
      `worklet ${flow.worklet}, script processor ${flow.processor}; ${playedSecond} frames played in a second at ${flow.rate} Hz`);
    // An interruption (Safari's 'interrupted': a call, the phone locked) ends without a touch;
    // the sound comes back when the page is focused or shown again.
    await first.page.evaluate(() => Module.hexfallAudio.context.suspend());
    const interrupted = await audio();
    await first.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await first.page.waitForFunction(() => Module.hexfallAudio.context.state === 'running', null,
      { timeout: 3000 }).catch(() => {});
    check('sound comes back after an interruption without a touch', interrupted === 'suspended' && (await audio()) === 'running',
      `${interrupted}, then ${await audio()} once the page had the focus again`);
    check('no error in the console', first.errors.length === 0, first.errors.join(' | '));
    await first.page.close();

    const second = await load(context, `${base}?seed=${o.seed}&frames=2&bot`, 60);
    check('a second load finds the profile of the first', second.state.profileAtStart === first.state.profileAtEnd,
      `found "${second.state.profileAtStart}", saved "${first.state.profileAtEnd}"`);
    const kept = (second.state.filesAtStart || '').split(' ');
    check('the analytics and game-services files are kept too',
      ['analytics.jsonl', 'game_services.json', 'log.txt'].every((f) => kept.includes(f)),
      second.state.filesAtStart);
    check('no error in the console of the second load', second.errors.length === 0, second.errors.join(' | '));
    await context.close();
  }
  {
    // The ad library answers after real milliseconds; a run with a frame limit can be over by then,
    // so this is watched on a page that runs on at the browser's pace.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(`${base}?seed=${o.seed}&bot&revive=never`);
    const readLog = () => page.evaluate(() => {
      try { return FS.readFile('/data/log.txt', { encoding: 'utf8' }); } catch (e) { return ''; }
    });
    const answered = (log) => log.includes('SDKReady') && log.includes('ReceivedAdAvailableStatus');
    let log = '';
    for (const deadline = Date.now() + 20000; Date.now() < deadline && !answered(log);) {
      await page.waitForTimeout(200);
      log = await readLog();
    }
    check('the linked ad library called back on the main loop', answered(log),
      `${log.split('\n').length} log lines`);
    await context.close();
  }
}

main().catch((e) => {
  console.error(`browser test: ${e.message || e}`);
  process.exitCode = 1;
});
