'use strict';
// The studio backend started for real by scripts/backend (2 nodes behind HAProxy, Redis,
// PostgreSQL) and played by the real game, headless: its events in PostgreSQL and in the
// dashboard, none lost when a node dies or PostgreSQL restarts during a replay.
// Run by scripts/test.d/backend, which starts the stack and sets BACKEND_* and QUIBBLE_BIN.
const test = require('node:test');
const assert = require('node:assert');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const pg = require('pg');

const root = path.resolve(__dirname, '../..');
const stack = JSON.parse(process.env.BACKEND_STATE);
const bin = process.env.QUIBBLE_BIN;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quibble-backend-test-'));
const db = new pg.Pool({ max: 2 });
// Its idle connections end when PostgreSQL restarts; the next query opens new ones.
db.on('error', () => {});
const games = [];
test.after(async () => {
  for (const g of games) if (g.exitCode === null) g.kill('SIGKILL');
  await db.end();
  fs.rmSync(work, { recursive: true, force: true });
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, pred, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await pred();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(200);
  }
}

// One headless game, its telemetry on the stack with acknowledgements on.
function play(name, args) {
  const dir = fs.mkdtempSync(path.join(work, name + '-'));
  const child = spawn(bin, ['--headless', ...args, '--data-dir', dir], {
    env: { ...process.env, QUIBBLE_TELEMETRY_URL: stack.url, QUIBBLE_TELEMETRY_ACKS: '1', QUIBBLE_ADS_AUTOCLOSE: '1' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  games.push(child);
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  child.stdout.resume();
  const done = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const log = () => fs.readFileSync(path.join(dir, 'quibble.log'), 'utf8');
  return {
    dir, done, child, stderr: () => err,
    // The user the server gave this install, once its session reply is in.
    userId() {
      try {
        const m = /OnInitSession: (\{.*)/.exec(log());
        return m ? JSON.parse(m[1]).userInfo.id : null;
      } catch (e) {
        return null;
      }
    },
    // The reports the game handed to its loggers ("log_play", "log_ads").
    reports() {
      const text = log();
      return (text.match(/Log_play/g) || []).length + (text.match(/LogAds/g) || []).length;
    },
  };
}

async function stored(userId) {
  const { rows } = await db.query(
    `SELECT count(*)::int AS n, count(DISTINCT event_id)::int AS ids,
            count(*) FILTER (WHERE name = 'log_play' AND body->>'state' = 'WIN')::int AS wins
     FROM events WHERE kind = 'log' AND user_id = $1`, [userId]);
  return rows[0];
}

async function funnel() {
  const r = await fetch(new URL('api/funnel', stack.dashboard));
  assert.strictEqual(r.status, 200);
  return r.json();
}

async function nodeHolding() {
  const r = await fetch(new URL('api/nodes', stack.dashboard));
  const nodes = await r.json();
  return nodes.find((n) => n.connections > 0);
}

// Each test is bounded: a stuck game or server fails it, never holds the suite.
const bounded = { timeout: 90000 };

test('a replay of levels 1-3 lands in PostgreSQL, once each, and in /api/funnel', bounded, async () => {
  const before = await funnel();
  const game = play('replay', ['--replay', '1-3']);
  assert.strictEqual(await game.done, 0, game.stderr());
  const user = game.userId();
  assert.ok(user, 'the game opened a server session');
  const sent = game.reports();
  assert.ok(sent >= 6, `the game reported its plays (${sent})`);
  const s = await until('the events', async () => {
    const r = await stored(user);
    return r.n >= sent ? r : null;
  });
  assert.deepStrictEqual(s, { n: sent, ids: sent, wins: 3 });
  const { rows } = await db.query(
    `SELECT kind, count(*)::int AS n FROM events WHERE user_id = $1 AND kind <> 'log' GROUP BY 1 ORDER BY 1`, [user]);
  assert.deepStrictEqual(rows.map((r) => r.kind), ['init_session'], 'the session is an event too');

  const after = await funnel();
  assert.deepStrictEqual(Object.keys(after[0]), ['level', 'starts', 'wins', 'quits']);
  const at = (f, level) => f.find((r) => r.level === level) || { starts: 0, wins: 0, quits: 0 };
  for (const level of [1, 2, 3]) {
    assert.strictEqual(at(after, level).wins - at(before, level).wins, 1, `level ${level} won once more`);
    assert.ok(at(after, level).starts > at(before, level).starts, `level ${level} started`);
  }
  assert.deepStrictEqual(after.map((r) => r.level), [...after.map((r) => r.level)].sort((a, b) => a - b));
});

test('a node killed during a replay loses no event: the game comes back through the balancer', bounded, async () => {
  const game = play('kill', ['--replay', '1-3', '--realtime']);
  const user = await until('the session', () => game.userId());
  const held = await until('the node holding the game', nodeHolding);
  // Frozen first, so that the game's next report reaches the node and dies with it unstored:
  // only the resend after the reconnect brings it to PostgreSQL.
  process.kill(held.pid, 'SIGSTOP');
  const logsBefore = (await stored(user)).n;
  await until('a report the frozen node took', () => game.reports() > logsBefore);
  await sleep(300);
  process.kill(held.pid, 'SIGKILL');
  assert.strictEqual(await game.done, 0, game.stderr());
  const sent = game.reports();
  const s = await until('every event', async () => {
    const r = await stored(user);
    return r.n >= sent ? r : null;
  }, 30000);
  assert.strictEqual(s.n, sent, 'nothing lost');
  assert.strictEqual(s.ids, sent, 'nothing twice');
  assert.ok(s.n > logsBefore, 'events after the kill arrived through the other node');
  const log = fs.readFileSync(path.join(game.dir, 'quibble.log'), 'utf8');
  assert.ok((log.match(/OnInitSession/g) || []).length >= 2, 'a second session on the new node');
});

test('PostgreSQL restarted during a replay: the events wait in the nodes and arrive', bounded, async () => {
  const game = play('pgrestart', ['--replay', '1-3', '--realtime']);
  const user = await until('the session', () => game.userId());
  execFileSync(path.join(root, 'scripts/backend'), ['restart-postgres'], { stdio: 'inherit' });
  assert.strictEqual(await game.done, 0, game.stderr());
  const sent = game.reports();
  const s = await until('every event', async () => {
    try {
      const r = await stored(user);
      return r.n >= sent ? r : null;
    } catch (e) {
      return null; // the pool's connections from before the restart
    }
  }, 30000);
  assert.deepStrictEqual({ n: s.n, ids: s.ids }, { n: sent, ids: sent });
});

test('the dashboard draws its charts in headless Chromium', bounded, async () => {
  const { chromium } = require('playwright-core');
  const browser = await chromium.launch({
    executablePath: process.env.QUIBBLE_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(stack.dashboard);
    await page.waitForFunction(() => document.body.dataset.ready, null, { timeout: 20000 });
    assert.strictEqual(await page.evaluate(() => document.body.dataset.ready), '1', await page.textContent('#status'));
    // Each chart drew bars: its canvas holds coloured pixels, not only the background.
    for (const id of ['funnel', 'nodes']) {
      const inked = await page.evaluate((cid) => {
        const c = document.getElementById(cid);
        const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let n = 0;
        for (let i = 3; i < px.length; i += 4) if (px[i] > 0) n++;
        return n;
      }, id);
      assert.ok(inked > 500, `${id} chart drawn (${inked} pixels)`);
    }
    assert.match(await page.textContent('#sessions'), /sessions/);
    await page.screenshot({ path: path.join(process.env.BACKEND_DIR, 'dashboard.png') });
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
  }
});
