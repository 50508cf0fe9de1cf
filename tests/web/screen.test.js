'use strict';
// The phone's whole screen: the backdrop to every edge with the controls at the screen's top
// and bottom, a card for a phone turned sideways (a tablet plays on), touch targets of 44 CSS
// px, and a browser that lacks WebAssembly or WebGL told so in the player's language.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const h = require('./harness');
const { decodePng, coloursIn } = require('./pixels');

// The page's words, as the browser reads them.
const texts = (() => {
  const window = {};
  new Function('window', fs.readFileSync(path.join(h.root, 'src/platform/web/page/quibble-texts.js'), 'utf8'))(window);
  return window.quibbleTexts;
})();

let servers;
test.before(async () => { servers = await h.startServers(); });
test.after(() => servers && servers.stop());

const profile = (name) => fs.mkdtempSync(path.join(servers.work, name + '-'));
const boot = 60;

// Every active button's box in CSS pixels of the page.
async function controls(page) {
  const r = await page.locator('#canvas').boundingBox();
  const list = await page.evaluate(() => JSON.parse(UTF8ToString(Module._quibble_controls())));
  return list.map((c) => ({ name: c.name, x: r.x + c.x * r.width, y: r.y + c.y * r.height,
    w: c.w * r.width, h: c.h * r.height }));
}
const byName = (list, name) => list.find((c) => c.name === name);
const dark = (rgb) => Math.max(...rgb) < 40;

test('the page has every language\'s words for what it says itself', () => {
  assert.strictEqual(Object.keys(texts).length, 10);
  for (const [lang, words] of Object.entries(texts)) {
    assert.deepStrictEqual(Object.keys(words).sort(), Object.keys(texts.en).sort(), lang);
    assert.ok(words.downloaded.includes('{done}') && words.downloaded.includes('{total}'), lang);
  }
});

test('at 390x844 the backdrop reaches every edge, the top bar and the bottom controls the safe area', async () => {
  const phone = await h.openPhone(profile('tall'), 'en-US', { deviceScaleFactor: 3 });
  try {
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    await phone.page.waitForTimeout(1000);
    const shot = decodePng(await phone.page.screenshot());
    let black = 0;
    let seen = 0;
    // The rows where a 9:16 letterbox left bars (75 CSS px each).
    for (const y0 of [0, shot.height - 225]) {
      for (let y = y0; y < y0 + 225; y += 5) {
        for (let x = 0; x < shot.width; x += 5) {
          seen += 1;
          if (dark(shot.at(x, y))) black += 1;
        }
      }
    }
    assert.ok(black < seen * 0.01, `${black} of ${seen} pixels dark above and below the game`);

    // The gear sits near the top of the screen, the hint button near its bottom (in a
    // letterbox both were 75 px further in).
    let list = await controls(phone.page);
    const gear = byName(list, 'BtnSetting');
    const hint = byName(list, 'BtnHintFree');
    assert.ok(gear && hint, 'the gear and the hint button: ' + JSON.stringify(list));
    assert.ok(gear.y < 60, `gear at ${gear.y}`);
    assert.ok(844 - (hint.y + hint.h) < 90, `hint button at ${hint.y}`);
    // And it is drawn there, outside the play area where the world is clipped.
    const at = (c) => coloursIn(shot, Math.round(c.x * 3), Math.round(c.y * 3),
      Math.round((c.x + c.w) * 3), Math.round((c.y + c.h) * 3), 2);
    assert.ok(at(gear) > 40, `the gear is drawn (${at(gear)} colours)`);

    // A notch and a home bar: both move inside them.
    const cdp = await phone.page.context().newCDPSession(phone.page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
    await phone.page.waitForTimeout(500);
    list = await controls(phone.page);
    const gear2 = byName(list, 'BtnSetting');
    const hint2 = byName(list, 'BtnHintFree');
    assert.ok(Math.abs(gear2.y - gear.y - 47) < 3, `gear moved from ${gear.y} to ${gear2.y}`);
    assert.ok(Math.abs(hint.y - hint2.y - 34) < 3, `hint moved from ${hint.y} to ${hint2.y}`);
    const inset = decodePng(await phone.page.screenshot({ clip: { x: 0, y: 0, width: 390, height: 47 } }));
    assert.ok(!dark(inset.at(inset.width >> 1, inset.height >> 1)), 'the backdrop under the notch');
  } finally {
    await phone.context.close();
  }
});

test('a phone on its side shows the card in its language; upright it plays on', async () => {
  const phone = await h.openPhone(profile('sideways'), 'fr-FR',
    { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 });
  try {
    await phone.page.goto(servers.url());
    const card = phone.page.locator('#turn');
    await card.waitFor({ state: 'visible', timeout: 10000 });
    assert.strictEqual(await phone.page.locator('#turn-text').textContent(), texts.fr.turn);
    await h.waitFor(phone.page, (w) => w.scene === 'GameplayScene', boot, 'the game behind the card');
    await phone.page.setViewportSize({ width: 390, height: 844 });
    await card.waitFor({ state: 'hidden', timeout: 5000 });
    await phone.page.waitForTimeout(1000);
    // Level 1 plays on: its answer wins it.
    await h.tapLevelOneAnswer(phone.page);
    await h.waitFor(phone.page, h.endPopupOpen, 10, 'the end-of-level popup');
    // The page speaks the game's language.
    assert.strictEqual(await phone.page.evaluate(() => document.documentElement.lang), 'fr');
    assert.strictEqual(await phone.page.locator('#canvas').getAttribute('aria-label'), texts.fr.canvas);
    await phone.page.setViewportSize({ width: 844, height: 390 });
    await card.waitFor({ state: 'visible', timeout: 5000 });
    assert.ok(await phone.page.evaluate(() => document.elementFromPoint(422, 195).closest('#turn')),
      'the card takes the touches');
  } finally {
    await phone.context.close();
  }
});

test('a tablet on its side plays the game centred on the full backdrop', async () => {
  const phone = await h.openPhone(profile('tablet'), 'en-US',
    { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 });
  try {
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    await phone.page.waitForTimeout(1000);
    assert.strictEqual(await phone.page.locator('#turn').isVisible(), false);
    const shot = decodePng(await phone.page.screenshot());
    for (const x of [4, shot.width - 5]) {
      for (const y of [4, shot.height >> 1, shot.height - 5]) {
        assert.ok(!dark(shot.at(x, y)), `backdrop at ${x},${y}: ${shot.at(x, y)}`);
      }
    }
    const gear = byName(await controls(phone.page), 'BtnSetting');
    // The play area is 820 * 9 / 16 = 461 px wide, centred: the gear keeps to it.
    assert.ok(gear.x > 590 - 231 && gear.x + gear.w < 590 + 231, `gear at x ${gear.x}`);
  } finally {
    await phone.context.close();
  }
});

test('at 360x640 every control of the gameplay screen and its popups is at least 44x44 CSS px', async () => {
  const phone = await h.openPhone(profile('targets'), 'en-US', { viewport: { width: 360, height: 640 } });
  try {
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    await phone.page.waitForTimeout(1000);
    const small = [];
    const check = async (where, want) => {
      const list = await controls(phone.page);
      for (const name of want) assert.ok(byName(list, name), `${where}: ${name} in ${JSON.stringify(list)}`);
      for (const c of list) {
        if (c.w < 44 - 0.01 || c.h < 44 - 0.01) small.push(`${where}: ${c.name} ${c.w.toFixed(1)}x${c.h.toFixed(1)}`);
      }
    };
    await check('gameplay', ['BtnSetting', 'BtnHintFree']);
    await h.tapObject(phone.page, 'BtnSetting');
    await h.waitFor(phone.page, (w) => (h.components(w, 'Popup_Setting')[0] || {}).isOpened === true, 10, 'settings');
    await phone.page.waitForTimeout(1000);
    await check('settings', ['BtnClose', 'BtnLanguage', 'RowSound']);
    await h.tapObject(phone.page, 'BtnLanguage');
    await h.waitFor(phone.page, (w) => (h.components(w, 'Popup_Language')[0] || {}).isOpened === true, 10, 'languages');
    await phone.page.waitForTimeout(1000);
    await check('languages', ['BtnClose']);
    assert.deepStrictEqual(small, []);
  } finally {
    await phone.context.close();
  }
});

test('without WebAssembly the page says so in the player\'s language', async () => {
  const phone = await h.openPhone(profile('nowasm'), 'de-DE');
  try {
    await phone.context.addInitScript(() => { delete globalThis.WebAssembly; });
    await phone.page.goto(servers.url());
    const message = phone.page.locator('#message');
    await message.waitFor({ state: 'visible', timeout: 10000 });
    assert.strictEqual(await phone.page.locator('#message-title').textContent(), texts.de.noWasmTitle);
    assert.strictEqual(await phone.page.locator('#message-text').textContent(), texts.de.noWasm);
    assert.strictEqual(await phone.page.locator('#loading').isVisible(), false, 'no loading bar');
    assert.strictEqual(await phone.page.evaluate(() => document.documentElement.lang), 'de');
  } finally {
    await phone.context.close();
  }
});

test('without WebGL the game says so, draws the whole canvas in software and wins by a tap on the art', async () => {
  const phone = await h.openPhone(profile('nowebgl'));
  try {
    await phone.context.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/i.test(kind) ? null : get.call(this, kind, ...rest);
      };
    });
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    const notice = phone.page.locator('#notice');
    await notice.waitFor({ state: 'visible', timeout: 5000 });
    assert.strictEqual(await notice.textContent(), texts.en.noWebgl);
    await phone.page.waitForTimeout(1000);
    const shot = decodePng(await phone.page.locator('#canvas').screenshot());
    const w = shot.width;
    const hh = shot.height;
    // Each quarter of the screen holds some of the game (in the fault three were empty).
    for (const [x0, y0] of [[0, 0], [w >> 1, 0], [0, hh >> 1], [w >> 1, hh >> 1]]) {
      assert.ok(coloursIn(shot, x0, y0, x0 + (w >> 1), y0 + (hh >> 1)) > 20,
        `the quarter at ${x0},${y0} is drawn`);
    }
    await h.tapLevelOneAnswer(phone.page);
    await h.waitFor(phone.page, h.endPopupOpen, 10, 'the end-of-level popup');
  } finally {
    await phone.context.close();
  }
});
