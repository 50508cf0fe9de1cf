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
  // lanes: batches written at once, each on its own connection, so that one batch's commit
  // does not hold the next one's events back. Property changes take one lane at a time, in
  // order, since the last value written wins.
  constructor(pool, { node, maxBatch = 5000, maxPending = 200000, interval = 1000, lanes = 3, log = () => {} }) {
    this.pool = pool;
    this.node = node;
    this.maxBatch = maxBatch;
    this.maxPending = maxPending;
    this.interval = Math.min(1000, interval); // the bound: at least once a second
    this.lanes = Math.max(1, lanes);
    this.log = log;
    this.queue = [];       // { kind, row, ack }: events
    this.props = [];       // { kind, row }: property changes
    this.inFlight = 0;
    this.propsInFlight = false;
    this.starting = false;
    this.clients = [];     // idle connections with their staging tables
    this.connections = 0;
    this.seq = 0;
    this.stored = 0;
    this.failures = 0;
    this.retryAt = 0;
    this.timer = setInterval(() => this.flushSoon(), this.interval);
    this.timer.unref();
    this.idle = [];
  }

  get pending() { return this.queue.length + this.props.length; }
  full() { return this.pending >= this.maxPending; }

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
    this.props.push({ kind: 'prop', row: [userId, key, value, board, score, this.seq++] });
    this.flushSoon();
  }

  // Work a free lane could take now.
  ready() {
    return this.queue.length > 0 || (this.props.length > 0 && !this.propsInFlight);
  }

  flushSoon() {
    if (this.starting || this.inFlight >= this.lanes || !this.ready() || Date.now() < this.retryAt) return;
    // A moment to gather what arrives together; under load the previous flush was that moment.
    this.starting = true;
    setImmediate(() => {
      this.starting = false;
      if (this.inFlight < this.lanes && this.ready()) this.flush();
      this.flushSoon();
    });
  }

  async connect() {
    const c = await this.pool.connect();
    c.on('error', () => {});
    // This connection's own rows of the day counters.
    c.shard = `${this.node}/${++this.connections}`;
    await c.query(`CREATE TEMP TABLE staging_events (event_id text, at timestamptz, day date, kind text,
      name text, user_id bigint, session text, node text, body jsonb) ON COMMIT DELETE ROWS`);
    await c.query(`CREATE TEMP TABLE staging_props (user_id bigint, key text, value text, board_id integer,
      score double precision, seq bigint) ON COMMIT DELETE ROWS`);
    return c;
  }

  async flush() {
    this.inFlight++;
    const events = this.queue.splice(0, this.maxBatch);
    const props = this.propsInFlight ? [] : this.props.splice(0, this.maxBatch);
    if (props.length) this.propsInFlight = true;
    let client = this.clients.pop() || null;
    try {
      if (!client) client = await this.connect();
      await this.write(client, events, props);
      this.clients.push(client);
      this.failures = 0;
      this.stored += events.length + props.length;
      for (const item of events) if (item.ack) item.ack();
    } catch (e) {
      // Back at the head, to be tried again: nothing is acknowledged that is not stored.
      this.queue.unshift(...events);
      this.props.unshift(...props);
      if (client) client.release(true);
      this.failures++;
      // A missing day partition (a node running across midnight) is made, then tried again.
      if (/no partition of relation "events" found/.test(String(e.message))) {
        await this.makePartitions(events).catch(() => {});
      } else {
        this.retryAt = Date.now() + Math.min(2000, 100 * 2 ** Math.min(this.failures, 5));
        if (this.failures === 1 || this.failures % 20 === 0) {
          this.log({ type: 'error', error: `event write failed (${this.pending} waiting): ${e.message}` });
        }
      }
    } finally {
      this.inFlight--;
      if (props.length) this.propsInFlight = false;
      if (!this.pending && !this.inFlight) this.idle.splice(0).forEach((f) => f());
      setTimeout(() => this.flushSoon(), Math.max(0, this.retryAt - Date.now())).unref();
    }
  }

  async makePartitions(events) {
    const days = new Set(events.map((b) => b.row[2]));
    for (const d of days) await ensurePartition(this.pool, new Date(d + 'T00:00:00Z'));
  }

  async write(c, events, props) {
    await c.query('BEGIN');
    try {
      if (events.length) {
        await pipeline(Readable.from(events.map((b) => line(b.row))),
          c.query(copyFrom('COPY staging_events FROM STDIN')));
        // One statement: the ids never seen, their events, and the day summaries of those.
        const rollups = ROLLUP('stored').map((q, i) => `, r${i} AS (${q})`).join('');
        await c.query(`WITH fresh AS (
            INSERT INTO event_ids (id, day) SELECT DISTINCT ON (event_id) event_id, day FROM staging_events ORDER BY event_id
            ON CONFLICT DO NOTHING RETURNING id),
          stored AS (
            INSERT INTO events SELECT DISTINCT ON (s.event_id) s.* FROM staging_events s JOIN fresh f ON f.id = s.event_id
            RETURNING day, name, user_id, body)${rollups}
          SELECT 1`, [c.shard]);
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
    if (!this.pending && !this.inFlight) return Promise.resolve(true);
    return new Promise((resolve) => {
      const t = setTimeout(() => resolve(false), timeoutMs);
      this.idle.push(() => { clearTimeout(t); resolve(true); });
      this.flushSoon();
    });
  }

  close() {
    clearInterval(this.timer);
    for (const c of this.clients.splice(0)) c.release();
  }
}

module.exports = { EventSink, field };
