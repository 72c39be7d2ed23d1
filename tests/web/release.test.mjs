// The public bundle does nothing with the development switches of the page's address: a link
// cannot point the game at another server, open a scene of its choosing, take it offline or read
// its trace. The development bundle, given the same address, does all of that: the switches are
// real, and the release bundle drops them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { bundle, releaseBundle, shots, wait, phone, launchBrowser, startServer, waitForTappable } from './harness.mjs';

let browser, work, decoy, decoyUrl;
const decoyHits = [];
const servers = [];

// Another server a link might point the game at; it only notes who came.
function startDecoy() {
  return new Promise((resolvePromise) => {
    decoy = createServer((req, res) => {
      decoyHits.push(req.url);
      res.writeHead(404, { 'Access-Control-Allow-Origin': '*' }).end();
    });
    // A WebSocket (the online address) asks for an upgrade instead.
    decoy.on('upgrade', (req, socket) => {
      decoyHits.push(req.url);
      socket.destroy();
    });
    decoy.listen(0, '127.0.0.1', () => resolvePromise(`http://127.0.0.1:${decoy.address().port}`));
  });
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kestrune-web-release-'));
  mkdirSync(shots, { recursive: true });
  decoyUrl = await startDecoy();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  for (const s of servers) s.kill();
  decoy?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function serve(webRoot) {
  const { process: child, url } = await startServer(work, webRoot);
  servers.push(child);
  return url;
}

// Every switch the development page reads, each set away from what the game does by itself.
const switches = () => `?scene=game&type=local&players=2&seed=7&offline=1&trace=1&backend=${encodeURIComponent(decoyUrl)}` +
  `&online=${encodeURIComponent(decoyUrl.replace('http:', 'ws:'))}`;

test('the development bundle follows the switches of its address', async () => {
  const url = await serve(bundle);
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${url}/${switches()}`);
  // Traced, and straight into a match, where the die can be tapped.
  await waitForTappable(page, '4. Game', 'Dice');
  await context.close();
});

test('the release bundle ignores them: its own origin, its own first screen, no trace', async () => {
  const guest = await guestButton();
  const url = await serve(releaseBundle);
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const hitsBefore = decoyHits.length;
  await page.goto(`${url}/${switches()}`);
  // The guest signs in where the page came from, from the login screen, as after any start.
  const signIn = `${url}/Client/LoginWithAndroidDeviceID`;
  for (let i = 0; i < 400 && !requests.includes(signIn); ++i) {
    await page.touchscreen.tap(guest.x, guest.y);
    await page.waitForTimeout(150);
  }
  assert.ok(requests.includes(signIn), 'no guest sign-in reached the page\'s own backend');
  // Not offline: the splash asked the page's own backend for an update.
  assert.ok(requests.some((r) => r.startsWith(`${url}/provider/store/app-update`)));
  assert.equal(await page.evaluate(() => typeof window.kestruneTrace), 'undefined');
  assert.deepEqual(decoyHits.slice(hitsBefore), []);
  assert.deepEqual(requests.filter((r) => !r.startsWith(url)), []);
  assert.deepEqual(errors, []);
  await context.close();
});

// Where the Guest button is on a phone of this size, as the development bundle's trace says.
async function guestButton() {
  const url = await serve(bundle);
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${url}/?trace=1`);
  const item = await waitForTappable(page, '2. Login', 'Guest Button');
  await context.close();
  return { x: item.x / phone.deviceScaleFactor, y: item.y / phone.deviceScaleFactor };
}
