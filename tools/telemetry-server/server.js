'use strict';
// Local telemetry server: answers the game's Socket.IO messages and writes each one it receives
// as a JSON line to stdout (and to --log FILE).
//
//   node server.js [--host 127.0.0.1] [--port 3000] [--log FILE]
//                  [--ping-interval MS] [--ping-timeout MS] [--max-payload BYTES]
//                  [--cert FILE --key FILE]
// Environment: TELEMETRY_HOST, TELEMETRY_PORT, TELEMETRY_LOG. Port 0 picks a free port; the
// first line written is {"type":"listening","port":N}.
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const https = require('https');
const { Server } = require('socket.io');
const { Store } = require('./store');

function parseArgs(argv) {
  const opts = {
    host: process.env.TELEMETRY_HOST || '127.0.0.1',
    port: process.env.TELEMETRY_PORT || '3000',
    log: process.env.TELEMETRY_LOG || '',
    pingInterval: 25000,
    pingTimeout: 20000,
    maxPayload: 1000000,
    cert: '',
    key: '',
  };
  const names = {
    '--host': 'host', '--port': 'port', '--log': 'log', '--ping-interval': 'pingInterval',
    '--ping-timeout': 'pingTimeout', '--max-payload': 'maxPayload', '--cert': 'cert', '--key': 'key',
  };
  for (let i = 2; i < argv.length; i++) {
    if (argv[i] === '--help') {
      console.log(fs.readFileSync(__filename, 'utf8').split('\n').slice(1, 9).join('\n'));
      process.exit(0);
    }
    const field = names[argv[i]];
    if (!field || i + 1 >= argv.length) {
      console.error(`telemetry-server: unknown or incomplete option ${argv[i]}`);
      process.exit(2);
    }
    opts[field] = argv[++i];
  }
  for (const f of ['port', 'pingInterval', 'pingTimeout', 'maxPayload']) {
    const n = Number(opts[f]);
    if (!Number.isInteger(n) || n < 0) {
      console.error(`telemetry-server: ${f} must be a whole number, got ${opts[f]}`);
      process.exit(2);
    }
    opts[f] = n;
  }
  return opts;
}

const opts = parseArgs(process.argv);
const logFile = opts.log ? fs.openSync(opts.log, 'a') : null;

// A token a client sends is logged only as a mark of its MD5, enough to tell tokens apart.
function withTokenMarked(arg) {
  if (!isObject(arg) || typeof arg.accessToken !== 'string') return arg;
  const mark = 'md5:' + crypto.createHash('md5').update(arg.accessToken, 'utf8').digest('hex');
  return { ...arg, accessToken: mark };
}

function record(entry) {
  const line = JSON.stringify({ time: new Date().toISOString(), ...entry }) + '\n';
  process.stdout.write(line);
  if (logFile !== null) fs.writeSync(logFile, line);
}

const store = new Store();
const asInt = (v, d = 0) => (Number.isFinite(Number(v)) ? Math.trunc(Number(v)) : d);
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// Request handlers: each gets the socket's state and the message object, and may reply.
const handlers = {
  init_session(state, msg, reply) {
    const user = store.userForToken(msg.accessToken);
    state.user = user;
    reply('init_session', { accessToken: user.token, userInfo: store.userInfo(user, msg.properties) });
  },
  game_session(state, msg, reply) {
    if (!state.user) return;
    const id = store.gameSession(state.user.id, msg.sessionId, msg.sessionTime);
    reply('game_session', { id });
  },
  log() {},
  update_property(state, msg, reply) {
    if (!state.user) return;
    for (const boardId of store.setProperties(state.user, msg.keyValues)) {
      const rows = store.board(boardId);
      const rank = store.rank(boardId, state.user.id);
      reply('update_rank', { id: state.user.id, rank, total: rows.length, leaderBoardId: boardId });
      const above = rank > 1 ? rows[rank - 2].user : null;
      const below = rank < rows.length ? rows[rank].user : null;
      reply('rank_notify', {
        rankBelowFrom: rank + 1, rankBelowTo: rows.length,
        below: below ? store.userInfo(below, [], rank + 1) : null,
        above: above ? store.userInfo(above, [], rank - 1) : null,
        rankAboveFrom: 1, rankAboveTo: Math.max(0, rank - 1), leaderBoardId: boardId,
      });
    }
  },
  leader_board(state, msg, reply) {
    const id = asInt(msg.leaderBoardId);
    const rows = store.board(id);
    const from = Math.max(0, asInt(msg.from));
    const to = Math.min(rows.length - 1, asInt(msg.to, rows.length - 1));
    const userInfos = [];
    for (let i = from; i <= to; i++) userInfos.push(store.userInfo(rows[i].user, msg.properties, i + 1));
    reply('leader_board', { userInfos, leaderBoardId: id });
  },
  my_rank(state, msg, reply) {
    const id = asInt(msg.leaderBoardId);
    const rows = store.board(id);
    const rank = state.user ? store.rank(id, state.user.id) : 0;
    const userInfos = [];
    if (rank > 0) {
      const from = Math.max(0, rank - 1 - Math.max(0, asInt(msg.above)));
      const to = Math.min(rows.length - 1, rank - 1 + Math.max(0, asInt(msg.below)));
      for (let i = from; i <= to; i++) userInfos.push(store.userInfo(rows[i].user, msg.properties, i + 1));
    }
    reply('my_rank', { userInfos, leaderBoardId: id });
  },
  fetch_rank(state, msg, reply) {
    const id = asInt(msg.leaderBoardId);
    const userId = String(msg.userId ?? '');
    reply('update_rank', { id: userId, rank: store.rank(id, userId), total: store.board(id).length, leaderBoardId: id });
  },
  range_board(state, msg, reply) {
    const id = asInt(msg.leaderBoardId);
    const lo = Number(msg.startScore);
    const hi = Number(msg.endScore);
    const inRange = (s) =>
      (msg.startScoreInclusive ? s >= lo : s > lo) && (msg.endScoreInclusive ? s <= hi : s < hi);
    const rows = store.board(id).map((r, i) => ({ ...r, rank: i + 1 })).filter((r) => inRange(r.score));
    const offset = Math.max(0, asInt(msg.offset));
    const count = Math.max(0, asInt(msg.count));
    const page = rows.slice(offset, offset + count);
    reply('range_board', {
      userInfos: page.map((r) => store.userInfo(r.user, msg.properties, r.rank)),
      leaderBoardId: id, offset, count: page.length,
    });
  },
  user_info(state, msg, reply) {
    const userId = String(msg.userId ?? '');
    const user = store.users.get(userId);
    if (!user) {
      reply('user_info', { userInfo: null, userId });
      return;
    }
    reply('user_info', { userInfo: store.userInfo(user, msg.properties), userId });
  },
};

const server = opts.cert
  ? https.createServer({ cert: fs.readFileSync(opts.cert), key: fs.readFileSync(opts.key) })
  : http.createServer();
if (opts.cert) {
  server.on('secureConnection', (tls) => record({ type: 'tls', servername: tls.servername || null }));
}
const io = new Server(server, {
  path: '/socket.io/',
  transports: ['websocket'],
  pingInterval: opts.pingInterval,
  pingTimeout: opts.pingTimeout,
  maxHttpBufferSize: opts.maxPayload,
  serveClient: false,
});

io.on('connection', (socket) => {
  const state = { user: null };
  record({ type: 'connect', socket: socket.id, query: socket.handshake.query });
  socket.onAny((event, ...args) => {
    // A client with acknowledgements on asks one for each "log": it is written once recorded.
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    record({ type: 'message', socket: socket.id, event, args: args.map(withTokenMarked), ...(ack ? { ack: true } : {}) });
    const handler = handlers[event];
    if (!handler) {
      record({ type: 'error', socket: socket.id, error: `unknown event ${event}` });
      return;
    }
    const msg = isObject(args[0]) ? args[0] : {};
    if (ack && event === 'log') ack({ eventId: typeof msg.eventId === 'string' ? msg.eventId : null });
    try {
      handler(state, msg, (name, body) => {
        socket.emit(name, body);
        // The token we hand out stays out of our own log.
        const shown = body && typeof body.accessToken === 'string' ? { ...body, accessToken: '(hidden)' } : body;
        record({ type: 'reply', socket: socket.id, event: name, args: [shown] });
      });
    } catch (e) {
      record({ type: 'error', socket: socket.id, event, error: String(e && e.stack || e) });
    }
  });
  socket.on('disconnect', (reason) => record({ type: 'disconnect', socket: socket.id, reason }));
});

server.listen(opts.port, opts.host, () => {
  record({ type: 'listening', host: opts.host, port: server.address().port });
});

for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    io.close();
    process.exit(0);
  });
}
