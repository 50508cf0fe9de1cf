#!/usr/bin/env node
// Writes a brotli copy beside each file of build-web/dist that compresses (NAME.br, at the
// highest quality), as static hosts serve them to browsers that accept brotli: a tenth less
// than compressing on the fly. Copies are kept in CACHE by content, so an unchanged file is not
// compressed again. Usage: compress_page.js DIST CACHE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [dist, cache] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!dist || !cache || !fs.existsSync(dist)) {
  console.error('usage: compress_page.js DIST CACHE');
  process.exit(2);
}
// Images are compressed already.
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.otf']);

function walk(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? walk(p) : [p];
  });
}

fs.mkdirSync(cache, { recursive: true });
const kept = new Set();
let made = 0;
for (const file of walk(dist)) {
  if (!compressible.has(path.extname(file))) continue;
  const body = fs.readFileSync(file);
  const key = crypto.createHash('sha256').update(body).digest('hex').slice(0, 24) + '.br';
  const cached = path.join(cache, key);
  if (!fs.existsSync(cached)) {
    const br = zlib.brotliCompressSync(body, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    } });
    // Written whole or not at all: a stopped build leaves no half copy.
    fs.writeFileSync(cached + '.tmp', br);
    fs.renameSync(cached + '.tmp', cached);
    made += 1;
  }
  kept.add(key);
  fs.copyFileSync(cached, file + '.br');
}
// Copies of files that are no longer in the page go.
for (const name of fs.readdirSync(cache)) {
  if (!kept.has(name)) fs.rmSync(path.join(cache, name), { force: true });
}
console.log(`compress_page: ${kept.size} files, ${made} compressed anew`);
