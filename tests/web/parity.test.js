'use strict';
// Every shape drawn in the phone's browser: the page's canvas, at three phones' sizes, against
// the desktop's software renderer drawing the same screens at the canvas's size (a fresh
// player's first level, its popups as a player opens them, the popup of its win and the next
// level). The comparison is the native parity test's (RenderParity.FramesInAFolderMatchSoftware).
// Portrait phones only: a phone held sideways shows a card asking to turn it.
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const testBinary = path.join(process.env.QUIBBLE_BUILD_DIR || path.join(h.root, 'build'), 'bin/test_app');
const phones = [
  { width: 360, height: 640, scale: 2 },
  { width: 390, height: 844, scale: 3 },
  { width: 412, height: 915, scale: 2.625 },
];
const boot = 90;  // seconds: SwiftShader on a loaded machine is far slower than a phone
const settle = 1200;  // ms: a popup's opening, a level's start

let servers;
test.before(async () => { servers = await h.startServers(); });
test.after(() => servers && servers.stop());

async function shoot(page, dir, name) {
  await page.waitForTimeout(settle);
  await page.locator('#canvas').screenshot({ path: path.join(dir, name + '.png') });
}

const levelName = (n) => 'level_' + String(n).padStart(2, '0');

for (const phone of phones) {
  const tag = `${phone.width}x${phone.height}@${phone.scale}`;
  // Without the native build there is nothing to compare with: a skip, or a failure where every
  // suite must run.
  const missing = !fs.existsSync(testBinary) && process.env.QUIBBLE_REQUIRE_SUITES !== '1';
  test(`at ${tag} the canvas shows what the software renderer draws`, { skip: missing && 'no native build' }, async () => {
    const dir = fs.mkdtempSync(path.join(servers.work, 'parity-' + tag + '-'));
    const { context, page, errors } = await h.openPhone(fs.mkdtempSync(path.join(servers.work, 'profile-')),
      'en-US', { viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.scale });
    try {
      await page.goto(servers.url());
      const first = await h.waitFor(page, (w) => h.levelShown(w, 1), boot, 'level 1');
      await shoot(page, dir, levelName(h.shownLevel(first).template));
      for (const [button, name] of [['BtnHintFree', 'popup_hint'], ['BtnClose', null],
        ['BtnSetting', 'popup_settings'], ['BtnLanguage', 'popup_language'], ['BtnClose', null],
        ['BtnClose', null]]) {
        await h.tapObject(page, button);
        if (name) await shoot(page, dir, name);
        else await page.waitForTimeout(settle);
      }
      await h.playScriptByTouch(page, path.join(h.root, 'assets/levels/level_01.solution'));
      await h.waitFor(page, h.endPopupOpen, 20, 'the end-of-level popup');
      await page.waitForTimeout(settle);
      await shoot(page, dir, 'popup_end');
      await h.tapObject(page, 'BtnNextLevel');
      const next = await h.waitFor(page, (w) => h.levelShown(w, 2), boot, 'level 2');
      await shoot(page, dir, levelName(h.shownLevel(next).template));
      assert.deepStrictEqual(errors, [], 'no console errors');
    } finally {
      await context.close();
    }
    const run = spawnSync(testBinary, ['--gtest_filter=RenderParity.FramesInAFolderMatchSoftware'], {
      encoding: 'utf8',
      env: { ...process.env, QUIBBLE_PARITY_FRAMES: dir, QUIBBLE_PARITY_KEEP: path.join(dir, 'differences'),
        QUIBBLE_ASSETS: path.join(h.root, 'assets') },
    });
    const said = (run.stdout || '').split('\n').filter((l) => /differs|no frame|Failure|largest patch/.test(l));
    assert.strictEqual(run.status, 0, `${tag}: the canvas differs from the software frames ` +
      `(pictures in ${dir}/differences with QUIBBLE_KEEP=1):\n${said.join('\n')}\n${run.stderr || ''}`);
  });
}
