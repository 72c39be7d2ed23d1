// The web bundle as a player on a phone meets it: served by kestrune-server --web-root on
// loopback, driven by touch taps in Debian's chromium, tapping by name through kestruneTrace().
// Each step's screenshot is compared with the native game's offscreen picture of that screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, delimiter } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { readPng, differingShare } from './png.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const root = resolve(here, '../..');
const bundle = resolve(process.env.KESTRUNE_WEB_BUNDLE ?? join(root, 'build/web/bundle'));
const native = resolve(process.env.KESTRUNE_NATIVE_BUILD ?? join(root, 'build/release'));
const shots = resolve(process.env.KESTRUNE_WEB_SHOTS ?? join(root, 'build/web/shots'));
const seed = 1;
// At most this share of pixels may differ by more than 24 levels from the native picture
// (text anti-aliasing and the browser's GL filtering differ a little).
const maxDifferingShare = 0.02;
const wait = { timeout: 60000, polling: 100 };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

let server, serverUrl, browser, work;

function startServer() {
  return new Promise((resolvePromise, reject) => {
    const program = join(native, 'app/kestrune-server/kestrune-server');
    server = spawn(program, ['--listen', '127.0.0.1:0', '--db', join(work, 'backend.sqlite'), '--web-root', bundle],
                   { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/listening on (http:\/\/\S+)/);
      if (match) resolvePromise(match[1]);
    });
    server.on('exit', (code) => reject(new Error(`kestrune-server left with ${code}: ${out}`)));
  });
}

// The native game's offscreen picture of a scene, the same size and seed.
function nativePicture(name, args) {
  const file = join(shots, `${name}-native.png`);
  const data = mkdtempSync(join(work, 'native-'));
  execFileSync(join(native, 'app/kestrune/kestrune'),
               ['--data-dir', data, '--offline', '--seed', String(seed), '--size', '540x960', '--after', '2.5',
                '--screenshot', file, ...args],
               { env: { ...process.env, KESTRUNE_AUDIO: 'silent' }, stdio: 'inherit' });
  return file;
}

before(async () => {
  assert.ok(existsSync(join(bundle, 'kestrune.wasm')), `no web bundle in ${bundle}: run scripts/web.sh`);
  work = mkdtempSync(join(tmpdir(), 'kestrune-web-test-'));
  mkdirSync(shots, { recursive: true });
  serverUrl = await startServer();
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (work) rmSync(work, { recursive: true, force: true });
});

// The trace's lines so far, parsed.
async function traceOf(page) {
  const text = await page.evaluate(() => (window.kestruneTrace ? window.kestruneTrace() : ''));
  return text.split('\n').filter((line) => line.trim()).map((line) => JSON.parse(line));
}

// Waits until the latest settled "tappables" line of `scene` offers `name`; returns that item.
async function waitForTappable(page, scene, name) {
  await page.waitForFunction(([s, n]) => {
    if (!window.kestruneTrace) return false;
    const lines = window.kestruneTrace().split('\n').filter((l) => l.includes('"tappables"'));
    const last = lines.length ? JSON.parse(lines[lines.length - 1]) : null;
    return !!last && last.scene === s && last.items.some((item) => item.name === n);
  }, [scene, name], wait);
  const lines = (await traceOf(page)).filter((line) => line.e === 'tappables');
  return lines[lines.length - 1].items.find((item) => item.name === name);
}

async function tap(page, scene, name) {
  const item = await waitForTappable(page, scene, name);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  await page.touchscreen.tap(item.x / ratio, item.y / ratio);
}

async function expectLooksNative(page, name, nativeArgs, t, rows = {}) {
  const file = join(shots, `${name}-web.png`);
  await page.screenshot({ path: file });
  const share = differingShare(readPng(file), readPng(nativePicture(name, nativeArgs)), 24, rows);
  t.diagnostic(`${name}: ${(share * 100).toFixed(2)}% of pixels differ from the native picture (${file})`);
  assert.ok(share <= maxDifferingShare, `${name}: ${(share * 100).toFixed(2)}% of pixels differ`);
}

// The guest account the page's data folder names, as the backend knows it.
async function guestAccount(page) {
  const deviceId = await page.evaluate(() => FS.readFile('/kestrune/device_id', { encoding: 'utf8' }).trim());
  const call = async (operation, body, ticket) => {
    const reply = await fetch(`${serverUrl}/Client/${operation}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(ticket ? { 'X-Authorization': ticket } : {}) },
      body: JSON.stringify(body),
    });
    const json = await reply.json();
    assert.equal(json.code, 200, `${operation}: ${JSON.stringify(json)}`);
    return json.data;
  };
  const login = await call('LoginWithAndroidDeviceID', { AndroidDeviceId: deviceId, CreateAccount: false, TitleId: 'KESTRUNE' });
  const inventory = await call('GetUserInventory', {}, login.SessionTicket);
  return { deviceId, playFabId: login.PlayFabId, coins: inventory.VirtualCurrency };
}

async function signInAsGuest(page) {
  await tap(page, '2. Login', 'Guest Button');
  await waitForTappable(page, '3. Start', 'Pass and play');
}

test('a guest plays on a phone-sized touch screen', async (t) => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1,
                                              hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  let account;

  await t.test('the login screen is tappable and looks like the native one', async (t) => {
    const started = Date.now();
    await page.goto(`${serverUrl}/?trace=1&seed=${seed}`);
    await waitForTappable(page, '2. Login', 'Guest Button');
    t.diagnostic(`navigation to a tappable login screen: ${Date.now() - started} ms`);
    await expectLooksNative(page, 'login', ['--scene', 'login'], t);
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
