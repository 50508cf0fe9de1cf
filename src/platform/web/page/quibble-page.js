// The page around the game: the data folder on IndexedDB, the device's language, the download
// progress bar, sound after the first touch, and the game's arguments from the address.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');

  // Browsers keep audio silent until the player touches the page; resume it then.
  function resumeAudio() {
    const ctx = (typeof SDL2 !== 'undefined' && SDL2.audioContext) || null;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeAudio, { capture: true, passive: true });
  });
  // No page scrolling, zooming or long-press menus under the finger.
  ['touchmove', 'gesturestart', 'dblclick'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });

  const args = [];
  // ?level=N starts on catalogue position N (for testing any level in the browser).
  if (params.get('level')) args.push('--replay', params.get('level'));

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    noInitialRun: false,
    print: function (text) { console.log(text); },
    // The game's log: its error lines ("E ...") are the console's errors.
    printErr: function (text) { (text.startsWith('E ') ? console.error : console.log)(text); },
    setStatus: function (text) {
      // "Downloading data... (12/34)" while the data loads.
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m) {
        fill.style.width = (100 * parseInt(m[1], 10) / parseInt(m[3], 10)).toFixed(1) + '%';
        status.textContent = 'Loading… ' + Math.round(parseInt(m[3], 10) / 1048576) + ' MB';
      } else if (!text) {
        loading.style.display = 'none';
      }
    },
    preRun: [function () {
      const env = Module.ENV || ENV;
      env.HOME = '/home/web_user';
      env.XDG_DATA_HOME = '/data';
      env.XDG_CONFIG_HOME = '/config';
      env.QUIBBLE_ASSETS = '/assets';
      // The device's language, as a locale the game reads from LANG.
      env.LANG = (navigator.language || 'en-US').replace('-', '_') + '.UTF-8';
      if (params.get('lang')) env.QUIBBLE_SYSTEM_LANGUAGE = params.get('lang');
      if (params.get('telemetry')) env.QUIBBLE_TELEMETRY_URL = params.get('telemetry');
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
})();
