#!/usr/bin/env node
// A small static server for build-web/dist on 127.0.0.1: the right types (application/wasm),
// gzip when the browser asks, no caching. Usage: serve.js DIR [--port N]; prints the address.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || '.');
const portArg = process.argv.indexOf('--port');
let port = portArg > 0 ? parseInt(process.argv[portArg + 1], 10) : 8080;
const fixedPort = portArg > 0;
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.ico': 'image/x-icon', '.otf': 'font/otf',
};
// Gzipped bodies by file, as a static host keeps them, so that a page load measures the page
// and not this server compressing 7 MB of wasm again.
const gzipped = new Map();
function gzip(file, body, stat) {
  const key = stat.mtimeMs + ':' + stat.size;
  const hit = gzipped.get(file);
  if (hit && hit.key === key) return hit.body;
  const out = zlib.gzipSync(body, { level: 6 });
  gzipped.set(file, { key, body: out });
  return out;
}

const server = http.createServer((req, res) => {
  let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, body) => {
    const stat = !err && fs.statSync(file, { throwIfNoEntry: false });
    if (err || !stat) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = gzip(file, body, stat);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers).end(body);
  });
});

// Every file gzipped before the first visitor comes.
function warm(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, e.name);
    if (e.isDirectory()) warm(file);
    else if (e.isFile()) gzip(file, fs.readFileSync(file), fs.statSync(file));
  }
}

function listen() {
  server.once('error', (e) => {
    if (e.code === 'EADDRINUSE' && !fixedPort && port < 8100) {
      port += 1;
      if (fs.existsSync(root)) warm(root);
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
