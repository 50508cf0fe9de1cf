'use strict';
// The browser build played as a phone's browser would: boot, a tap that wins level 1, the next
// level, progress kept across a reload, telemetry over the browser's WebSocket, a drag and a
// drawing level solved by touch through their stored solutions, and the CJK faces fetched only
// for the languages that need them.
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

let servers;
test.before(async () => { servers = await h.startServers(); });
test.after(() => servers && servers.stop());

const profile = (name) => fs.mkdtempSync(path.join(servers.work, name + '-'));
const boot = 60;  // seconds: SwiftShader on a loaded machine is far slower than a phone
const cjkFaceUrl = /\/fonts\/(NotoSansCJK\w+-\w+)\.[0-9a-f]{12}\.otf$/;
// The CJK faces the page asks for, by file name.
function facesFetched(page) {
  const faces = [];
  page.on('request', (r) => {
    const m = r.url().match(cjkFaceUrl);
    if (m) faces.push(m[1]);
  });
  return faces;
}

test('a fresh player boots to level 1, wins it by a tap and reaches level 2; a reload keeps level 2', async () => {
  const dir = profile('player');
  let phone = await h.openPhone(dir);
  try {
    const faces = facesFetched(phone.page);
    await phone.page.goto(servers.url());
    const w1 = await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    assert.strictEqual(h.shownLevel(w1).template, 1, 'the first level shown is level 1');
    await phone.page.waitForTimeout(1000);
    const shot = path.join(servers.work, 'level1.png');
    await phone.page.locator('#canvas').screenshot({ path: shot });
    // Throws with the checker's reason when the canvas is blank or not portrait.
    execFileSync('python3', [path.join(h.root, 'tests/support/check_screenshot.py'), '--portrait', shot]);
    const box = await phone.page.locator('#canvas').boundingBox();
    assert.ok(box.height > box.width, `the canvas is portrait (${box.width}x${box.height})`);
    assert.deepStrictEqual(phone.errors, [], 'no console errors while booting');

    // Turned sideways and back (the card in between is app.test.js's), it plays on.
    await phone.page.setViewportSize({ width: h.phone.height, height: h.phone.width });
    await phone.page.waitForTimeout(500);
    await phone.page.setViewportSize(h.phone);
    await phone.page.waitForTimeout(500);

    await h.tapLevelOneAnswer(phone.page);
    await h.waitFor(phone.page, h.endPopupOpen, 10, 'the end-of-level popup');
    await phone.page.waitForTimeout(1500);
    await h.tapObject(phone.page, 'BtnNextLevel');
    const w2 = await h.waitFor(phone.page, (w) => h.levelShown(w, 2), 30, 'level 2');
    assert.strictEqual(h.savedLevel(w2), 1);
    assert.deepStrictEqual(faces, [], 'an English player fetches no CJK face');
    // The player leaves: the page goes hidden before the browser closes it.
    await h.hidePage(phone.page, true);
  } finally {
    await phone.context.close();
  }
  // The same browser profile opened again: IndexedDB kept the progress.
  phone = await h.openPhone(dir);
  try {
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 2), boot, 'level 2 after the reload');
  } finally {
    await phone.context.close();
  }
});

test('telemetry reaches the server over the browser WebSocket; hiding the page ends the session', async () => {
  const phone = await h.openPhone(profile('telemetry'));
  try {
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    const events = () => servers.telemetry().filter((m) => m.type === 'message').map((m) => m.event);
    const until = Date.now() + 20000;
    while (!(events().includes('init_session') && events().includes('log')) && Date.now() < until) {
      await phone.page.waitForTimeout(200);
    }
    assert.ok(events().includes('init_session'), 'init_session: ' + events().join(' '));
    assert.ok(events().includes('log'), 'log: ' + events().join(' '));
    const before = JSON.stringify(servers.telemetry()).split('game_session').length;
    await h.hidePage(phone.page);
    const by = Date.now() + 10000;
    while (JSON.stringify(servers.telemetry()).split('game_session').length === before && Date.now() < by) {
      await new Promise((r) => setTimeout(r, 200));
    }
    assert.ok(JSON.stringify(servers.telemetry()).split('game_session').length > before,
      'game_session after the page was hidden');
  } finally {
    await phone.context.close();
  }
});

test('a phone set to Japanese fetches the Japanese face and draws its question once it is here', async () => {
  const phone = await h.openPhone(profile('japanese'), 'ja-JP');
  try {
    const faces = facesFetched(phone.page);
    // The face is held back until the question has been shown without it.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await phone.page.route(cjkFaceUrl, async (route) => { await held; await route.continue(); });
    await phone.page.goto(servers.url());
    const question = h.textRow('Text_Level_1').Japanese;
    await h.waitFor(phone.page, (w) => w.scene === 'GameplayScene' &&
      h.components(w, 'Text').some((c) => c.text === question), boot, 'the Japanese question');
    await phone.page.waitForTimeout(1000);
    const c = await h.objectOnPage(phone.page, 'Question');
    const clip = { x: c.x - 150, y: c.y - 25, width: 300, height: 50 };
    const waiting = await phone.page.screenshot({ clip });
    release();
    await phone.page.waitForFunction(() => Object.keys(Module.quibbleFonts || {}).length > 0 &&
      Object.values(Module.quibbleFonts).every((f) => f.done), null, { timeout: 20000 });
    await phone.page.waitForTimeout(500);
    const drawn = await phone.page.screenshot({ clip });
    await phone.page.locator('#canvas').screenshot({ path: path.join(servers.work, 'japanese.png') });
    assert.ok(!drawn.equals(waiting), 'the question is drawn once its face has arrived');
    assert.ok(faces.length > 0 && faces.every((f) => f.startsWith('NotoSansCJKjp-')),
      'only the Japanese face: ' + faces.join(' '));
    assert.deepStrictEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test('a face whose fetch fails is fetched again until it arrives', async () => {
  const phone = await h.openPhone(profile('refetch'), 'ja-JP');
  try {
    let failed = 0;
    await phone.page.route(cjkFaceUrl, async (route) => {
      if (failed++ === 0) await route.abort('internetdisconnected');
      else await route.continue();
    });
    await phone.page.goto(servers.url());
    await phone.page.waitForFunction(() => Object.keys(Module.quibbleFonts || {}).length > 0 &&
      Object.values(Module.quibbleFonts).every((f) => f.done), null, { timeout: 40000 });
    assert.ok(failed >= 2, `fetched again after the failure (${failed} requests)`);
    const ours = phone.errors.filter((e) => e.startsWith('quibble: '));
    assert.ok(ours.length === 1 && /fetching fonts\/NotoSansCJKjp-\w+\.otf failed/.test(ours[0]),
      'one error names the face: ' + phone.errors.join(' | '));
  } finally {
    await phone.context.close();
  }
});

test('an English player opens the language list without fetching a CJK face; choosing Japanese fetches its face', async () => {
  const phone = await h.openPhone(profile('language'));
  try {
    const faces = facesFetched(phone.page);
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    await phone.page.waitForTimeout(500);
    await h.tapObject(phone.page, 'BtnSetting');
    await phone.page.waitForTimeout(800);
    await h.tapObject(phone.page, 'BtnLanguage');
    await h.waitFor(phone.page, (w) => (h.components(w, 'Popup_Language')[0] || {}).isOpened === true,
      10, 'the language list');
    await phone.page.waitForTimeout(800);
    // The list names every language in its own script, from the faces' small stand-ins.
    await phone.page.locator('#canvas').screenshot({ path: path.join(servers.work, 'languages.png') });
    assert.deepStrictEqual(faces, [], 'the language list fetches no CJK face');

    await h.tapObject(phone.page, 'Lang7');
    const question = h.textRow('Text_Level_1').Japanese;
    await h.waitFor(phone.page, (w) => h.components(w, 'Text').some((c) => c.text === question),
      10, 'the Japanese question');
    await phone.page.waitForFunction(() => Object.keys(Module.quibbleFonts || {}).length > 0 &&
      Object.values(Module.quibbleFonts).every((f) => f.done), null, { timeout: 20000 });
    assert.ok(faces.length > 0 && faces.every((f) => f.startsWith('NotoSansCJKjp-')),
      'only the Japanese face: ' + faces.join(' '));
    assert.deepStrictEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

// Catalogue position p shows counter p + 1 and the level the play order puts there: its
// stored solution, played by one finger.
for (const [what, position, types] of [['a drag level', 1, ['Gameplay_Move', 'DragPuzzle', 'DragTargetPuzzle']],
  ['a drawing level', 7, ['Gameplay_Vetranh']]]) {
  test(`${what} is solved by touch through its stored solution`, async () => {
    const phone = await h.openPhone(profile('level' + position));
    try {
      await phone.page.goto(servers.url('&level=' + position));
      const w = await h.waitFor(phone.page, (x) => h.levelShown(x, position + 1), boot, 'level ' + (position + 1));
      const n = h.shownLevel(w).template;
      assert.ok(types.includes(h.templateType(n)), `level ${n} is ${h.templateType(n)}, not ${what}`);
      await phone.page.waitForTimeout(300);
      const file = path.join(h.root, `assets/levels/level_${String(n).padStart(2, '0')}.solution`);
      await h.playScriptByTouch(phone.page, file);
      await h.waitFor(phone.page, h.endPopupOpen, 10, 'the end-of-level popup');
    } finally {
      await phone.context.close();
    }
  });
}
