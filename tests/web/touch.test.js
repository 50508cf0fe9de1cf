'use strict';
// The phone's touch points and motion reach the game in the browser: a second finger is the
// input's finger 1 and moves on its own, and the motion event turns the game's "down" (iOS
// would first ask on a tap: the page asks then, and plays on without it).
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

let servers;
test.before(async () => { servers = await h.startServers(); });
test.after(() => servers && servers.stop());

const boot = 60;
const input = (page) =>
  page.evaluate(() => JSON.parse(UTF8ToString(Module.ccall('quibble_input', 'number', [], []))));

async function waitInput(page, predicate, what) {
  const until = Date.now() + 10000;
  for (;;) {
    const now = await input(page);
    if (predicate(now)) return now;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(now)}`);
    await page.waitForTimeout(50);
  }
}

test('two touch points are two fingers, and the motion event tilts and turns the phone', async () => {
  const phone = await h.openPhone(fs.mkdtempSync(path.join(servers.work, 'touch-')));
  try {
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), boot, 'level 1');
    const r = await phone.page.locator('#canvas').boundingBox();
    const at = (fx, fy) => ({ x: r.x + fx * r.width, y: r.y + fy * r.height });
    const cdp = await phone.page.context().newCDPSession(phone.page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([fx, fy], id) => ({ ...at(fx, fy), id })),
    });
    await touch('touchStart', [[0.3, 0.6]]);
    await touch('touchStart', [[0.3, 0.6], [0.7, 0.6]]);
    let now = await waitInput(phone.page, (s) => s.fingers[0] && s.fingers[1], 'two fingers');
    assert.ok(Math.abs(now.fingers[1][0] - 0.7) < 0.02, JSON.stringify(now));
    // The second finger spreads away; the first stays.
    await touch('touchMove', [[0.3, 0.6], [0.9, 0.5]]);
    now = await waitInput(phone.page, (s) => s.fingers[1] && s.fingers[1][0] > 0.85, 'the move');
    assert.ok(Math.abs(now.fingers[0][0] - 0.3) < 0.02, JSON.stringify(now));
    await touch('touchEnd', []);
    await waitInput(phone.page, (s) => !s.fingers[0] && !s.fingers[1], 'both lifted');
    await cdp.detach();

    // Half a second of readings at 60 Hz, as a phone's sensor gives them.
    const hold = (x, y, z) => phone.page.evaluate(async ([ax, ay, az]) => {
      for (let i = 0; i < 30; ++i) {
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
          accelerationIncludingGravity: { x: ax, y: ay, z: az }, interval: 16,
        }));
        await new Promise((done) => setTimeout(done, 16));
      }
    }, [x, y, z]);
    // Upright and tilted: the sensor reads the right edge lowered as a push to the left.
    await hold(-9.8 * 0.5, 9.8 * 0.866, 0);
    now = await waitInput(phone.page, (s) => s.gravity[0] > 0.45, 'the tilt');
    assert.ok(now.gravity[1] < -0.8, JSON.stringify(now));
    // Screen down.
    await hold(0, 0, -9.8);
    await waitInput(phone.page, (s) => s.gravity[2] > 0.95, 'screen down');
    assert.deepStrictEqual(phone.errors, [], 'no console errors');
  } finally {
    await phone.context.close();
  }
});
