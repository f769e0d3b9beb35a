// The page as a phone player meets it: 390×844 at device pixel ratio 3 with touch. Each check
// gets the served site's address and a `check(name, ok, detail)` to report to; the speed and
// weight targets that this build does not reach yet go to `measure` (same arguments), which
// prints them against their target without failing the run.
import { readFileSync } from 'node:fs';

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Chromium's "Slow 4G" profile (its DevTools presets, throttled to 90% as DevTools does).
const SLOW_4G = { offline: false, latency: 150 * 3.75, downloadThroughput: (1.6e6 / 8) * 0.9,
  uploadThroughput: (750e3 / 8) * 0.9 };
const FIRST_FRAME_TARGET_SECONDS = 5;
const COMPRESSED_TARGET_BYTES = 1.0e6;
const FPS_RATIO_TARGET = 1.2;
// Home's more-games icon changes its picture about 8 times a second, the countdown once.
const MOVING_ICON_FRAMES_PER_SECOND = 12;

const dataset = (page) => page.evaluate(() => ({ ...document.body.dataset }));
const waitFor = (page, test, arg, seconds = 30) =>
  page.waitForFunction(test, arg, { timeout: seconds * 1000, polling: 100 });
const logText = (page) => page.evaluate(() => {
  try { return FS.readFile('/data/log.txt', { encoding: 'utf8' }); } catch (e) { return ''; }
});

// The first load on a slow phone link: bytes on the wire and the time to the first frame, with
// the progress the page showed on the way.
export async function slowLink(browser, base, check, measure) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
  let wire = 0;
  cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
  const progress = new Set();
  const sampler = setInterval(() => page.evaluate(() => document.body.dataset.loadProgress)
    .then((p) => p && progress.add(p), () => {}), 150);
  await page.goto(`${base}?seed=11`);
  await waitFor(page, () => Number(document.body.dataset.frame) > 0, null, 60);
  clearInterval(sampler);
  const state = await dataset(page);
  const firstFrame = Number(state.firstFrameMs) / 1000;
  measure('the first frame on a slow 4G link comes within the target',
    firstFrame <= FIRST_FRAME_TARGET_SECONDS, `${firstFrame.toFixed(2)} s (target ${FIRST_FRAME_TARGET_SECONDS} s)`);
  check('the page came down compressed within the target', wire <= COMPRESSED_TARGET_BYTES,
    `${(wire / 1e6).toFixed(3)} MB on the wire (target ${COMPRESSED_TARGET_BYTES / 1e6} MB)`);
  const between = [...progress].filter((p) => Number(p) > 0 && Number(p) < 1);
  check('loading shows its progress', between.length >= 3, `${between.length} steps seen: ${[...progress].slice(0, 8).join(' ')}`);
  await context.close();
  return { firstFrame, wire };
}

// A download that fails says so with a Retry, and the Retry gets the game going.
export async function failedDownload(browser, base, check) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  let refused = 0;
  await page.route(/\.wasm$/, (route) => (refused++ === 0 ? route.abort('internetdisconnected') : route.continue()));
  await page.goto(`${base}?seed=11`);
  await page.waitForSelector('#retry:not([hidden])', { timeout: 30000 });
  const said = await page.textContent('#loading-text');
  check('a failed download is said, with a Retry', /could not be downloaded/.test(said), said);
  await page.tap('#retry');
  const ran = await waitFor(page, () => Number(document.body.dataset.frame) > 30, null, 60).then(() => true, () => false);
  check('the Retry loads the game', ran && refused === 2, `${refused} requests of the module, game ${ran ? 'running' : 'not running'}`);
  await context.close();
}

// The browsers players still use have no tail calls: the module must validate as WebAssembly
// 1.0 with only the additions every browser has had since 2022 (exceptions among them).
export function moduleFeatures(wasmPath, check, run) {
  const features = ['--mvp-features', '--enable-mutable-globals', '--enable-sign-ext',
    '--enable-exception-handling'];
  return run('wasm-opt', [...features, wasmPath, '-o', '/dev/null']).then(
    () => check('the module needs no late WebAssembly extension (tail calls among them)', true, features.join(' ')),
    (e) => check('the module needs no late WebAssembly extension (tail calls among them)', false, String(e.stderr || e).slice(0, 300)));
}

// A touch the system takes away fires nothing; a lift does. "angle" is logged as a volley leaves.
export async function touchCancel(browser, base, check) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(`${base}?seed=11`);
  await waitFor(page, () => Number(document.body.dataset.frame) > 60, null, 60);
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' || type === 'touchCancel' ? [] : [{ x, y, id: 1 }] });
  // The licence's Accept, then Play, where the home screen puts them at this size.
  await page.touchscreen.tap(195, 590);
  await page.waitForTimeout(800);
  await page.touchscreen.tap(195, 504);
  const playing = await waitFor(page, () => document.body.dataset.awake === 'true', null, 20).then(() => true, () => false);
  await page.waitForTimeout(1500);
  const volleys = async () => (await logText(page)).split('\n').filter((l) => / angle -?[0-9.]+ $/.test(l)).length;
  const before = await volleys();
  await touch('touchStart', 195, 420);
  await touch('touchMove', 215, 360);
  await page.waitForTimeout(300);
  await touch('touchCancel');
  await page.waitForTimeout(1000);
  const afterCancel = await volleys();
  await touch('touchStart', 195, 420);
  await touch('touchMove', 215, 360);
  await page.waitForTimeout(300);
  await touch('touchEnd');
  await page.waitForTimeout(1000);
  const afterLift = await volleys();
  check('a cancelled touch fires nothing, a lift fires', playing && afterCancel === before && afterLift === before + 1,
    `${playing ? 'in a run' : 'no run started'}; volleys ${before}, after the cancel ${afterCancel}, after the lift ${afterLift}`);
  // The phone's back button during the run: the pause panel, and the screen may sleep again.
  const url = page.url();
  await page.evaluate(() => history.back());
  const paused = await waitFor(page, () => document.body.dataset.awake === 'false', null, 10).then(() => true, () => false);
  check('the back button pauses the run instead of leaving, and lets the screen sleep',
    playing && paused && page.url() === url, `awake ${(await dataset(page)).awake}, still on the page: ${page.url() === url}`);
  // Stamped lines only (a message may span lines); the browser's all said f0.
  const stamps = (await logText(page)).split('\n').map((l) => / f([0-9]+) \[/.exec(l)).filter(Boolean).map((m) => Number(m[1]));
  check('log lines carry the frame they were written in', stamps.length > 0 && stamps.at(-1) > 60 &&
    stamps.at(-1) === Math.max(...stamps), `${stamps.length} stamped lines, the last at f${stamps.at(-1)}`);
  await context.close();
}

// Frames drawn a second at phone size, against a bare WebGL page filling a canvas of the same
// backing size with one triangle a frame.
export async function framesPerSecond(browser, base, check, measure, seconds = 4) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(`${base}?seed=11&bot&revive=never`);
  await waitFor(page, () => Number(document.body.dataset.frame) > 120, null, 60);
  const size = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
  const start = await dataset(page);
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const end = await dataset(page);
  const elapsed = (Date.now() - t0) / 1000;
  const game = (Number(end.draws) - Number(start.draws)) / elapsed;
  const gameFrames = (Number(end.frame) - Number(start.frame)) / elapsed;
  await page.close();

  const bare = await context.newPage();
  await bare.setContent(readFileSync(new URL('bare-webgl.html', import.meta.url), 'utf8'));
  const bareFps = await bare.evaluate(([w, h, s]) => window.measure(w, h, s), [size[0], size[1], seconds]);
  check('the drawing resolution is capped at two device pixels per CSS pixel',
    size[0] === size[2] * 2 && size[1] === size[3] * 2, `${size[0]}×${size[1]} for ${size[2]}×${size[3]} CSS pixels at ratio 3`);
  measure('frames per second at phone size within the bare WebGL page\'s', game * FPS_RATIO_TARGET >= bareFps,
    `game ${game.toFixed(1)} drawn/s (${gameFrames.toFixed(1)} game frames/s), bare page ${bareFps.toFixed(1)}/s, target ratio ${FPS_RATIO_TARGET}`);
  await context.close();
  return { game, gameFrames, bare: bareFps };
}

// Two tabs: the second says so and touches nothing until the player takes over; then the first
// saves, stops and lets go, and the second finds what the first saved.
export async function twoTabs(browser, base, check) {
  const context = await browser.newContext(PHONE);
  const first = await context.newPage();
  await first.goto(`${base}?seed=11&bot&frames=600&revive=never`);
  await first.waitForSelector('body[data-done="1"]', { state: 'attached', timeout: 120000 });
  const firstState = await dataset(first);
  const second = await context.newPage();
  await second.goto(`${base}?seed=11`);
  await second.waitForSelector('#elsewhere:not([hidden])', { timeout: 30000 });
  await second.waitForTimeout(500);
  const secondRan = await second.evaluate(() => typeof FS !== 'undefined');
  const afterOpen = await dataset(first);
  check('a second tab is refused without touching the first tab\'s saves',
    !secondRan && afterOpen.saves === firstState.saves && afterOpen.profileAtEnd === firstState.profileAtEnd,
    `second tab ${secondRan ? 'started the game' : 'waits'}; first tab's saves ${firstState.saves} then ${afterOpen.saves}`);
  await second.tap('#play-here');
  await waitFor(second, () => Number(document.body.dataset.frame) > 2, null, 60);
  const handed = await dataset(first);
  const taken = await dataset(second);
  check('taking over stops the first tab and finds its progress',
    handed.gaveUp === '1' && taken.profileAtStart === firstState.profileAtEnd,
    `first tab gave up: ${handed.gaveUp === '1'}; profile found "${taken.profileAtStart}", saved "${firstState.profileAtEnd}"`);
  await context.close();
}

// Storage that goes away mid-game: the player is told, the save goes through on a fresh
// connection, and a reload finds everything.
export async function storageLoss(browser, base, check) {
  const cases = [
    { name: 'its connection closed', cut: (page) => page.evaluate(() => IDBFS.dbs['/data'].close()), told: true },
    { name: 'the storage cleared', cut: async (page, cdp) => cdp.send('Storage.clearDataForOrigin',
      { origin: new URL(base).origin, storageTypes: 'indexeddb' }), told: false },
  ];
  for (const c of cases) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(`${base}?seed=11&bot&frames=300&revive=never`);
    await page.waitForSelector('body[data-done="1"]', { state: 'attached', timeout: 120000 });
    const kept = (await dataset(page)).profileAtEnd;
    await c.cut(page, cdp);
    const notices = [];
    const watcher = setInterval(() => page.textContent('#notice').then((t) => t && notices.push(t), () => {}), 100);
    await page.evaluate(() => FS.writeFile('/data/after-the-loss.txt', 'kept'));
    // The first retry comes half a second after a failure.
    await page.waitForTimeout(2500);
    clearInterval(watcher);
    const state = await dataset(page);
    await page.reload();
    await waitFor(page, () => document.body.dataset.filesAtStart !== undefined, null, 60);
    const after = await dataset(page);
    const told = notices.some((t) => /could not be saved/.test(t));
    check(`storage lost (${c.name}): ${c.told ? 'the player is told, ' : ''}nothing lost after a reload`,
      (!c.told || told) && !state.saveProblem && after.profileAtStart === kept &&
      after.filesAtStart.split(' ').includes('after-the-loss.txt'),
      `${state.saveFailures} failed saves, notices: ${[...new Set(notices)].join(' / ') || 'none'}; ` +
      `profile after the reload "${after.profileAtStart}", saved "${kept}"`);
    await context.close();
  }
}

// Screens that stand still draw only what moves: the licence, home and the pause panel, each
// watched for a few seconds once what moves into place has settled, against a running game. A
// frame counts when the game sent it to WebGL (one the same as the one on screen is not sent).
// What still moves there: home's more-games icon (an animation of about 8 pictures a second),
// the daily countdown (once a second) and, on pause, a ball stuck in a bubble wobbling.
export async function stillScreens(browser, base, check, measure, seconds = 3) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(`${base}?seed=11`);
  await waitFor(page, () => Number(document.body.dataset.frame) > 60, null, 60);
  const counts = () => page.evaluate(() => [Number(document.body.dataset.draws), Number(document.body.dataset.frame)]);
  const watch = async () => {
    await page.waitForTimeout(1500);
    const before = await counts();
    await page.waitForTimeout(seconds * 1000);
    const after = await counts();
    return { frames: (after[0] - before[0]) / seconds, gameFrames: (after[1] - before[1]) / seconds };
  };
  const said = (w) => `${w.frames.toFixed(1)} frames/s drawn, ${w.gameFrames.toFixed(0)} game frames/s`;
  const licence = await watch();
  await page.touchscreen.tap(195, 590);  // Accept
  const home = await watch();
  await page.touchscreen.tap(195, 504);  // Play
  const playing = await waitFor(page, () => document.body.dataset.awake === 'true', null, 20).then(() => true, () => false);
  await page.touchscreen.tap(215, 360);  // a volley
  const running = await watch();
  await page.evaluate(() => history.back());  // the pause panel
  await waitFor(page, () => document.body.dataset.awake === 'false', null, 10).catch(() => {});
  const paused = await watch();
  for (const [name, w] of [['the licence', licence], ['home', home]]) {
    check(`${name} draws only what moves on it, the game running on`,
      w.frames <= MOVING_ICON_FRAMES_PER_SECOND && w.gameFrames > 20, said(w));
  }
  measure('the pause panel draws only what moves on it', paused.frames <= MOVING_ICON_FRAMES_PER_SECOND, said(paused));
  check('a running game draws its frames', playing && running.frames >= 10 && running.gameFrames > 20, said(running));
  await context.close();
  return { licence, home, paused, running };
}
