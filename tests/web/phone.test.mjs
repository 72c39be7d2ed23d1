// The profile on a phone: the name typed on the phone's own keyboard (an input element over the
// game's field), the fonts of other scripts and emoji fetched when the name needs them, the
// "Keep your progress safe" card linking the guest with a provider, and error reports that reach
// the chat webhook through the backend only.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readPng, differingShare } from './png.mjs';
import { bundle, shots, wait, phone, launchBrowser, startServer, traceOf, waitForTappable, waitUntilGone, tap,
         signInAsGuest, guestAccount } from './harness.mjs';

let server, serverUrl, browser, work, webhook, webhookUrl;
const hooked = [];

// The developers' chat webhook, of the test's own, on loopback: it keeps what it is sent.
function startWebhook() {
  return new Promise((resolvePromise) => {
    webhook = createServer((req, res) => {
      let body = '';
      req.on('data', (chunk) => { body += chunk; });
      req.on('end', () => {
        hooked.push({ path: req.url, type: req.headers['content-type'], body });
        res.end('ok');
      });
    });
    webhook.listen(0, '127.0.0.1', () => resolvePromise(`http://127.0.0.1:${webhook.address().port}/services/hook`));
  });
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kestrune-web-phone-'));
  mkdirSync(shots, { recursive: true });
  webhookUrl = await startWebhook();
  ({ process: server, url: serverUrl } = await startServer(work, bundle, ['--error-webhook', webhookUrl]));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.kill();
  webhook?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// A fresh phone (its own storage) with a guest signed in; `requests` collects every address the
// page asks for.
async function guestOnAPhone() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${serverUrl}/?trace=1&seed=1`);
  await signInAsGuest(page);
  return { context, page, requests, errors };
}

// Two frames of the page, so what changed has been drawn.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function shot(page, name) {
  const file = join(shots, `${name}-web.png`);
  await page.screenshot({ path: file });
  return readPng(file);
}

test("the name is typed on the phone's keyboard, and its emoji and other script arrive when needed", async (t) => {
  const { context, page, requests, errors } = await guestOnAPhone();
  // The fonts wait until the test lets them through, so the page can be seen without them.
  let release;
  const released = new Promise((r) => { release = r; });
  await page.route('**/fonts/*.ttf', async (route) => { await released; await route.continue(); });

  await tap(page, '3. Start', 'Profile Tab');
  const field = await tap(page, '3. Start', 'Edit Name');
  await page.waitForFunction(() => document.activeElement?.id === 'kestrune-entry', null, wait);
  // The input element lies over the game's own field, where the phone's keyboard types.
  const input = await waitForTappable(page, '3. Start', 'Name Input');
  const box = await page.locator('#kestrune-entry').boundingBox();
  assert.ok(box && box.x <= input.x && input.x <= box.x + box.width && box.y <= input.y && input.y <= box.y + box.height,
            `the input element ${JSON.stringify(box)} is not over the field at ${input.x},${input.y}`);

  // The first screens needed no font beyond the first download.
  assert.deepEqual(requests.filter((url) => url.includes('/fonts/')), []);
  const name = 'Zoë 🎲 Աննա';
  await page.locator('#kestrune-entry').fill('');
  await page.keyboard.type('Zoë ');
  // An IME or the emoji keyboard commits text in one piece.
  await page.keyboard.insertText('🎲 Աննա');
  // Return saves: the name goes to the profile and the backend, and the keyboard goes away.
  await page.keyboard.press('Enter');
  await waitUntilGone(page, 'Name Input');
  assert.equal(await page.locator('#kestrune-entry').isVisible(), false);
  assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'kestrune-entry');
  await frames(page);
  const asked = requests.filter((url) => url.includes('/fonts/')).map((url) => url.replace(/.*\/fonts\//, '')).sort();
  assert.deepEqual(asked, ['DejaVuSans.ttf', 'Symbola_hint.ttf']);
  const without = await shot(page, 'profile-name-fonts-pending');

  release();
  await Promise.all(['DejaVuSans.ttf', 'Symbola_hint.ttf'].map(
    (font) => page.waitForResponse((r) => r.url().endsWith(`/fonts/${font}`) && r.ok(), wait)));
  await frames(page);
  await frames(page);
  const withFonts = await shot(page, 'profile-name');
  // Drawn again once the fonts came: the name's row changed, nothing else had to.
  const row = { top: Math.max(0, Math.round(field.y - 40)), bottom: Math.round(field.y + 40) };
  const changed = differingShare(without, withFonts, 24, row);
  t.diagnostic(`the name's row: ${(changed * 100).toFixed(2)}% of pixels changed when the fonts came`);
  assert.ok(changed > 0.005, `the name was not drawn again when its fonts came (${changed})`);

  for (let i = 0; i < 100; ++i) {
    if ((await guestAccount(page, serverUrl)).info.TitleInfo.DisplayName === name) break;
    await page.waitForTimeout(100);
  }
  assert.equal((await guestAccount(page, serverUrl)).info.TitleInfo.DisplayName, name);

  // Escape cancels, as in the window: the name stays what it was.
  await tap(page, '3. Start', 'Edit Name');
  await page.waitForFunction(() => document.activeElement?.id === 'kestrune-entry', null, wait);
  await page.keyboard.insertText(' and more');
  await page.keyboard.press('Escape');
  await waitUntilGone(page, 'Name Input');
  await frames(page);
  const cancelled = await shot(page, 'profile-name-cancelled');
  assert.ok(differingShare(withFonts, cancelled, 24, row) < 0.001, 'the cancelled edit changed the name shown');
  assert.equal((await guestAccount(page, serverUrl)).info.TitleInfo.DisplayName, name);
  assert.deepEqual(errors, []);
  await context.close();
});

test('"Keep your progress safe" links the guest with a provider', async () => {
  const { context, page, errors } = await guestOnAPhone();
  const before = await guestAccount(page, serverUrl);
  assert.equal(before.info.FacebookInfo, undefined);
  await tap(page, '3. Start', 'Profile Tab');
  const scenes = (await traceOf(page)).filter((line) => line.e === 'scene').length;
  await tap(page, '3. Start', 'Facebook Button');
  // Linked, the game starts again from the splash and signs the player in with the provider.
  await page.waitForFunction((seen) => window.kestruneTrace().split('\n').filter((l) => l.includes('"e":"scene"'))
    .slice(seen).some((l) => l.includes('"3. Start"')), scenes, wait);
  // The start screen says which name the player now plays under.
  await tap(page, '3. Start', 'OK');
  await waitForTappable(page, '3. Start', 'Pass and play');
  const loads = (await traceOf(page)).filter((line) => line.e === 'scene').slice(scenes).map((line) => line.name);
  assert.deepEqual(loads.filter((name) => name !== '3. Start').slice(0, 1), ['1. Splash']);
  await tap(page, '3. Start', 'Profile Tab');
  // The card now says the progress is kept with the provider: it offers no button any more.
  const profile = await waitForTappable(page, '3. Start', 'Edit Name');
  await frames(page);
  await shot(page, 'profile-linked');
  const last = (await traceOf(page)).filter((line) => line.e === 'tappables').pop();
  assert.ok(!last.items.some((item) => item.name === 'Facebook Button'), JSON.stringify(last.items.map((i) => i.name)));
  assert.ok(profile);
  const after = await guestAccount(page, serverUrl);
  assert.equal(after.playFabId, before.playFabId);
  assert.match(after.info.FacebookInfo?.FacebookId ?? '', /\S/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('an error in the page reaches the webhook through the backend, which alone knows it', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(`${serverUrl}/?trace=1&seed=1`);
  await waitForTappable(page, '2. Login', 'Guest Button');
  // A data folder broken on the phone: the next start reports it.
  await page.evaluate(() => new Promise((resolvePromise, reject) => {
    FS.writeFile('/kestrune/prefs.json', '{"broken": ');
    FS.syncfs(false, (error) => (error ? reject(error) : resolvePromise()));
  }));
  const before = hooked.length;
  await page.reload();
  await waitForTappable(page, '2. Login', 'Guest Button');
  for (let i = 0; i < 300 && hooked.length === before; ++i) await page.waitForTimeout(100);
  const reports = hooked.slice(before);
  assert.ok(reports.length >= 1, 'no report reached the webhook');
  const report = JSON.parse(reports[0].body);
  assert.equal(reports[0].path, '/services/hook');
  assert.equal(reports[0].type, 'application/json');
  assert.match(report.text, /prefs\.json/);
  assert.ok(Array.isArray(report.blocks));
  // The page itself only ever spoke to its own origin.
  const webhookOrigin = new URL(webhookUrl).origin;
  assert.deepEqual(requests.filter((url) => url.startsWith(webhookOrigin)), []);
  assert.ok(requests.some((url) => url === `${serverUrl}/report/error`));
  await context.close();
});
