'use strict';
// Events and property changes wait here and reach PostgreSQL in batches: one COPY into a
// session's staging tables, then one statement keeps only ids never stored before. A batch is
// acknowledged only once its transaction has committed; a failed batch stays at the head of
// the queue and is tried again, so a database restart delays events but loses none.
const { from: copyFrom } = require('pg-copy-streams');
const { pipeline } = require('stream/promises');
const { Readable } = require('stream');
const { ensurePartition, dayName, ROLLUP } = require('./schema');

// COPY's text format: backslash, tab and line breaks escaped; \N is null.
const field = (v) => (v === null || v === undefined ? '\\N'
  : String(v).replace(/\\/g, '\\\\').replace(/\t/g, '\\t').replace(/\n/g, '\\n').replace(/\r/g, '\\r'));
const line = (cols) => cols.map(field).join('\t') + '\n';

class EventSink {
  constructor(pool, { node, maxBatch = 5000, maxPending = 200000, interval = 1000, log = () => {} }) {
    this.pool = pool;
    this.node = node;
    this.maxBatch = maxBatch;
    this.maxPending = maxPending;
    this.interval = Math.min(1000, interval); // the bound: at least once a second
    this.log = log;
    this.queue = [];       // { kind, row, ack }
    this.flushing = false;
    this.client = null;
    this.seq = 0;
    this.stored = 0;
    this.failures = 0;
    this.retryAt = 0;
    this.timer = setInterval(() => this.flushSoon(), this.interval);
    this.timer.unref();
    this.idle = [];
  }

  get pending() { return this.queue.length; }
  full() { return this.queue.length >= this.maxPending; }

  // kind: 'log' | 'init_session' | 'game_session'. Returns false when the queue is full.
  addEvent({ eventId, kind, name, userId, session, body }, ack) {
    if (this.full()) return false;
    const at = new Date();
    const id = eventId || `${this.node}:${process.pid}:${Date.now().toString(36)}:${(this.seq++).toString(36)}`;
    this.queue.push({ kind: 'event', row: [id, at.toISOString(), dayName(at), kind, name, userId, session, this.node, JSON.stringify(body)], ack });
    this.flushSoon();
    return true;
  }

  addProperty(userId, key, value, board, score) {
    this.queue.push({ kind: 'prop', row: [userId, key, value, board, score, this.seq++] });
    this.flushSoon();
  }

  flushSoon() {
    if (this.flushing || !this.queue.length || Date.now() < this.retryAt) return;
    // A moment to gather what arrives together; under load the previous flush was that moment.
    this.flushing = true;
    setImmediate(() => this.flush());
  }

  async connect() {
    const c = await this.pool.connect();
    c.on('error', () => {});
    await c.query(`CREATE TEMP TABLE staging_events (event_id text, at timestamptz, day date, kind text,
      name text, user_id bigint, session text, node text, body jsonb) ON COMMIT DELETE ROWS`);
    await c.query(`CREATE TEMP TABLE staging_props (user_id bigint, key text, value text, board_id integer,
      score double precision, seq bigint) ON COMMIT DELETE ROWS`);
    // The events of this batch stored for the first time: what the day summaries add up.
    await c.query(`CREATE TEMP TABLE fresh_events (day date, name text, user_id bigint, body jsonb)
      ON COMMIT DELETE ROWS`);
    return c;
  }

  async flush() {
    const batch = this.queue.splice(0, this.maxBatch);
    try {
      if (!this.client) this.client = await this.connect();
      await this.write(this.client, batch);
      this.failures = 0;
      this.stored += batch.length;
      for (const item of batch) if (item.ack) item.ack();
    } catch (e) {
      this.queue.unshift(...batch);
      if (this.client) {
        this.client.release(true);
        this.client = null;
      }
      this.failures++;
      // A missing day partition (a node running across midnight) is made, then tried again.
      if (/no partition of relation "events" found/.test(String(e.message))) {
        await this.makePartitions(batch).catch(() => {});
      } else {
        this.retryAt = Date.now() + Math.min(2000, 100 * 2 ** Math.min(this.failures, 5));
        if (this.failures === 1 || this.failures % 20 === 0) {
          this.log({ type: 'error', error: `event write failed (${this.queue.length} waiting): ${e.message}` });
        }
      }
    } finally {
      this.flushing = false;
      if (!this.queue.length) this.idle.splice(0).forEach((f) => f());
      setTimeout(() => this.flushSoon(), Math.max(0, this.retryAt - Date.now())).unref();
    }
  }

  async makePartitions(batch) {
    const days = new Set(batch.filter((b) => b.kind === 'event').map((b) => b.row[2]));
    for (const d of days) await ensurePartition(this.pool, new Date(d + 'T00:00:00Z'));
  }

  async write(c, batch) {
    const events = batch.filter((b) => b.kind === 'event');
    const props = batch.filter((b) => b.kind === 'prop');
    await c.query('BEGIN');
    try {
      if (events.length) {
        await pipeline(Readable.from(events.map((b) => line(b.row))),
          c.query(copyFrom('COPY staging_events FROM STDIN')));
        await c.query(`WITH fresh AS (
            INSERT INTO event_ids (id, day) SELECT DISTINCT ON (event_id) event_id, day FROM staging_events ORDER BY event_id
            ON CONFLICT DO NOTHING RETURNING id),
          stored AS (
            INSERT INTO events SELECT DISTINCT ON (s.event_id) s.* FROM staging_events s JOIN fresh f ON f.id = s.event_id
            RETURNING day, name, user_id, body)
          INSERT INTO fresh_events SELECT * FROM stored WHERE name IN ('log_play', 'log_ads')`);
        for (const q of ROLLUP('fresh_events')) await c.query(q);
      }
      if (props.length) {
        await pipeline(Readable.from(props.map((b) => line(b.row))),
          c.query(copyFrom('COPY staging_props FROM STDIN')));
        await c.query(`INSERT INTO user_properties (user_id, key, value)
            SELECT DISTINCT ON (user_id, key) user_id, key, value FROM staging_props ORDER BY user_id, key, seq DESC
          ON CONFLICT (user_id, key) DO UPDATE SET value = EXCLUDED.value`);
        await c.query(`INSERT INTO scores (board_id, user_id, score)
            SELECT board_id, user_id, max(score) FROM staging_props WHERE board_id IS NOT NULL GROUP BY 1, 2
          ON CONFLICT (board_id, user_id) DO UPDATE SET score = GREATEST(scores.score, EXCLUDED.score)`);
      }
      await c.query('COMMIT');
    } catch (e) {
      await c.query('ROLLBACK').catch(() => {});
      throw e;
    }
  }

  // Resolves once everything queued so far is stored, or after timeoutMs.
  drain(timeoutMs) {
    if (!this.queue.length && !this.flushing) return Promise.resolve(true);
    return new Promise((resolve) => {
      const t = setTimeout(() => resolve(false), timeoutMs);
      this.idle.push(() => { clearTimeout(t); resolve(true); });
      this.flushSoon();
    });
  }

  close() {
    clearInterval(this.timer);
    if (this.client) this.client.release();
    this.client = null;
  }
}

module.exports = { EventSink, field };
