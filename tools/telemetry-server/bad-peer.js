'use strict';
// A deliberately broken Socket.IO peer for tests: after each handshake it sends malformed
// frames, events no client knows, telemetry replies that do not fit their messages, then the
// event "after_garbage" with {conn: n}; on the first connection it then sends one message of
// --oversize bytes. With --refuse 1 it refuses every connect instead ("44").
// As a hostile server: --flood 1 then sends, on every connection and as fast as the link takes
// them, "user_info" replies, events with long unknown names and cut frames holding a token;
// --reply-bytes N --reply-every MS sends an "init_session" reply of about N bytes every MS ms.
// Writes each frame it receives as a JSON line.
//   node bad-peer.js [--port 0] [--oversize BYTES] [--refuse 1] [--flood 1]
//                    [--reply-bytes N --reply-every MS]
const { WebSocketServer } = require('ws');

let port = 0;
let oversize = 0;
let refuse = false;
let flood = false;
let replyBytes = 0;
let replyEvery = 0;
for (let i = 2; i + 1 < process.argv.length; i += 2) {
  if (process.argv[i] === '--port') port = Number(process.argv[i + 1]);
  else if (process.argv[i] === '--oversize') oversize = Number(process.argv[i + 1]);
  else if (process.argv[i] === '--refuse') refuse = process.argv[i + 1] === '1';
  else if (process.argv[i] === '--flood') flood = process.argv[i + 1] === '1';
  else if (process.argv[i] === '--reply-bytes') replyBytes = Number(process.argv[i + 1]);
  else if (process.argv[i] === '--reply-every') replyEvery = Number(process.argv[i + 1]);
}

const out = (entry) => process.stdout.write(JSON.stringify(entry) + '\n');

const garbage = [
  '42["init_session",{"accessToken":"tok-GARBAGE-SECRET","userInfo":', '', '9', 'x', '4', '49', '4x', '42', '42not json', '42[]', '42{}', '42[1,2', '42[null]',
  '42["ok",', '45-["bin"]', '45x-["bin"]', '44', '43', '40"str"', '0{"sid":"again"}',
  '42' + '['.repeat(60000), '42["deep",' + '{"a":'.repeat(5000) + '1' + '}'.repeat(5000) + ']',
  '42/admin,["other_ns"]', '42999999999999999999999["ackid"]', '42["reconnect"]', '42[{"a":1}]',
];
// Well-formed frames that a client must shrug off: unknown events, and replies of the wrong shape.
const strange = [
  '42["no_such_event",{"accessToken":"not-for-logs"}]', '42[7,"seven"]',
  '42["init_session","not an object"]', '42["game_session",{"id":5}]',
];

const floodFrames = [
  '42["user_info",{"userId":"u-flood","userInfo":{"id":"u","rank":1,"country":"VN",' +
    '"properties":{"bio":"' + 'b'.repeat(200) + '"}}}]',
  '42["' + 'unknown_'.repeat(16) + '",{"n":1}]',
  '42["init_session",{"accessToken":"tok-FLOOD-SECRET","userInfo":{"id":',
];
const bigReply = replyBytes > 0
  ? '42["init_session",{"accessToken":"tok-BIG-SECRET","userInfo":{"id":"u","properties":' +
    '{"blob":"' + 'x'.repeat(replyBytes) + '"}}}]'
  : '';

// Sends until the link's own buffer holds a megabyte, a few hundred frames a turn.
function floodOn(ws) {
  const turn = () => {
    if (ws.readyState !== ws.OPEN) return;
    for (let i = 0; i < 300 && ws.bufferedAmount < (1 << 20); i++) {
      ws.send(floodFrames[i % floodFrames.length]);
    }
    if (ws.bufferedAmount < (1 << 20)) setImmediate(turn);
    else setTimeout(turn, 5);
  };
  turn();
}

let connections = 0;
const wss = new WebSocketServer({ host: '127.0.0.1', port, path: '/socket.io/' });
wss.on('listening', () => out({ type: 'listening', port: wss.address().port }));
wss.on('connection', (ws, req) => {
  const n = ++connections;
  out({ type: 'connect', conn: n, url: req.url });
  ws.send('0{"sid":"bad' + n + '","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000}');
  ws.on('message', (data, isBinary) => {
    const text = data.toString();
    out({ type: 'frame', conn: n, binary: isBinary, text });
    if (text !== '40') return;
    if (refuse) {
      ws.send('44{"message":"unauthorized","data":{"why":"test"}}');
      return;
    }
    ws.send('40{"sid":"bad-socket-' + n + '"}');
    for (const g of garbage) ws.send(g);
    for (const e of strange) ws.send(e);
    ws.send(Buffer.from([1, 2, 3]));                       // binary with no header
    ws.send('451-["bin",{"_placeholder":true,"num":0}]');  // announced binary...
    ws.send(Buffer.from([4, 5, 6]));                       // ...and its attachment
    ws.send('452-["bin2",{"_placeholder":true,"num":0},{"_placeholder":true,"num":1}]');
    ws.send('bAQID');                                      // base64 attachments
    ws.send('bBAUG');
    ws.send('42["after_garbage",{"conn":' + n + '}]');
    if (n === 1 && oversize > 0) ws.send('42["huge","' + 'x'.repeat(oversize) + '"]');
    if (flood) floodOn(ws);
    if (bigReply) {
      const timer = setInterval(() => {
        if (ws.readyState === ws.OPEN) ws.send(bigReply);
      }, replyEvery);
      ws.on('close', () => clearInterval(timer));
    }
  });
  ws.on('close', (code) => out({ type: 'close', conn: n, code }));
});
