'use strict';
// What a phone downloads: every file of dist/, gzipped as a static host sends it.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { dist } = require('./harness');

const budgetBytes = 8 * 1024 * 1024;

test('the page transfers at most 8 MB gzipped', () => {
  let total = 0;
  const lines = [];
  for (const name of fs.readdirSync(dist)) {
    const body = fs.readFileSync(path.join(dist, name));
    const gz = zlib.gzipSync(body, { level: 6 }).length;
    total += gz;
    lines.push(`${name} ${body.length} -> ${gz}`);
  }
  assert.ok(fs.existsSync(path.join(dist, 'index.html')) && fs.existsSync(path.join(dist, 'quibble.wasm')));
  assert.ok(total <= budgetBytes, `${total} bytes gzipped over the budget:\n${lines.join('\n')}`);
});
