// The web bundle as a player on a phone meets it: served by kestrune-server --web-root on
// loopback, driven by touch taps in Debian's chromium, tapping by name through kestruneTrace().
// Each step's screenshot is compared with the native game's offscreen picture of that screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readPng, differingShare } from './png.mjs';
import { bundle, native, shots, wait, phone, launchBrowser, startServer, traceOf, waitForTappable, tap,
         signInAsGuest, guestAccount as accountOf } from './harness.mjs';

const seed = 1;
// At most this share of pixels may differ by more than 24 levels from the native picture
// (text anti-aliasing and the browser's GL filtering differ a little).
const maxDifferingShare = 0.02;

let server, serverUrl, browser, work;

// The native game's offscreen picture of a scene, the same size and seed.
function nativePicture(name, args) {
  const file = join(shots, `${name}-native.png`);
  const data = mkdtempSync(join(work, 'native-'));
  // Offline unless it is given a backend (an offline login screen says there is no network).
  const reach = args.includes('--backend') ? [] : ['--offline'];
  execFileSync(join(native, 'app/kestrune/kestrune'),
               ['--data-dir', data, ...reach, '--seed', String(seed), '--size', '540x960', '--after', '2.5',
                '--screenshot', file, ...args],
               { env: { ...process.env, KESTRUNE_AUDIO: 'silent' }, stdio: 'inherit' });
  return file;
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kestrune-web-test-'));
  mkdirSync(shots, { recursive: true });
  ({ process: server, url: serverUrl } = await startServer(work, bundle));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (work) rmSync(work, { recursive: true, force: true });
});

// What the reload check compares: the account and its coins.
async function guestAccount(page) {
  const { deviceId, playFabId, coins } = await accountOf(page, serverUrl);
  return { deviceId, playFabId, coins };
}

async function expectLooksNative(page, name, nativeArgs, t, rows = {}) {
  const file = join(shots, `${name}-web.png`);
  await page.screenshot({ path: file });
  const share = differingShare(readPng(file), readPng(nativePicture(name, nativeArgs)), 24, rows);
  t.diagnostic(`${name}: ${(share * 100).toFixed(2)}% of pixels differ from the native picture (${file})`);
  assert.ok(share <= maxDifferingShare, `${name}: ${(share * 100).toFixed(2)}% of pixels differ`);
}

test('a guest plays on a phone-sized touch screen', async (t) => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  let account;

  await t.test('the login screen is tappable and looks like the native one', async (t) => {
    const started = Date.now();
    await page.goto(`${serverUrl}/?trace=1&seed=${seed}`);
    await waitForTappable(page, '2. Login', 'Guest Button');
    t.diagnostic(`navigation to a tappable login screen: ${Date.now() - started} ms`);
    await expectLooksNative(page, 'login', ['--scene', 'login', '--backend', serverUrl], t);
  });

  await t.test('a tap on Guest signs in and reaches the start screen', async (t) => {
    await signInAsGuest(page);
    account = await guestAccount(page);
    assert.match(account.playFabId, /\S/);
    await expectLooksNative(page, 'start', ['--scene', 'start'], t);
  });

  await t.test('after a reload the same account comes back with the same coins', async () => {
    await page.reload();
    await signInAsGuest(page);
    assert.deepEqual(await guestAccount(page), account);
  });

  await t.test('a page cannot quit: Leave on the start screen goes back to the first screens', async () => {
    await tap(page, '3. Start', 'Menu Button');
    await tap(page, '3. Start', 'Leave');
    await waitForTappable(page, '3. Start', 'Stay');
    await tap(page, '3. Start', 'Leave');
    const loads = (await traceOf(page)).filter((line) => line.e === 'scene').length;
    await page.waitForFunction((before) => window.kestruneTrace().split('\n')
      .filter((l) => l.includes('"e":"scene"')).slice(before).some((l) => l.includes('"1. Splash"')), loads, wait);
    await signInAsGuest(page);
    assert.deepEqual(await guestAccount(page), account);
  });

  await t.test('a pass-and-play match starts and a tap rolls the die', async (t) => {
    await tap(page, '3. Start', 'Pass and play');
    await tap(page, '3. Start', 'Start');
    await waitForTappable(page, '4. Game', 'Dice');
    // The board: the seats' panels around it show the device's name and the account's dice
    // design, which an offline native start does not share, and the clock runs its own time.
    await expectLooksNative(page, 'game', ['--scene', 'game', '--type', 'local', '--players', '2'], t,
                            { top: 210, bottom: 750 });
    await tap(page, '4. Game', 'Dice');
    await page.waitForFunction(() => window.kestruneTrace().includes('"e":"roll","seat":"One"'), null, wait);
    const start = (await traceOf(page)).find((line) => line.e === 'start');
    assert.equal(start.type, 'Local');
  });

  await t.test("the browser's back button is the game's back key", async () => {
    await page.evaluate(() => history.back());
    await tap(page, '4. Game', 'No');
    // Staying closes the dialog and the match goes on.
    await page.waitForFunction(() => {
      const lines = window.kestruneTrace().split('\n').filter((l) => l.includes('"tappables"'));
      const last = JSON.parse(lines[lines.length - 1]);
      return last.scene === '4. Game' && !last.items.some((item) => item.name === 'Yes');
    }, null, wait);
  });

  assert.deepEqual(errors, []);
  await context.close();
});
