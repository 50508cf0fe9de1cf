'use strict';
// PostgreSQL is the source of truth: users, their properties and best scores, and every event
// in a table partitioned by UTC day. Redis is rebuilt from it (rebuildRedis.js).
const DDL = `
CREATE TABLE IF NOT EXISTS users (
  id bigserial PRIMARY KEY,
  token_hash text UNIQUE NOT NULL,
  country text NOT NULL DEFAULT 'VN',
  created_at timestamptz NOT NULL DEFAULT now());
CREATE TABLE IF NOT EXISTS user_properties (
  user_id bigint NOT NULL, key text NOT NULL, value text NOT NULL,
  PRIMARY KEY (user_id, key));
CREATE TABLE IF NOT EXISTS scores (
  board_id integer NOT NULL, user_id bigint NOT NULL, score double precision NOT NULL,
  PRIMARY KEY (board_id, user_id));
CREATE TABLE IF NOT EXISTS events (
  event_id text NOT NULL,
  at timestamptz NOT NULL,
  day date NOT NULL,
  kind text NOT NULL,
  name text,
  user_id bigint,
  session text,
  node text,
  body jsonb NOT NULL) PARTITION BY RANGE (day);
CREATE INDEX IF NOT EXISTS events_name_day ON events (name, day);
CREATE INDEX IF NOT EXISTS events_kind_user ON events (kind, user_id);
-- One row per event id ever stored: the duplicate check across nodes and days.
CREATE TABLE IF NOT EXISTS event_ids (id text PRIMARY KEY, day date NOT NULL);
CREATE INDEX IF NOT EXISTS event_ids_day ON event_ids (day);
-- Day summaries written with the events they count (same transaction), so the dashboard reads
-- a few rows per day instead of every event: plays per level, who played a level on a day and
-- whether they won it, ads shown by type. The counters are kept per writer (shard), summed when
-- read: concurrent batches never wait on each other's rows.
CREATE TABLE IF NOT EXISTS level_daily (
  day date NOT NULL, level integer NOT NULL, shard text NOT NULL, starts bigint NOT NULL,
  wins bigint NOT NULL, PRIMARY KEY (day, level, shard));
CREATE TABLE IF NOT EXISTS level_players (
  day date NOT NULL, level integer NOT NULL, user_id bigint NOT NULL, won boolean NOT NULL,
  PRIMARY KEY (day, level, user_id));
CREATE TABLE IF NOT EXISTS ads_daily (
  day date NOT NULL, type text NOT NULL, shard text NOT NULL, shown bigint NOT NULL,
  PRIMARY KEY (day, type, shard));
`;

// The level's number along the play order: the game reports a start with the level's number
// and a win with its 0-based index (one less).
const LEVEL = `((body->>'level')::int + CASE WHEN body->>'state' = 'WIN' THEN 1 ELSE 0 END)`;
// The summaries of the events in table src (day, name, user_id, body), added to what is there;
// the writer's shard is the parameter $1.
const ROLLUP = (src) => [
  `INSERT INTO level_daily (day, level, shard, starts, wins)
     SELECT day, ${LEVEL}, $1::text, count(*) FILTER (WHERE body->>'state' = 'PLAY'),
            count(*) FILTER (WHERE body->>'state' = 'WIN')
     FROM ${src} WHERE name = 'log_play' AND body->>'level' ~ '^-?[0-9]{1,8}$' GROUP BY 1, 2 ORDER BY 1, 2
   ON CONFLICT (day, level, shard) DO UPDATE SET starts = level_daily.starts + EXCLUDED.starts,
                                          wins = level_daily.wins + EXCLUDED.wins`,
  `INSERT INTO level_players (day, level, user_id, won)
     SELECT day, ${LEVEL}, user_id, bool_or(body->>'state' = 'WIN')
     FROM ${src} WHERE name = 'log_play' AND user_id IS NOT NULL AND body->>'level' ~ '^-?[0-9]{1,8}$'
       AND body->>'state' IN ('PLAY', 'WIN')
     GROUP BY 1, 2, 3 ORDER BY 1, 2, 3
   ON CONFLICT (day, level, user_id) DO UPDATE SET won = level_players.won OR EXCLUDED.won`,
  `INSERT INTO ads_daily (day, type, shard, shown)
     SELECT day, coalesce(body->>'type', ''), $1::text, count(*) FROM ${src}
     WHERE name = 'log_ads' AND body->>'state' = 'SHOW' GROUP BY 1, 2 ORDER BY 1, 2
   ON CONFLICT (day, type, shard) DO UPDATE SET shown = ads_daily.shown + EXCLUDED.shown`,
];

// The summaries of the days from `from` on made again from the events (events loaded by hand).
async function rebuildRollups(db, from) {
  const c = await db.connect();
  try {
    await c.query('BEGIN');
    for (const t of ['level_daily', 'level_players', 'ads_daily']) await c.query(`DELETE FROM ${t} WHERE day >= $1`, [from]);
    await c.query(`CREATE TEMP TABLE rollup_src ON COMMIT DROP AS
      SELECT day, name, user_id, body FROM events WHERE day >= $1 AND name IN ('log_play', 'log_ads')`, [from]);
    const [levels, players, ads] = ROLLUP('rollup_src');
    await c.query(levels, ['rebuild']);
    await c.query(players);
    await c.query(ads, ['rebuild']);
    await c.query('COMMIT');
  } catch (e) {
    await c.query('ROLLBACK').catch(() => {});
    throw e;
  } finally {
    c.release();
  }
}

const dayName = (d) => d.toISOString().slice(0, 10);
const addDays = (d, n) => new Date(Date.UTC(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate() + n));

// Partitions from yesterday to two days ahead, so a write never waits for DDL.
async function ensurePartitions(db, now = new Date()) {
  for (let i = -1; i <= 2; i++) await ensurePartition(db, addDays(now, i));
}

async function ensurePartition(db, day) {
  const from = dayName(day);
  const to = dayName(addDays(day, 1));
  const name = 'events_' + from.replace(/-/g, '');
  // Names and bounds come from dates we format ourselves, never from input.
  await db.query(`CREATE TABLE IF NOT EXISTS ${name} PARTITION OF events FOR VALUES FROM ('${from}') TO ('${to}')`);
}

// Drops the day partitions that ended more than retentionDays ago, and their ids.
async function dropOldPartitions(db, retentionDays, now = new Date()) {
  const cutoff = dayName(addDays(now, -retentionDays));
  const { rows } = await db.query(
    `SELECT c.relname FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid
     JOIN pg_class p ON p.oid = i.inhparent WHERE p.relname = 'events'`);
  const dropped = [];
  for (const { relname } of rows) {
    const m = /^events_(\d{4})(\d{2})(\d{2})$/.exec(relname);
    if (m && `${m[1]}-${m[2]}-${m[3]}` < cutoff) {
      await db.query(`DROP TABLE IF EXISTS ${relname}`);
      dropped.push(relname);
    }
  }
  for (const t of ['event_ids', 'level_daily', 'level_players', 'ads_daily']) {
    await db.query(`DELETE FROM ${t} WHERE day < $1`, [cutoff]);
  }
  return dropped;
}

// Several nodes start at once: one of them creates the tables at a time.
async function migrate(db) {
  const client = await db.connect();
  try {
    await client.query('SELECT pg_advisory_lock(2424)');
    await client.query(DDL);
    await ensurePartitions(client);
  } finally {
    await client.query('SELECT pg_advisory_unlock(2424)').catch(() => {});
    client.release();
  }
}

module.exports = { migrate, ensurePartitions, ensurePartition, dropOldPartitions, rebuildRollups, ROLLUP, dayName };
