'use strict';
// Users, tokens, properties and leaderboards back into Redis from PostgreSQL: each table read
// in one ordered scan (COPY ... TO STDOUT), written to Redis in pipelined batches; the scan
// waits while a batch is written, so memory stays bounded whatever the table's size.
const { StringDecoder } = require('string_decoder');
const { to: copyTo } = require('pg-copy-streams');

const ESCAPES = { t: '\t', n: '\n', r: '\r', b: '\b', f: '\f', v: '\v' };
// A field of COPY's text format as its value (\N is null).
const unescape = (f) => (f === '\\N' ? null : f.replace(/\\(.)/g, (m, c) => ESCAPES[c] ?? c));

// Calls onBatch(rows) for every batchSize rows of the query, in order.
async function scan(db, sql, onBatch, batchSize) {
  const c = await db.connect();
  try {
    const decoder = new StringDecoder('utf8');
    let rest = '';
    let rows = [];
    for await (const chunk of c.query(copyTo(`COPY (${sql}) TO STDOUT`))) {
      const lines = (rest + decoder.write(chunk)).split('\n');
      rest = lines.pop();
      for (const l of lines) rows.push(l.split('\t').map(unescape));
      if (rows.length >= batchSize) {
        await onBatch(rows);
        rows = [];
      }
    }
    if (rows.length) await onBatch(rows);
  } finally {
    c.release();
  }
}

// Consecutive rows with the same first field, as [key, rows].
function runs(rows) {
  const out = [];
  for (const r of rows) {
    if (out.length && out[out.length - 1][0] === r[0]) out[out.length - 1][1].push(r);
    else out.push([r[0], [r]]);
  }
  return out;
}

async function rebuildRedis(db, redis, { batchSize = 20000 } = {}) {
  const started = Date.now();
  const counts = { users: 0, properties: 0, scores: 0 };
  const write = async (rows, each) => {
    const m = redis.multi();
    each(m, rows);
    await m.exec();
  };
  await scan(db, 'SELECT id, token_hash, country FROM users', (rows) => write(rows, (m) => {
    for (const [id, hash, country] of rows) m.set('tok:' + hash, id).hSet(`user:${id}`, 'country', country);
    counts.users += rows.length;
  }), batchSize);
  await scan(db, 'SELECT user_id, key, value FROM user_properties ORDER BY user_id', (rows) => write(rows, (m) => {
    for (const [id, props] of runs(rows)) m.hSet(`props:${id}`, Object.fromEntries(props.map((r) => [r[1], r[2]])));
    counts.properties += rows.length;
  }), batchSize);
  // One ZADD per board and batch: best scores only (GT), as the nodes keep them.
  await scan(db, 'SELECT board_id, user_id, score FROM scores ORDER BY board_id', (rows) => write(rows, (m) => {
    for (const [board, members] of runs(rows)) {
      m.zAdd(`lb:${board}`, members.map((r) => ({ score: Number(r[2]), value: r[1] })), { GT: true });
    }
    counts.scores += rows.length;
  }), batchSize);
  await redis.set('meta:built', new Date().toISOString());
  return { ...counts, ms: Date.now() - started };
}

module.exports = { rebuildRedis, unescape };
