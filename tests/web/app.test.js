'use strict';
// The page as an installed app: its manifest and icons, the offline copy (a reload with the
// network cut reaches the game, a repeat visit sends next to nothing) and a new version offered
// rather than swapped in.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const h = require('./harness');
const { decodePng } = require('./pixels');

let servers;
test.before(async () => { servers = await h.startServers(); });
test.after(() => servers && servers.stop());

const profile = (name) => fs.mkdtempSync(path.join(servers.work, name + '-'));
const boot = 60;

// Resolves once the offline copy is installed and answers for the page.
const offlineReady = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) {
    await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
  }
  return (await caches.keys()).filter((k) => k.startsWith('quibble-'));
});

test('the manifest names the app and its icons, drawn at their sizes; the page links them for iOS too', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(h.dist, 'manifest.webmanifest'), 'utf8'));
  assert.strictEqual(manifest.name, 'Quibble');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
  assert.strictEqual(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9A-Fa-f]{6}$/);
  const want = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
  for (const [sizes, purpose] of want) {
    const icon = manifest.icons.find((i) => i.sizes === sizes && i.purpose === purpose);
    assert.ok(icon, `an icon ${sizes} for ${purpose}`);
    const png = decodePng(fs.readFileSync(path.join(h.dist, icon.src)));
    assert.strictEqual(`${png.width}x${png.height}`, sizes, icon.src);
    // The game's purple, not a blank square.
    const [r, g, b] = png.at(png.width >> 3, png.height >> 1);
    assert.ok(b > 200 && r < 200, `${icon.src}: purple at its left edge, not ${[r, g, b]}`);
  }
  const maskable = decodePng(fs.readFileSync(path.join(h.dist, 'icons/icon-maskable-512.png')));
  assert.notDeepStrictEqual(maskable.at(0, 0), [0, 0, 0], 'a maskable icon is opaque to its corners');

  const phone = await h.openPhone(profile('manifest'));
  try {
    await phone.page.goto(servers.url());
    const cdp = await phone.page.context().newCDPSession(phone.page);
    const got = await cdp.send('Page.getAppManifest');
    assert.deepStrictEqual(got.errors, [], 'Chromium reads the manifest without errors');
    assert.match(got.url, /manifest\.webmanifest$/);
    const head = await phone.page.evaluate(() => ({
      touchIcon: document.querySelector('link[rel=apple-touch-icon]')?.href,
      capable: document.querySelector('meta[name=apple-mobile-web-app-capable]')?.content,
      theme: document.querySelector('meta[name=theme-color]')?.content,
    }));
    assert.strictEqual(head.capable, 'yes');
    assert.strictEqual(head.theme.toLowerCase(), manifest.theme_color.toLowerCase());
    const touch = await phone.page.request.get(head.touchIcon);
    assert.strictEqual(touch.status(), 200);
    assert.strictEqual(decodePng(await touch.body()).width, 180);
  } finally {
    await phone.context.close();
  }
});

test('after one visit, a repeat visit sends under 50 KB and a reload with the server gone reaches the game', async () => {
  const log = path.join(servers.work, 'offline-web.log');
  const web = await h.startWebServer(h.dist, log);
  let stopped = false;
  const phone = await h.openPhone(profile('offline'));
  const logs = [];
  phone.page.on('console', (m) => logs.push(m.text()));
  try {
    await phone.page.goto(servers.url('', web.port));
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    const caches = await offlineReady(phone.page);
    assert.strictEqual(caches.length, 1, 'one offline copy: ' + caches);
    // Hashed files come once: the offline copy takes them from the browser's cache.
    const first = h.answers(log);
    const twice = first.filter((a) => a.status === 200 && /\.[0-9a-f]{12}\./.test(a.path))
      .map((a) => a.path).filter((p, i, all) => all.indexOf(p) !== i);
    assert.deepStrictEqual(twice, [], 'no hashed file sent twice on the first visit');

    await h.tapLevelOneAnswer(phone.page);
    await h.waitFor(phone.page, h.endPopupOpen, 10, 'the end-of-level popup');
    await phone.page.waitForFunction(() => (Module.quibbleSavedCount || 0) > 0, null, { timeout: 10000 });
    await phone.page.waitForTimeout(500);
    assert.ok(logs.some((l) => l.startsWith('quibble: storage kept:')), 'storage.persist asked for');

    const before = h.answers(log).length;
    await phone.page.reload();
    await h.waitFor(phone.page, (w) => w.scene === 'GameplayScene', boot, 'the game after a reload');
    await phone.page.waitForTimeout(1000);
    const again = h.answers(log).slice(before);
    // Each answer's headers counted as a kilobyte.
    const sent = again.reduce((n, a) => n + a.bytes + 1024, 0);
    assert.ok(sent < 50 * 1024, `a repeat visit sent ${sent} bytes: ${JSON.stringify(again)}`);

    web.child.kill();
    stopped = true;
    await phone.page.reload();
    await h.waitFor(phone.page, (w) => w.scene === 'GameplayScene', boot, 'the game offline');
    assert.strictEqual(await phone.page.locator('#message').isVisible(), false, 'no error card offline');
  } finally {
    if (!stopped) web.child.kill();
    await phone.context.close();
  }
});

test('a new version waits for the player: "A new version is ready — tap to update", then it runs', async () => {
  const copy = path.join(servers.work, 'dist-copy');
  fs.cpSync(h.dist, copy, { recursive: true });
  const web = await h.startWebServer(copy, path.join(servers.work, 'update-web.log'));
  const phone = await h.openPhone(profile('update'));
  try {
    await phone.page.goto(servers.url('', web.port));
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    const [oldCache] = await offlineReady(phone.page);
    assert.strictEqual(await phone.page.locator('#update').isVisible(), false, 'no offer without a new version');

    // A new build: another version of the worker's list.
    const sw = path.join(copy, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/__QUIBBLE_VERSION = "(\w+)"/,
      '__QUIBBLE_VERSION = "$1next"'));
    await phone.page.reload();
    await h.waitFor(phone.page, (w) => w.scene === 'GameplayScene', boot, 'the game on the old version');
    const offer = phone.page.locator('#update');
    await offer.waitFor({ state: 'visible', timeout: 30000 });
    assert.strictEqual(await offer.textContent(), 'A new version is ready — tap to update');
    // Until the tap, the old version plays on.
    assert.deepStrictEqual(await phone.page.evaluate(() => caches.keys().then((k) => k.filter((n) => n.startsWith('quibble-')).sort())),
      [oldCache, oldCache + 'next'].sort());
    const reloaded = phone.page.waitForEvent('load');
    const box = await offer.boundingBox();
    await phone.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await reloaded;
    await h.waitFor(phone.page, (w) => w.scene === 'GameplayScene', boot, 'the game on the new version');
    const left = await phone.page.evaluate(() => caches.keys().then((k) => k.filter((n) => n.startsWith('quibble-'))));
    assert.deepStrictEqual(left, [oldCache + 'next'], 'the old copy is gone');
    assert.strictEqual(await offer.isVisible(), false);
  } finally {
    web.child.kill();
    await phone.context.close();
  }
});
