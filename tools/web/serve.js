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
  '.png': 'image/png', '.ico': 'image/x-icon',
};

const server = http.createServer((req, res) => {
  let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, body) => {
    if (err) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 6 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers).end(body);
  });
});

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
listen();
