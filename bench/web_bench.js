'use strict';
// See bench/web. Prints one line per figure.
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('../tests/web/harness');

function heaviestPosition() {
  const dir = path.join(h.root, 'assets/levels');
  const files = fs.readdirSync(dir).filter((f) => /^level_\d+\.json$/.test(f));
  files.sort((a, b) => fs.statSync(path.join(dir, b)).size - fs.statSync(path.join(dir, a)).size);
  return parseInt(files[0].match(/\d+/)[0], 10) - 1;
}

async function main() {
  const levelArg = process.argv.indexOf('--level');
  const position = levelArg > 0 ? parseInt(process.argv[levelArg + 1], 10) : heaviestPosition();
  const servers = await h.startServers();
  try {
    // Bytes as the page fetches them (the server gzips for the browser).
    let raw = 0;
    let gz = 0;
    let phone = await h.openPhone(fs.mkdtempSync(path.join(servers.work, 'boot-')));
    const cdp = await phone.page.context().newCDPSession(phone.page);
    await cdp.send('Network.enable');
    cdp.on('Network.loadingFinished', (e) => { gz += e.encodedDataLength; });
    cdp.on('Network.dataReceived', (e) => { raw += e.dataLength; });
    const start = Date.now();
    await phone.page.goto(servers.url());
    const origin = await phone.page.evaluate(() => performance.timeOrigin);
    let loadingScreen = 0;
    await h.waitFor(phone.page, (w) => {
      if (!loadingScreen && w.scene === 'LoadingScene') loadingScreen = Date.now() - origin;
      return h.levelShown(w, 1);
    }, 120, 'level 1');
    const firstLevel = (Date.now() - start) / 1000;
    const shownAt = Date.now() - origin;
    // The boot step by step, in ms from the page's start: the downloads, the runtime (wasm
    // compiled, data unpacked), the game's start and its first frame.
    const timeline = await phone.page.evaluate(() => {
      const at = {};
      for (const e of performance.getEntriesByType('resource')) {
        const name = e.name.replace(/^.*\//, '').replace(/\?.*/, '');
        if (/^quibble\.(wasm|data)$/.test(name)) at[name] = e.responseEnd;
      }
      for (const e of performance.getEntriesByType('mark')) at[e.name.replace(/^quibble-/, '')] = e.startTime;
      return at;
    });
    timeline['loading screen'] = loadingScreen;
    timeline['first level'] = shownAt;
    await phone.context.close();

    phone = await h.openPhone(fs.mkdtempSync(path.join(servers.work, 'fps-')));
    await phone.page.goto(servers.url('&level=' + position));
    const shown = await h.waitFor(phone.page, (w) => h.levelShown(w, position + 1), 120, 'level ' + (position + 1));
    const template = h.shownLevel(shown).template;
    const fps = await phone.page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const t0 = performance.now();
      const tick = (t) => {
        frames += 1;
        if (t - t0 < 10000) requestAnimationFrame(tick);
        else resolve(frames / ((t - t0) / 1000));
      };
      requestAnimationFrame(tick);
    }));
    // Wasm memory only grows: its size now is its peak.
    const heap = await phone.page.evaluate(() => HEAP8.length);
    await phone.context.close();

    // The whole page, with the CJK faces a Latin player never fetches.
    let allRaw = 0;
    let allGz = 0;
    for (const name of h.distFiles()) {
      const body = fs.readFileSync(path.join(h.dist, name));
      allRaw += body.length;
      allGz += zlib.gzipSync(body, { level: 6 }).length;
    }
    const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
    console.log(`bytes transferred, English player: ${mb(raw)} raw, ${mb(gz)} gzipped (goal <= 8 MB gzipped)`);
    console.log(`the whole page: ${mb(allRaw)} raw, ${mb(allGz)} gzipped`);
    console.log(`time to the first level: ${firstLevel.toFixed(2)} s (goal <= 3 s)`);
    console.log('  ' + Object.entries(timeline).sort((a, b) => a[1] - b[1])
      .map(([k, v]) => `${k} ${(v / 1000).toFixed(2)}`).join(', '));
    console.log(`frames per second, level_${template} (position ${position}) over 10 s: ${fps.toFixed(1)} (goal 60)`);
    console.log(`wasm heap peak: ${mb(heap)} (goal <= 150 MB)`);
  } finally {
    servers.stop();
  }
}

main().catch((e) => { console.error('bench/web: ' + e.message); process.exit(1); });
