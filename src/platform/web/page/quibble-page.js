// The page around the game: what the browser lacks said plainly, the download's progress (the
// wasm and the data), the safe-area insets, the "turn your phone" card, the data folder on
// IndexedDB, sound after the first touch, the offline copy and its updates, and the game's
// arguments from the address. Its words follow the game's language (quibble-texts.js).
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  // Written by the build: the files' hashed names and sizes, and whether it is a deployment.
  const build = window.quibbleBuild || { files: {}, deployed: false };
  const fileUrl = (name) => (build.files[name] && build.files[name].url) || name;
  const fileSize = (name) => (build.files[name] && build.files[name].size) || 0;
  const $ = (id) => document.getElementById(id);
  const fill = $('fill');
  const status = $('status');
  const loading = $('loading');

  // ---- words
  const texts = window.quibbleTexts;
  const languageOf = (tag) => (tag || '').toLowerCase().split(/[-_]/)[0];
  let language = 'en';
  function pickLanguage() {
    let saved = null;
    try { saved = localStorage.getItem('quibble-lang'); } catch (e) { /* storage off */ }
    for (const tag of [saved, params.get('lang'), ...(navigator.languages || [navigator.language])]) {
      if (texts[languageOf(tag)]) return languageOf(tag);
    }
    return 'en';
  }
  const say = (key) => (texts[language] && texts[language][key]) || texts.en[key];
  let progressText = null;
  function showTexts() {
    document.documentElement.lang = language;
    $('canvas').setAttribute('aria-label', say('canvas'));
    $('turn-text').textContent = say('turn');
    $('message-reload').textContent = say('reload');
    $('update').textContent = say('update');
    status.textContent = progressText ? progressText() : say('loading');
    if (!$('notice').hidden) $('notice').textContent = say('noWebgl');
  }
  language = pickLanguage();
  showTexts();
  // The game says which language it plays in; the page follows and remembers it.
  function languageShown(code) {
    if (!texts[code]) return;
    language = code;
    try { localStorage.setItem('quibble-lang', code); } catch (e) { /* storage off */ }
    showTexts();
  }

  // ---- when the game cannot run
  let stopped = false;
  function fail(titleKey, textKey) {
    if (stopped) return;
    stopped = true;
    $('message-title').textContent = say(titleKey);
    $('message-text').textContent = say(textKey);
    $('message').hidden = false;
    loading.hidden = true;
  }
  $('message-reload').addEventListener('click', () => location.reload());
  const hasWasm = typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  if (!hasWasm) {
    fail('noWasmTitle', 'noWasm');
    return;
  }
  // A script or download that breaks before the game runs leaves no bar at 100%.
  let running = false;
  window.addEventListener('error', (e) => {
    if (!running) {
      console.error('quibble: the page could not start: ' + (e.message || e));
      fail('failedTitle', 'failed');
    }
  });

  // ---- the screen: safe-area insets (for the game's layout) and the phone turned sideways
  const insets = $('insets');
  // The card covers the game and takes the touches; the game is not paused (a resumed game
  // may show an app-open ad, which turning the phone must not).
  function measureScreen() {
    const s = getComputedStyle(insets);
    window.Module.quibbleInsets = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft]
      .map((v) => parseFloat(v) || 0);
    // A phone on its side shows the card; a tablet or a desktop plays on, centred.
    const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
    const sideways = touch && innerWidth > innerHeight && innerHeight < 500;
    document.documentElement.classList.toggle('sideways', sideways);
  }
  ['resize', 'orientationchange'].forEach((n) => window.addEventListener(n, measureScreen));
  // The insets may change without a resize (a browser's bars coming and going): the probe's
  // padding is them.
  if (window.ResizeObserver) new ResizeObserver(measureScreen).observe(insets, { box: 'border-box' });

  // ---- sound: browsers keep it silent until the player touches the page
  function resumeAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeAudio, { capture: true, passive: true });
  });
  // iOS sends the phone's motion only once the player allows it, and asks only from a tap.
  function askForMotion() {
    document.removeEventListener('touchend', askForMotion, true);
    document.removeEventListener('click', askForMotion, true);
    [window.DeviceMotionEvent, window.DeviceOrientationEvent].forEach(function (kind) {
      if (kind && typeof kind.requestPermission === 'function') {
        kind.requestPermission().catch(function () { /* the game plays without it */ });
      }
    });
  }
  document.addEventListener('touchend', askForMotion, { capture: true, passive: true });
  document.addEventListener('click', askForMotion, { capture: true, passive: true });
  // No page scrolling, zooming or long-press menus under the finger.
  ['touchmove', 'gesturestart', 'dblclick'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });

  // ---- the saved game: ask the browser to keep it once the player has played
  let played = false;
  let askedToKeep = false;
  $('canvas').addEventListener('pointerdown', () => { played = true; }, { passive: true });
  function saved() {
    if (!played || askedToKeep || !(navigator.storage && navigator.storage.persist)) return;
    askedToKeep = true;
    navigator.storage.persist().then((kept) => console.log('quibble: storage kept: ' + kept),
      () => {});
  }

  // ---- the download: the wasm and the data in one bar
  const wasmSize = fileSize('quibble.wasm');
  const dataSize = fileSize('quibble.data');
  let wasmDone = 0;
  let dataDone = 0;
  const mb = (n) => (n / 1048576).toFixed(1);
  function showProgress() {
    const total = wasmSize + dataSize;
    if (!total) return;
    const done = Math.min(total, wasmDone + dataDone);
    fill.style.width = (100 * done / total).toFixed(1) + '%';
    progressText = done < total ?
      () => say('downloaded').replace('{done}', mb(done)).replace('{total}', mb(total)) : null;
    status.textContent = progressText ? progressText() : say('loading');
  }
  // Streamed compile, with the bytes counted on the way.
  function instantiateWasm(imports, receive) {
    fetch(fileUrl('quibble.wasm'), { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        pull(controller) {
          return reader.read().then(({ done, value }) => {
            if (done) { controller.close(); return; }
            wasmDone += value.length;
            showProgress();
            controller.enqueue(value);
          });
        },
      });
      const wasm = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.instantiateStreaming(wasm, imports);
    }).then((r) => receive(r.instance, r.module), (e) => {
      console.error('quibble: loading the game failed: ' + e);
      fail('failedTitle', 'failed');
    });
    return {};
  }

  // ---- the offline copy
  let updating = false;
  function offerUpdate(worker) {
    const button = $('update');
    button.hidden = false;
    button.onclick = () => {
      updating = true;
      button.disabled = true;
      worker.postMessage({ type: 'skip-waiting' });
    };
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    // A new version waits until the player asks for it: nothing swaps under them mid-level.
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (updating) location.reload();
    });
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').then((reg) => {
        if (reg.waiting && navigator.serviceWorker.controller) offerUpdate(reg.waiting);
        reg.addEventListener('updatefound', () => {
          const worker = reg.installing;
          worker.addEventListener('statechange', () => {
            if (worker.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(worker);
          });
        });
      }, (e) => console.log('quibble: no offline copy: ' + e));
    });
  }

  const args = [];
  // ?level=N starts on catalogue position N (for testing any level in the browser).
  if (params.get('level')) args.push('--replay', params.get('level'));

  // The first frame drawn hides the page's loading screen.
  new PerformanceObserver((list) => {
    if (list.getEntries().some((e) => e.name === 'quibble-first-frame')) loading.hidden = true;
  }).observe({ entryTypes: ['mark'] });

  window.Module = {
    canvas: $('canvas'),
    arguments: args,
    noInitialRun: false,
    locateFile: (name) => fileUrl(name),
    instantiateWasm: instantiateWasm,
    print: function (text) { console.log(text); },
    // The game's log: its error lines ("E ...") are the console's errors.
    printErr: function (text) { (text.startsWith('E ') ? console.error : console.log)(text); },
    setStatus: function (text) {
      // "Downloading data... (12/34)" while the data loads.
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m && parseInt(m[3], 10) > 0) {
        dataDone = dataSize * Math.min(1, parseInt(m[1], 10) / parseInt(m[3], 10));
        showProgress();
      }
    },
    onAbort: function (what) {
      console.error('quibble: the game stopped: ' + what);
      fail('failedTitle', 'failed');
    },
    quibbleLanguageShown: languageShown,
    quibbleSaved: saved,
    quibbleRendererShown: function (name) {
      if (name !== 'software') return;
      const notice = $('notice');
      notice.textContent = say('noWebgl');
      notice.hidden = false;
      notice.onclick = () => { notice.hidden = true; };
    },
    preRun: [function () {
      running = true;
      const env = Module.ENV || ENV;
      env.HOME = '/home/web_user';
      env.XDG_DATA_HOME = '/data';
      env.XDG_CONFIG_HOME = '/config';
      env.QUIBBLE_ASSETS = '/assets';
      // The device's language, as a locale the game reads from LANG.
      env.LANG = (navigator.language || 'en-US').replace('-', '_') + '.UTF-8';
      if (params.get('lang')) env.QUIBBLE_SYSTEM_LANGUAGE = params.get('lang');
      // A deployed page talks only to the server its settings name.
      if (params.get('telemetry') && !build.deployed) env.QUIBBLE_TELEMETRY_URL = params.get('telemetry');
      if (params.get('autoclose')) env.QUIBBLE_ADS_AUTOCLOSE = '1';
      try {
        env.TZ = Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
      } catch (e) { /* the browser's offset still applies */ }
      // Saved progress lives on IndexedDB; the game starts once it is read back.
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('idbfs');
      FS.syncfs(true, function (err) {
        if (err) console.error('quibble: reading saved data failed: ' + err);
        removeRunDependency('idbfs');
      });
    }],
    onRuntimeInitialized: function () { performance.mark('quibble-runtime'); },
  };
  measureScreen();
  showProgress();

  // The game's scripts, in order, after the page's own.
  for (const name of ['quibble-data.js', 'quibble.js']) {
    const script = document.createElement('script');
    script.src = fileUrl(name);
    script.async = false;
    script.onerror = () => fail('failedTitle', 'failed');
    document.body.appendChild(script);
  }
})();
