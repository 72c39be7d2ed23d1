// What the browser tests share: the backend serving a bundle on loopback, Debian's chromium, and
// taps by name through the page's kestruneTrace().
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve, delimiter } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
export const webBuild = resolve(process.env.KESTRUNE_WEB_BUILD ?? join(root, 'build/web'));
export const bundle = resolve(process.env.KESTRUNE_WEB_BUNDLE ?? join(webBuild, 'bundle'));
export const releaseBundle = resolve(process.env.KESTRUNE_WEB_RELEASE_BUNDLE ?? join(webBuild, 'release'));
export const native = resolve(process.env.KESTRUNE_NATIVE_BUILD ?? join(root, 'build/release'));
export const shots = resolve(process.env.KESTRUNE_WEB_SHOTS ?? join(webBuild, 'shots'));
export const wait = { timeout: 60000, polling: 100 };
// A phone held upright, touch only.
export const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// kestrune-server on a free loopback port serving `webRoot`; resolves to { process, url }.
export function startServer(work, webRoot, extraArgs = []) {
  assert.ok(existsSync(join(webRoot, 'kestrune.wasm')), `no web bundle in ${webRoot}: run scripts/web.sh`);
  return new Promise((resolvePromise, reject) => {
    const program = join(native, 'app/kestrune-server/kestrune-server');
    const child = spawn(program, ['--listen', '127.0.0.1:0', '--db', join(work, `backend-${Date.now()}.sqlite`),
                                  '--web-root', webRoot, ...extraArgs],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/listening on (http:\/\/\S+)/);
      if (match) resolvePromise({ process: child, url: match[1] });
    });
    child.on('exit', (code) => reject(new Error(`kestrune-server left with ${code}: ${out}`)));
  });
}

// The trace's lines so far, parsed.
export async function traceOf(page) {
  const text = await page.evaluate(() => (window.kestruneTrace ? window.kestruneTrace() : ''));
  return text.split('\n').filter((line) => line.trim()).map((line) => JSON.parse(line));
}

// Waits until the latest settled "tappables" line of `scene` offers `name`; returns that item.
export async function waitForTappable(page, scene, name) {
  await page.waitForFunction(([s, n]) => {
    if (!window.kestruneTrace) return false;
    const lines = window.kestruneTrace().split('\n').filter((l) => l.includes('"tappables"'));
    const last = lines.length ? JSON.parse(lines[lines.length - 1]) : null;
    return !!last && last.scene === s && last.items.some((item) => item.name === n);
  }, [scene, name], wait);
  const lines = (await traceOf(page)).filter((line) => line.e === 'tappables');
  return lines[lines.length - 1].items.find((item) => item.name === name);
}

// Waits until the latest settled "tappables" line no longer offers `name`.
export async function waitUntilGone(page, name) {
  await page.waitForFunction((n) => {
    const lines = window.kestruneTrace().split('\n').filter((l) => l.includes('"tappables"'));
    return lines.length && !JSON.parse(lines[lines.length - 1]).items.some((item) => item.name === n);
  }, name, wait);
}

export async function tap(page, scene, name) {
  const item = await waitForTappable(page, scene, name);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  await page.touchscreen.tap(item.x / ratio, item.y / ratio);
  return item;
}

export async function signInAsGuest(page) {
  await tap(page, '2. Login', 'Guest Button');
  await waitForTappable(page, '3. Start', 'Pass and play');
}

// One Client API call; fails the test unless it succeeds.
export async function callApi(serverUrl, operation, body, ticket) {
  const reply = await fetch(`${serverUrl}/Client/${operation}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(ticket ? { 'X-Authorization': ticket } : {}) },
    body: JSON.stringify(body),
  });
  const json = await reply.json();
  assert.equal(json.code, 200, `${operation}: ${JSON.stringify(json)}`);
  return json.data;
}

// The guest account the page's data folder names, as the backend knows it.
export async function guestAccount(page, serverUrl) {
  const deviceId = await page.evaluate(() => FS.readFile('/kestrune/device_id', { encoding: 'utf8' }).trim());
  const login = await callApi(serverUrl, 'LoginWithAndroidDeviceID',
                              { AndroidDeviceId: deviceId, CreateAccount: false, TitleId: 'KESTRUNE',
                                InfoRequestParameters: { GetUserAccountInfo: true } });
  const inventory = await callApi(serverUrl, 'GetUserInventory', {}, login.SessionTicket);
  return { deviceId, playFabId: login.PlayFabId, coins: inventory.VirtualCurrency,
           info: login.InfoResultPayload.AccountInfo };
}
