'use strict';
// One backend node: the game's Socket.IO protocol (WebSocket only) over Redis and PostgreSQL,
// joined to the other nodes by the Redis adapter, plus the dashboard.
//
//   node backend/node.js --port N [--host 127.0.0.1] [--redis URL] --node-id NAME
//                        [--retention-days 30] [--accept-rate 500] [--max-pending 200000]
// PostgreSQL comes from the PG* environment (PGHOST, PGPORT, PGUSER, PGPASSWORD, PGDATABASE),
// Redis from --redis or QUIBBLE_REDIS_URL (which keeps its password out of the process list).
// The first line written is {"type":"listening","port":N}; SIGTERM drains and stops.
const http = require('http');
const { Server } = require('socket.io');
const { createClient } = require('redis');
const { createAdapter } = require('@socket.io/redis-adapter');
const pg = require('pg');
const { RedisStore, asInt, PAGE_LIMIT } = require('./redisStore');
const { EventSink } = require('./eventSink');
const schema = require('./schema');
const { rebuildRedis } = require('./rebuildRedis');
const dashboard = require('./dashboard');

function parseArgs(argv) {
  const opts = { host: '127.0.0.1', port: 0, redis: process.env.QUIBBLE_REDIS_URL || 'redis://127.0.0.1:6379', nodeId: '', retentionDays: 30,
    acceptRate: 500, maxPending: 200000, pingInterval: 25000, pingTimeout: 20000 };
  const names = { '--host': 'host', '--port': 'port', '--redis': 'redis', '--node-id': 'nodeId',
    '--retention-days': 'retentionDays', '--accept-rate': 'acceptRate', '--max-pending': 'maxPending',
    '--ping-interval': 'pingInterval', '--ping-timeout': 'pingTimeout' };
  for (let i = 2; i < argv.length; i += 2) {
    const f = names[argv[i]];
    if (!f || i + 1 >= argv.length) {
      console.error(`backend node: unknown or incomplete option ${argv[i]}`);
      process.exit(2);
    }
    opts[f] = argv[i + 1];
  }
  for (const f of ['port', 'retentionDays', 'acceptRate', 'maxPending', 'pingInterval', 'pingTimeout']) {
    const n = Number(opts[f]);
    if (!Number.isInteger(n) || n < 0) {
      console.error(`backend node: ${f} must be a whole number, got ${opts[f]}`);
      process.exit(2);
    }
    opts[f] = n;
  }
  return opts;
}

const opts = parseArgs(process.argv);
const record = (entry) => process.stdout.write(JSON.stringify({ time: new Date().toISOString(), node: opts.nodeId, ...entry }) + '\n');
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// Handshakes allowed per second: a node that lost its neighbour's clients takes them back at
// a pace it can serve; the refused ones retry after their backoff.
function acceptLimiter(rate) {
  let tokens = rate;
  let last = Date.now();
  return () => {
    const now = Date.now();
    tokens = Math.min(rate, tokens + ((now - last) * rate) / 1000);
    last = now;
    if (rate === 0 || tokens >= 1) {
      tokens -= 1;
      return true;
    }
    return false;
  };
}

async function main() {
  const db = new pg.Pool({ max: 8, idleTimeoutMillis: 10000, connectionTimeoutMillis: 5000 });
  db.on('error', (e) => record({ type: 'error', error: `postgres: ${e.message}` }));
  const redis = createClient({ url: opts.redis });
  redis.on('error', (e) => record({ type: 'error', error: `redis: ${e.message}` }));
  await redis.connect();
  const sub = redis.duplicate();
  sub.on('error', () => {});
  await sub.connect();

  await schema.migrate(db);
  if (!(await redis.exists('meta:built'))) {
    // An empty Redis (first start, or lost): one node rebuilds it from PostgreSQL.
    if (await redis.set('meta:rebuilding', opts.nodeId, { NX: true, EX: 600 })) {
      record({ type: 'rebuild', ...(await rebuildRedis(db, redis)) });
      await redis.del('meta:rebuilding');
    }
  }
  const users = {
    async newUser(tokenHash) {
      const { rows } = await db.query('INSERT INTO users (token_hash) VALUES ($1) RETURNING id', [tokenHash]);
      return rows[0].id;
    },
  };
  const store = new RedisStore(redis, users);
  const sink = new EventSink(db, { node: opts.nodeId, maxPending: opts.maxPending, log: record });

  let draining = false;
  const server = http.createServer((req, res) => {
    if (req.url === '/healthz') {
      res.writeHead(draining ? 503 : 200, { 'Content-Type': 'text/plain' });
      res.end(draining ? 'draining' : 'ok');
      return;
    }
    if (!dashboard.route(req, res, { db, redis, log: record })) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
    }
  });
  const admit = acceptLimiter(opts.acceptRate);
  const io = new Server(server, {
    path: '/socket.io/',
    transports: ['websocket'],
    serveClient: false,
    pingInterval: opts.pingInterval,
    pingTimeout: opts.pingTimeout,
    maxHttpBufferSize: 1000000,
    allowRequest: (req, cb) => {
      if (draining) return cb('draining', false);
      const ok = admit();
      return cb(ok ? null : 'busy', ok);
    },
    adapter: createAdapter(redis, sub, { key: 'quibble' }),
  });

  const handlers = makeHandlers({ store, sink, io });
  io.on('connection', (socket) => {
    const state = { user: null, session: null, queue: Promise.resolve() };
    socket.onAny((event, ...args) => {
      const handler = handlers[event];
      if (!handler) return;
      const msg = isObject(args[0]) ? args[0] : {};
      const ack = typeof args[args.length - 1] === 'function' ? args[args.length - 1] : null;
      // One socket's requests are answered in the order they came.
      state.queue = state.queue.then(() => handler(socket, state, msg, ack)).catch((e) => {
        record({ type: 'error', socket: socket.id, event, error: String((e && e.message) || e) });
      });
    });
  });

  // Live connections per node, for the dashboard.
  const beat = setInterval(() => {
    redis.hSet('nodes', opts.nodeId, JSON.stringify({ node: opts.nodeId, pid: process.pid, port: server.address().port,
      connections: io.engine.clientsCount, pendingEvents: sink.pending, storedEvents: sink.stored, at: Date.now() }))
      .catch(() => {});
  }, 1000);
  // Partitions ahead, and old ones gone, every hour.
  const upkeep = setInterval(async () => {
    try {
      await schema.ensurePartitions(db);
      const dropped = await schema.dropOldPartitions(db, opts.retentionDays);
      if (dropped.length) record({ type: 'retention', dropped });
    } catch (e) {
      record({ type: 'error', error: `upkeep: ${e.message}` });
    }
  }, 3600 * 1000);
  schema.dropOldPartitions(db, opts.retentionDays).catch(() => {});

  server.listen(opts.port, opts.host, () => record({ type: 'listening', host: opts.host, port: server.address().port, pid: process.pid }));

  // Drain: refuse new clients, let the current ones go (they reconnect through the balancer to
  // another node), store everything still queued, then leave.
  const stop = async () => {
    if (draining) return;
    draining = true;
    clearInterval(beat);
    clearInterval(upkeep);
    io.close();
    const done = await sink.drain(15000);
    record({ type: 'stopped', drained: done, pending: sink.pending });
    sink.close();
    await redis.hDel('nodes', opts.nodeId).catch(() => {});
    await Promise.allSettled([redis.quit(), sub.quit(), db.end()]);
    process.exit(done ? 0 : 1);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

function makeHandlers({ store, sink, io }) {
  const logEvent = (socket, state, kind, name, body, eventId, ack) => {
    const ok = sink.addEvent({ eventId, kind, name, userId: state.user ? state.user.id : null, session: state.session, body }, ack);
    if (!ok) {
      // Full: this client goes away and comes back later; what it had not been told is stored
      // it sends again.
      socket.conn.close();
    }
  };
  const rankNotify = async (userId, board, properties) => {
    const { rank, total } = await store.rank(board, userId);
    const [above, below] = await Promise.all([
      rank > 1 ? store.page(board, rank - 2, rank - 2, properties) : [],
      rank > 0 && rank < total ? store.page(board, rank, rank, properties) : [],
    ]);
    return {
      rank, total, above: above[0] || null, below: below[0] || null,
      notify: {
        rankBelowFrom: rank + 1, rankBelowTo: total, below: below[0] || null, above: above[0] || null,
        rankAboveFrom: 1, rankAboveTo: Math.max(0, rank - 1), leaderBoardId: board,
      },
    };
  };
  return {
    async init_session(socket, state, msg) {
      const user = await store.userForToken(msg.accessToken);
      if (state.user && state.user.id !== user.id) socket.leave(`user:${state.user.id}`);
      state.user = user;
      state.session = `${user.id}:${asInt(msg.launchCount)}`;
      socket.join(`user:${user.id}`);
      const { accessToken, ...shown } = msg; // the token stays out of the events table
      logEvent(socket, state, 'init_session', null, shown, null, null);
      socket.emit('init_session', { accessToken: user.token, userInfo: await store.userInfo(user.id, msg.properties) });
    },
    async game_session(socket, state, msg) {
      if (!state.user) return;
      logEvent(socket, state, 'game_session', null, msg, null, null);
      socket.emit('game_session', { id: await store.gameSession(state.user.id, msg.sessionId) });
    },
    async log(socket, state, msg, ack) {
      const eventId = typeof msg.eventId === 'string' && msg.eventId.length <= 80 ? msg.eventId : null;
      const body = { ...msg };
      delete body.eventId;
      const name = typeof msg.event === 'string' ? msg.event.slice(0, 80) : null;
      // The ack waits for the commit: an acknowledged event is on disk.
      logEvent(socket, state, 'log', name, body, eventId, ack && eventId ? () => ack({ eventId }) : null);
    },
    async update_property(socket, state, msg) {
      if (!state.user || !isObject(msg.keyValues)) return;
      const userId = state.user.id;
      const before = new Map();
      const kv = Object.fromEntries(Object.entries(msg.keyValues).slice(0, 100).map(([k, v]) => [k, String(v)]));
      for (const [k] of Object.entries(kv)) {
        const b = /^leaderboard_(\d+)$/.exec(k);
        if (b) before.set(Number(b[1]), (await store.rank(Number(b[1]), userId)).rank);
      }
      const boards = await store.setProperties(userId, kv);
      for (const [k, v] of Object.entries(kv)) {
        const b = /^leaderboard_(\d+)$/.exec(k);
        const score = Number(v);
        sink.addProperty(userId, k, v, b && Number.isFinite(score) ? Number(b[1]) : null, b && Number.isFinite(score) ? score : null);
      }
      for (const { board } of boards) {
        const r = await rankNotify(userId, board, msg.properties);
        socket.emit('update_rank', { id: String(userId), rank: r.rank, total: r.total, leaderBoardId: board });
        socket.emit('rank_notify', r.notify);
        // The player just passed, wherever they are connected, hears of their new rank.
        // Passed: the player rose, or came onto the board above them.
        const was = before.get(board);
        if (r.below && (!was || r.rank < was)) {
          io.to(`user:${r.below.id}`).emit('update_rank', { id: r.below.id, rank: r.rank + 1, total: r.total, leaderBoardId: board });
          io.to(`user:${r.below.id}`).emit('rank_notify', (await rankNotify(r.below.id, board, msg.properties)).notify);
        }
      }
    },
    async leader_board(socket, state, msg) {
      const id = asInt(msg.leaderBoardId);
      const from = Math.max(0, asInt(msg.from));
      const to = asInt(msg.to, from + PAGE_LIMIT - 1);
      socket.emit('leader_board', { userInfos: await store.page(id, from, to, msg.properties), leaderBoardId: id });
    },
    async my_rank(socket, state, msg) {
      const id = asInt(msg.leaderBoardId);
      let userInfos = [];
      if (state.user) {
        const { rank } = await store.rank(id, state.user.id);
        if (rank > 0) {
          const above = Math.min(PAGE_LIMIT, Math.max(0, asInt(msg.above)));
          const below = Math.min(PAGE_LIMIT, Math.max(0, asInt(msg.below)));
          userInfos = await store.page(id, rank - 1 - above, rank - 1 + below, msg.properties);
        }
      }
      socket.emit('my_rank', { userInfos, leaderBoardId: id });
    },
    async fetch_rank(socket, state, msg) {
      const id = asInt(msg.leaderBoardId);
      const userId = String(msg.userId ?? '').slice(0, 40);
      const { rank, total } = await store.rank(id, userId);
      socket.emit('update_rank', { id: userId, rank, total, leaderBoardId: id });
    },
    async range_board(socket, state, msg) {
      const id = asInt(msg.leaderBoardId);
      socket.emit('range_board', { ...(await store.range(id, msg)), leaderBoardId: id });
    },
    async user_info(socket, state, msg) {
      const userId = String(msg.userId ?? '').slice(0, 40);
      const known = /^\d+$/.test(userId) && (await store.exists(userId));
      socket.emit('user_info', { userInfo: known ? await store.userInfo(userId, msg.properties) : null, userId });
    },
  };
}

main().catch((e) => {
  record({ type: 'error', error: `startup: ${e.stack || e}` });
  process.exit(1);
});
