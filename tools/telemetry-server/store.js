'use strict';
// In-memory users, sessions and leaderboards. Nothing survives a restart.
const crypto = require('crypto');

class Store {
  constructor() {
    this.users = new Map();    // id -> { id, country, properties, token }
    this.tokens = new Map();   // access token -> user id
    this.sessions = new Map(); // game-session id -> { userId, sessionTime }
    this.nextUser = 1;
  }

  // The user of a token, or a new user when the token is unknown or missing.
  userForToken(token) {
    if (typeof token === 'string' && this.tokens.has(token)) {
      return this.users.get(this.tokens.get(token));
    }
    const id = String(this.nextUser++);
    const user = { id, country: 'VN', properties: {}, token: crypto.randomBytes(24).toString('hex') };
    this.users.set(id, user);
    this.tokens.set(user.token, id);
    return user;
  }

  gameSession(userId, sessionId, sessionTime) {
    let id = typeof sessionId === 'string' && this.sessions.has(sessionId) ? sessionId : null;
    if (id === null || this.sessions.get(id).userId !== userId) {
      id = crypto.randomBytes(8).toString('hex');
    }
    this.sessions.set(id, { userId, sessionTime });
    return id;
  }

  setProperties(user, keyValues) {
    if (!keyValues || typeof keyValues !== 'object' || Array.isArray(keyValues)) return [];
    const boards = [];
    for (const [k, v] of Object.entries(keyValues)) {
      user.properties[k] = String(v);
      const m = /^leaderboard_(\d+)$/.exec(k);
      if (m) boards.push(Number(m[1]));
    }
    return boards;
  }

  // A user's score on a board is the number in its property "leaderboard_<id>".
  score(user, boardId) {
    const text = user.properties[`leaderboard_${boardId}`];
    const n = text === undefined ? NaN : Number(text);
    return Number.isFinite(n) ? n : null;
  }

  // Users with a score on the board, best first; ties by id.
  board(boardId) {
    const rows = [];
    for (const user of this.users.values()) {
      const s = this.score(user, boardId);
      if (s !== null) rows.push({ user, score: s });
    }
    rows.sort((a, b) => b.score - a.score || Number(a.user.id) - Number(b.user.id));
    return rows;
  }

  // Rank counted from 1; 0 when the user is not on the board.
  rank(boardId, userId) {
    const i = this.board(boardId).findIndex((r) => r.user.id === userId);
    return i < 0 ? 0 : i + 1;
  }

  userInfo(user, properties, rank = 0) {
    const props = {};
    const wanted = Array.isArray(properties) && properties.length ? properties : Object.keys(user.properties);
    for (const name of wanted) {
      if (typeof name === 'string' && user.properties[name] !== undefined) props[name] = user.properties[name];
    }
    return { id: user.id, rank, country: user.country, properties: props };
  }
}

module.exports = { Store };
