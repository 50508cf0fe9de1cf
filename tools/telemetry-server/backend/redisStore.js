'use strict';
// Users, tokens and leaderboards in Redis: what a request needs fast. PostgreSQL keeps the
// durable copy (schema.js rebuilds these keys from it).
//   tok:<sha256 of token>  -> user id      (tokens are never stored in the clear)
//   user:<id>              hash: country
//   props:<id>             hash: property name -> text
//   lb:<leaderBoardId>     sorted set: user id scored by its best score (ZADD GT)
//   gs:<id>                game-session id -> user id, kept two days
const crypto = require('crypto');

const PAGE_LIMIT = 100; // rows one request may ask for: replies stay small

const tokenKey = (token) => 'tok:' + crypto.createHash('sha256').update(token, 'utf8').digest('hex');
const asInt = (v, d = 0) => (Number.isFinite(Number(v)) ? Math.trunc(Number(v)) : d);
const boardOf = (key) => {
  const m = /^leaderboard_(\d+)$/.exec(key);
  return m ? Number(m[1]) : null;
};

class RedisStore {
  constructor(redis, db) {
    this.redis = redis;
    this.db = db; // { newUser(tokenHash) -> id }
  }

  // The user of a token, or a new one (with a new token) when the token is unknown.
  async userForToken(token) {
    if (typeof token === 'string' && token.length > 0 && token.length <= 256) {
      const id = await this.redis.get(tokenKey(token));
      if (id) return { id, token };
    }
    const fresh = crypto.randomBytes(24).toString('hex');
    const key = tokenKey(fresh);
    const id = String(await this.db.newUser(key.slice(4)));
    await this.redis.multi().set(key, id).hSet(`user:${id}`, 'country', 'VN').exec();
    return { id, token: fresh };
  }

  async userInfo(id, properties, rank = 0) {
    const wanted = Array.isArray(properties) ? properties.filter((p) => typeof p === 'string') : [];
    const [country, props] = await Promise.all([
      this.redis.hGet(`user:${id}`, 'country'),
      wanted.length ? this.redis.hmGet(`props:${id}`, wanted) : this.redis.hGetAll(`props:${id}`),
    ]);
    let out = props;
    if (wanted.length) {
      out = {};
      wanted.forEach((name, i) => {
        if (props[i] !== null && props[i] !== undefined) out[name] = props[i];
      });
    }
    return { id: String(id), rank, country: country || 'VN', properties: out };
  }

  async exists(id) {
    return (await this.redis.exists(`user:${id}`)) === 1;
  }

  async gameSession(userId, sessionId) {
    if (typeof sessionId === 'string' && sessionId.length <= 64) {
      const owner = await this.redis.get(`gs:${sessionId}`);
      if (owner === userId) {
        await this.redis.expire(`gs:${sessionId}`, 2 * 86400);
        return sessionId;
      }
    }
    const id = crypto.randomBytes(8).toString('hex');
    await this.redis.set(`gs:${id}`, userId, { EX: 2 * 86400 });
    return id;
  }

  // Sets the texts; returns [{board, score}] for the leaderboard properties among them.
  async setProperties(userId, keyValues) {
    const entries = Object.entries(keyValues);
    if (!entries.length) return [];
    const m = this.redis.multi().hSet(`props:${userId}`, Object.fromEntries(entries.map(([k, v]) => [k, String(v)])));
    const boards = [];
    for (const [k, v] of entries) {
      const board = boardOf(k);
      const score = Number(v);
      if (board === null || !Number.isFinite(score)) continue;
      m.zAdd(`lb:${board}`, [{ score, value: String(userId) }], { GT: true });
      boards.push({ board, score });
    }
    await m.exec();
    return boards;
  }

  // Rank counted from 1, best first; 0 when not on the board.
  async rank(board, userId) {
    const [r, total] = await Promise.all([
      this.redis.zRevRank(`lb:${board}`, String(userId)),
      this.redis.zCard(`lb:${board}`),
    ]);
    return { rank: r === null ? 0 : r + 1, total };
  }

  // Members at ranks from..to (counted from 0), best first, at most PAGE_LIMIT of them.
  async page(board, from, to, properties) {
    from = Math.max(0, from);
    if (to < from) return [];
    to = Math.min(to, from + PAGE_LIMIT - 1);
    const ids = await this.redis.zRange(`lb:${board}`, from, to, { REV: true });
    return Promise.all(ids.map((id, i) => this.userInfo(id, properties, from + i + 1)));
  }

  async range(board, msg) {
    const lo = Number(msg.startScore);
    const hi = Number(msg.endScore);
    const offset = Math.max(0, asInt(msg.offset));
    const count = Math.min(PAGE_LIMIT, Math.max(0, asInt(msg.count)));
    if (Number.isNaN(lo) || Number.isNaN(hi) || count === 0) return { userInfos: [], offset, count: 0 };
    const bound = (v, inclusive) => {
      if (v === Infinity) return '+inf';
      if (v === -Infinity) return '-inf';
      return (inclusive ? '' : '(') + String(v);
    };
    const key = `lb:${board}`;
    const ids = await this.redis.zRange(key, bound(hi, !!msg.endScoreInclusive), bound(lo, !!msg.startScoreInclusive), {
      BY: 'SCORE', REV: true, LIMIT: { offset, count },
    });
    const ranks = await Promise.all(ids.map((id) => this.redis.zRevRank(key, id)));
    const userInfos = await Promise.all(ids.map((id, i) => this.userInfo(id, msg.properties, ranks[i] + 1)));
    return { userInfos, offset, count: userInfos.length };
  }
}

module.exports = { RedisStore, tokenKey, boardOf, asInt, PAGE_LIMIT };
