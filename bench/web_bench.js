'use strict';
// See bench/web. Prints one line per figure.
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('../tests/web/harness');

// Bytes on the wire (headers and compressed bodies) and unpacked, from Chromium's network log.
async function countBytes(page) {
  const counter = { raw: 0, wire: 0 };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (e) => { counter.wire += e.encodedDataLength; });
  cdp.on('Network.dataReceived', (e) => { counter.raw += e.dataLength; });
  return counter;
}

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
  // What the server sent since its n-th answer: bodies, and about 300 bytes of headers each.
  const sentSince = (n) => {
    const list = servers.served().slice(n);
    return { answers: list.length, sent: list.reduce((t, a) => t + a.bytes + 300, 0) };
  };
  try {
    // A first visit: bytes as the page fetches them (the server compresses for the browser),
    // then a repeat visit (the offline copy installed) in the same profile.
    const bootDir = fs.mkdtempSync(path.join(servers.work, 'boot-'));
    let phone = await h.openPhone(bootDir);
    const counter = await countBytes(phone.page);
    const sentBefore = servers.served().length;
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
        const name = e.name.replace(/^.*\//, '').replace(/\?.*/, '').replace(/\.[0-9a-f]{12}\./, '.');
        if (/^quibble\.(wasm|data)$/.test(name)) at[name] = e.responseEnd;
      }
      for (const e of performance.getEntriesByType('mark')) at[e.name.replace(/^quibble-/, '')] = e.startTime;
      return at;
    });
    timeline['loading screen'] = loadingScreen;
    timeline['first level'] = shownAt;
    await phone.page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
    await phone.page.waitForTimeout(1000);
    const firstVisit = { ...counter, ...sentSince(sentBefore) };
    const sentFirst = servers.served().length;
    await phone.page.reload();
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), 120, 'level 1 again');
    await phone.page.waitForTimeout(1000);
    const repeatVisit = sentSince(sentFirst);
    await phone.context.close();

    // A first visit on slow 4G (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip).
    phone = await h.openPhone(fs.mkdtempSync(path.join(servers.work, 'slow-')));
    const slow = await phone.page.context().newCDPSession(phone.page);
    await slow.send('Network.enable');
    await slow.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
      downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
    const slowStart = Date.now();
    await phone.page.goto(servers.url());
    await h.waitFor(phone.page, (w) => h.levelShown(w, 1), 180, 'level 1 on slow 4G');
    const slowFirstLevel = (Date.now() - slowStart) / 1000;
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
    console.log(`first visit, English player: ${mb(firstVisit.sent)} sent in ${firstVisit.answers} answers ` +
      `(the page's own fetches: ${mb(firstVisit.wire)} on the wire, ${mb(firstVisit.raw)} unpacked; goal <= 8 MB)`);
    console.log(`repeat visit: ${(repeatVisit.sent / 1024).toFixed(1)} KB sent in ${repeatVisit.answers} answers (goal < 50 KB)`);
    console.log(`slow 4G, time to the first level: ${slowFirstLevel.toFixed(1)} s (goal <= 10 s)`);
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
