'use strict';
// The studio's figures, as JSON under /api/ and as charts on /. Every query reads one window
// of days (?days=N, 1..90, default 7): plays and ads from the day summaries, sessions from the
// events of those days' partitions.
const fs = require('fs');
const path = require('path');

const windowOf = (url) => {
  const n = Number(url.searchParams.get('days') || 7);
  return Number.isInteger(n) && n >= 1 && n <= 90 ? n : 7;
};

const queries = {
  // Starts and wins per level along the play order; quits are the players who started a level
  // and never won it.
  async funnel(db, days) {
    const { rows } = await db.query(
      `WITH plays AS (SELECT level, sum(starts) AS starts, sum(wins) AS wins FROM level_daily
                      WHERE day > current_date - $1::int GROUP BY 1),
            quits AS (SELECT level, count(*) AS quits FROM (
                        SELECT level, user_id FROM level_players WHERE day > current_date - $1::int
                        GROUP BY 1, 2 HAVING NOT bool_or(won)) q GROUP BY 1)
       SELECT p.level, p.starts, p.wins, coalesce(q.quits, 0) AS quits
       FROM plays p LEFT JOIN quits q USING (level) ORDER BY 1`, [days]);
    return rows.map((r) => ({ level: r.level, starts: Number(r.starts), wins: Number(r.wins), quits: Number(r.quits) }));
  },
  // Per cohort (the UTC day of a player's first session): the share back one and seven days later.
  async retention(db, days) {
    const { rows } = await db.query(
      `WITH seen AS (SELECT DISTINCT user_id, day FROM events
                     WHERE kind = 'init_session' AND day > current_date - $1::int - 7),
            first AS (SELECT user_id, min(day) AS day FROM seen GROUP BY 1)
       SELECT f.day::text AS cohort, count(*) AS users,
              count(*) FILTER (WHERE EXISTS (SELECT 1 FROM seen s WHERE s.user_id = f.user_id AND s.day = f.day + 1)) AS d1,
              count(*) FILTER (WHERE EXISTS (SELECT 1 FROM seen s WHERE s.user_id = f.user_id AND s.day = f.day + 7)) AS d7
       FROM first f WHERE f.day > current_date - $1::int GROUP BY 1 ORDER BY 1`, [days]);
    return rows.map((r) => ({ cohort: r.cohort, users: Number(r.users), d1: Number(r.d1) / Number(r.users), d7: Number(r.d7) / Number(r.users) }));
  },
  // A launch's length is its last "game_session" report's sessionTime (they carry totals).
  async sessions(db, days) {
    const { rows } = await db.query(
      `WITH s AS (SELECT session, max((body->>'sessionTime')::float8) AS t FROM events
                  WHERE kind = 'game_session' AND day > current_date - $1::int AND session IS NOT NULL
                  GROUP BY 1)
       SELECT count(*) AS sessions, coalesce(avg(t), 0) AS mean,
              coalesce(percentile_cont(0.5) WITHIN GROUP (ORDER BY t), 0) AS median,
              coalesce(percentile_cont(0.9) WITHIN GROUP (ORDER BY t), 0) AS p90 FROM s`, [days]);
    const r = rows[0];
    return { sessions: Number(r.sessions), meanSeconds: Number(r.mean), medianSeconds: Number(r.median), p90Seconds: Number(r.p90) };
  },
  // Ads shown per launch, by ad type.
  async ads(db, days) {
    const { rows } = await db.query(
      `WITH launches AS (SELECT count(DISTINCT session) AS n FROM events
                         WHERE kind = 'init_session' AND day > current_date - $1::int)
       SELECT type, sum(shown) AS shown, (SELECT n FROM launches) AS sessions
       FROM ads_daily WHERE day > current_date - $1::int GROUP BY 1 ORDER BY 1`, [days]);
    return rows.map((r) => ({ type: r.type, shown: Number(r.shown), perSession: Number(r.sessions) ? Number(r.shown) / Number(r.sessions) : 0 }));
  },
};

// Live connections as each node reported them in the last few seconds.
async function nodes(redis) {
  const all = await redis.hGetAll('nodes');
  const now = Date.now();
  return Object.values(all).map((v) => JSON.parse(v)).filter((n) => now - n.at < 5000)
    .sort((a, b) => a.port - b.port);
}

const pageDir = path.join(__dirname, 'dashboard');
// The package exports no path to its browser build; it sits beside the main file.
const chartJs = path.join(path.dirname(require.resolve('chart.js')), 'chart.umd.min.js');
const statics = {
  '/': ['index.html', 'text/html; charset=utf-8'],
  '/dashboard.js': ['dashboard.js', 'text/javascript; charset=utf-8'],
  '/chart.js': [chartJs, 'text/javascript; charset=utf-8'],
};

function send(res, status, type, body) {
  res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store', 'X-Content-Type-Options': 'nosniff' });
  res.end(body);
}

// Answers the dashboard's requests; false for other paths.
function route(req, res, { db, redis, log }) {
  const url = new URL(req.url, 'http://local');
  if (req.method !== 'GET') return false;
  const file = statics[url.pathname];
  if (file) {
    const p = path.isAbsolute(file[0]) ? file[0] : path.join(pageDir, file[0]);
    send(res, 200, file[1], fs.readFileSync(p));
    return true;
  }
  const m = /^\/api\/(funnel|retention|sessions|ads|nodes)$/.exec(url.pathname);
  if (!m) return false;
  const started = Date.now();
  const work = m[1] === 'nodes' ? nodes(redis) : queries[m[1]](db, windowOf(url));
  work.then((body) => {
    log({ type: 'dashboard', query: m[1], ms: Date.now() - started });
    send(res, 200, 'application/json', JSON.stringify(body));
  }, (e) => {
    log({ type: 'error', error: `dashboard ${m[1]}: ${e.message}` });
    send(res, 503, 'application/json', JSON.stringify({ error: `${m[1]} is unavailable` }));
  });
  return true;
}

module.exports = { route, queries };
