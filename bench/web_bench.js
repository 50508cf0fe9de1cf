'use strict';
// See bench/web. Prints one line per figure.
const fs = require('fs');
const path = require('path');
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
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), 120, 'level 1');
    const firstLevel = (Date.now() - start) / 1000;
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

    const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
    console.log(`bytes transferred: ${mb(raw)} raw, ${mb(gz)} gzipped (goal <= 8 MB gzipped)`);
    console.log(`time to the first level: ${firstLevel.toFixed(2)} s (goal <= 3 s)`);
    console.log(`frames per second, level_${template} (position ${position}) over 10 s: ${fps.toFixed(1)} (goal 60)`);
    console.log(`wasm heap peak: ${mb(heap)} (goal <= 150 MB)`);
  } finally {
    servers.stop();
  }
}

main().catch((e) => { console.error('bench/web: ' + e.message); process.exit(1); });
