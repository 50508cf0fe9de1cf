#!/usr/bin/env node
// A small static server for build-web/dist on 127.0.0.1, served as a good static host would:
// the right types (application/wasm), brotli or gzip when the browser asks, a year's cache for
// the files whose names carry their content's hash, and a check with the server (ETag, 304)
// for the fixed addresses (index.html, sw.js, the manifest, the icons).
// Usage: serve.js DIR [--port N] [--log FILE]; prints the address. --log writes one JSON line
// per answer: {"path", "status", "bytes"} (bytes of body sent).
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || '.');
const option = (name) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : undefined;
};
let port = option('--port') !== undefined ? parseInt(option('--port'), 10) : 8080;
const fixedPort = option('--port') !== undefined;
const logFile = option('--log');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ico': 'image/x-icon',
  '.otf': 'font/otf',
};
// package_page.js names: quibble.0123456789ab.wasm.
const hashedName = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
// Images are compressed already.
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.otf']);

// Each file's bodies (plain, brotli, gzip) and its tag, as a static host keeps them, so that a
// page load measures the page and not this server compressing 7 MB of wasm again.
const bodies = new Map();
function bodiesOf(file) {
  const stat = fs.statSync(file, { throwIfNoEntry: false });
  if (!stat || !stat.isFile()) return null;
  const key = stat.mtimeMs + ':' + stat.size;
  const hit = bodies.get(file);
  if (hit && hit.key === key) return hit;
  const plain = fs.readFileSync(file);
  const out = { key, plain, etag: '"' + crypto.createHash('sha1').update(plain).digest('hex') + '"' };
  if (compressible.has(path.extname(file))) {
    out.gzip = zlib.gzipSync(plain, { level: 9 });
    // The build's brotli copy (NAME.br, see compress_page.js) unless the file is newer, else
    // one made here.
    const copy = fs.statSync(file + '.br', { throwIfNoEntry: false });
    out.br = copy && copy.mtimeMs >= stat.mtimeMs ? fs.readFileSync(file + '.br') :
      zlib.brotliCompressSync(plain, { params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 9,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: plain.length,
      } });
  }
  bodies.set(file, out);
  return out;
}

const log = logFile ? fs.createWriteStream(logFile, { flags: 'a' }) : null;
function answer(res, rel, status, headers, body) {
  if (body) headers['Content-Length'] = body.length;
  res.writeHead(status, headers).end(body);
  if (log) log.write(JSON.stringify({ path: rel, status, bytes: body ? body.length : 0 }) + '\n');
}

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch (e) {
    answer(res, req.url, 400, { 'Content-Type': 'text/plain' }, Buffer.from('bad address'));
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    answer(res, rel, 403, {});
    return;
  }
  const found = bodiesOf(file);
  if (!found) {
    answer(res, rel, 404, { 'Content-Type': 'text/plain' }, Buffer.from('not found'));
    return;
  }
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': hashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    ETag: found.etag,
    Vary: 'Accept-Encoding',
  };
  if (req.headers['if-none-match'] === found.etag) {
    answer(res, rel, 304, headers);
    return;
  }
  const accepts = req.headers['accept-encoding'] || '';
  let body = found.plain;
  if (found.br && /\bbr\b/.test(accepts)) {
    body = found.br;
    headers['Content-Encoding'] = 'br';
  } else if (found.gzip && /\bgzip\b/.test(accepts)) {
    body = found.gzip;
    headers['Content-Encoding'] = 'gzip';
  }
  answer(res, rel, 200, headers, req.method === 'HEAD' ? null : body);
});

// Every file compressed before the first visitor comes.
function warm(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, e.name);
    if (e.isDirectory()) warm(file);
    else if (e.isFile()) bodiesOf(file);
  }
}

function listen() {
  server.once('error', (e) => {
    if (e.code === 'EADDRINUSE' && !fixedPort && port < 8100) {
      port += 1;
      listen();
    } else {
      console.error('serve: ' + e.message);
      process.exit(1);
    }
  });
  server.listen(port, '127.0.0.1', () => {
    console.log('Quibble is served at http://127.0.0.1:' + server.address().port + '/');
  });
}
if (fs.existsSync(root)) warm(root);
listen();
