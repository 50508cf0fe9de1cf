#!/usr/bin/env node
// The last step of the browser build, in build-web/dist: every file but the page's fixed
// addresses (index.html, sw.js, the manifest and its icons) gets its content's hash in its name,
// so that a host may keep it for a year; index.html learns the names and sizes (the loading bar
// counts the wasm and the data), and sw.js the list of files to keep offline, a revision each.
// Usage: package_page.js DIST [--deployed]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const dist = path.resolve(process.argv[2] || '');
const deployed = process.argv.includes('--deployed');
if (!process.argv[2] || !fs.existsSync(path.join(dist, 'index.html'))) {
  console.error('usage: package_page.js DIST [--deployed] (DIST holds index.html)');
  process.exit(2);
}

// The addresses that stay: what a browser or a home screen asks for by name.
const fixed = (rel) => rel === 'index.html' || rel === 'sw.js' || rel === 'manifest.webmanifest' ||
  rel.startsWith('icons/');
const hashOf = (body) => crypto.createHash('sha256').update(body).digest('hex').slice(0, 12);

function walk(rel = '') {
  return fs.readdirSync(path.join(dist, rel), { withFileTypes: true }).flatMap((e) => {
    const r = path.posix.join(rel, e.name);
    return e.isDirectory() ? walk(r) : [r];
  });
}

const files = {};
const precache = [];
for (const rel of walk().sort()) {
  if (rel === 'sw.js') continue;
  const body = fs.readFileSync(path.join(dist, rel));
  const hash = hashOf(body);
  let url = rel;
  if (!fixed(rel)) {
    const ext = path.posix.extname(rel);
    url = rel.slice(0, rel.length - ext.length) + '.' + hash + ext;
    fs.renameSync(path.join(dist, rel), path.join(dist, url));
    files[rel] = { url, size: body.length };
  }
  // The CJK faces are kept when a language fetches them, not before.
  if (!rel.startsWith('fonts/') && rel !== 'index.html') {
    precache.push({ url, revision: hash, hashed: !fixed(rel) });
  }
}

const indexFile = path.join(dist, 'index.html');
let index = fs.readFileSync(indexFile, 'utf8');
for (const [name, f] of Object.entries(files)) {
  index = index.split(`"${name}"`).join(`"${f.url}"`);
}
const buildInfo = JSON.stringify({ deployed, files });
if (!index.includes('<!--quibble-build-->')) {
  console.error('package_page: index.html has no <!--quibble-build--> place');
  process.exit(1);
}
index = index.replace('<!--quibble-build-->', `<script>window.quibbleBuild = ${buildInfo};</script>`);
fs.writeFileSync(indexFile, index);
// index.html is written last: its revision covers the names it now holds.
precache.push({ url: 'index.html', revision: hashOf(index), hashed: false });

const version = hashOf(JSON.stringify(precache));
const swFile = path.join(dist, 'sw.js');
const sw = fs.readFileSync(swFile, 'utf8');
fs.writeFileSync(swFile, `self.__QUIBBLE_VERSION = ${JSON.stringify(version)};\n` +
  `self.__QUIBBLE_PRECACHE = ${JSON.stringify(precache)};\n` + sw);
console.log(`package_page: version ${version}, ${precache.length} files kept offline`);
