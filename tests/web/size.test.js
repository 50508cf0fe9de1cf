'use strict';
// What a phone downloads, gzipped as a static host sends it: the whole page, and what a Latin
// player fetches (all but the CJK faces, which come only when their language is needed).
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { dist, distFiles, cjkFace } = require('./harness');

const budgetBytes = 8 * 1024 * 1024;
// The page without its CJK faces: they were 2.4 MB of it in the one data package.
const latinBudgetBytes = 4 * 1024 * 1024;

test('the page transfers at most 8 MB gzipped, a Latin player at most 4 MB', () => {
  let total = 0;
  let latin = 0;
  let faces = 0;
  const lines = [];
  for (const name of distFiles()) {
    const body = fs.readFileSync(path.join(dist, name));
    const gz = zlib.gzipSync(body, { level: 6 }).length;
    total += gz;
    if (cjkFace.test(name)) faces += 1;
    else latin += gz;
    lines.push(`${name} ${body.length} -> ${gz}`);
  }
  const report = `${latin} bytes for a Latin player, ${total} in all:\n${lines.join('\n')}`;
  assert.ok(fs.existsSync(path.join(dist, 'index.html')));
  assert.ok(distFiles().some((n) => /^quibble\.[0-9a-f]{12}\.wasm$/.test(n)), 'the wasm, its name hashed');
  assert.strictEqual(faces, 6, 'three CJK faces in two weights, each its own file: ' + report);
  assert.ok(total <= budgetBytes, 'over the budget: ' + report);
  assert.ok(latin <= latinBudgetBytes, 'over the Latin budget: ' + report);
});
