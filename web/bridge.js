// The page's side of the browser build, run inside the game's module before main(). It turns the
// page address into the game's command line, loads and keeps the saves in the browser's storage
// (IndexedDB), and offers the bridge that tests and the Android activity use:
//
//   window.tumbleberry.ready      a Promise, resolved once the first frame is drawn
//   window.tumbleberry.report()   the run's report, the same object as --report writes
//   window.tumbleberry.pause() / resume()   stop and restart the game's frames and its sound
//   window.tumbleberry.back()     the game's back key (as Escape)
//   window.tumbleberry.setInsets(left, top, right, bottom)   what the system's bars and cutout
//                                 cover of the page, in CSS pixels (the Android activity calls it)
//   window.tumbleberry.insets     the host's insets now, [left, top, right, bottom], or null
//   window.tumbleberry.flush()    a Promise, resolved once every save is in the browser's storage
//   window.tumbleberry.record()   with ?record=1, the session's record so far (--record's file) as
//                                 text, for tumbleberry --replay; null without
//   window.tumbleberry.downloadRecord()   saves that record as a download; it is also offered by
//                                 itself when the game quits
//
// When the Android activity injects window.TumbleberryHost, the share link, the screen's sleep and
// quitting go to it instead of the browser, and the insets come from it.

(function () {
  'use strict';

  // The page address's options:
  // ?tv=1&scene=Level3&autoplay=1&seed=7&until=finish&seconds=30&record=1&perf=1&insets=0,48,0,24
  // (insets: the system's bars in pixels, left, top, right, bottom, that the HUD keeps clear of)
  // The record lives in the page's memory; the bridge hands it out.
  const RECORD_FILE = '/tmp/tumbleberry.rec';
  const FLAGS = { tv: '--tv', autoplay: '--autoplay', record: '--record=' + RECORD_FILE, perf: '--perf' };
  const VALUES = {
    scene: '--scene',
    seed: '--seed',
    until: '--until',
    seconds: '--seconds',
    insets: '--safe-insets',
  };

  function commandLine(search) {
    const query = new URLSearchParams(search);
    const args = [];
    // (No destructuring here: emscripten's JavaScript optimizer reads an older language.)
    query.forEach(function (value, name) {
      if (Object.prototype.hasOwnProperty.call(FLAGS, name)) {
        if (value !== '0' && value !== 'false') args.push(FLAGS[name]);
      } else if (Object.prototype.hasOwnProperty.call(VALUES, name)) {
        // One word, option and value together, so no value can pass for another option.
        args.push(VALUES[name] + '=' + value);
      } else {
        console.warn('tumbleberry: the page address option "' + name + '" is unknown; it is left out');
      }
    });
    return args;
  }

  const host = () => (typeof window.TumbleberryHost === 'object' && window.TumbleberryHost) || null;
  const element = (id) => document.getElementById(id);

  const page = {
    game: 0,
    savesAvailable: false,
    stoppedBy: '',
    timing: { filesLoaded: 0, firstFrame: 0 },
  };
  Module.tumbleberryPage = page;
  Module.arguments = commandLine(window.location.search);
  Module.print = (text) => console.log(text);
  // The game's warnings (a missing sound, no storage) are worth a look, but they are not failures.
  Module.printErr = (text) => console.warn(text);

  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  // --- saves ----------------------------------------------------------------------------------------
  Module.preRun = [].concat(Module.preRun || []);
  // Whether the browser offers IndexedDB at all: a private window may have none, or throw when it is
  // touched, and emscripten's IDBFS stops the whole program when it finds none.
  const haveStorage = () => {
    try {
      return typeof indexedDB === 'object' && indexedDB !== null && typeof indexedDB.open === 'function';
    } catch (e) {
      return false;
    }
  };
  Module.preRun.push(() => {
    FS.mkdir('/data');
    if (!haveStorage()) {
      console.warn('tumbleberry: this browser offers the game no storage');
      return;
    }
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tumbleberry-saves');
    let settled = false;
    const settle = (error) => {
      if (settled) return;
      settled = true;
      page.savesAvailable = !error;
      if (error) console.warn('tumbleberry: the browser\'s storage cannot be read: ' + error);
      removeRunDependency('tumbleberry-saves');
    };
    // A storage that never answers must not keep the game from starting.
    setTimeout(() => settle('no answer'), 10000);
    try {
      FS.syncfs(true, settle);
    } catch (e) {
      settle(e);
    }
  });
  Module.onRuntimeInitialized = () => { page.timing.filesLoaded = performance.now(); };

  let syncing = false, again = false, waiting = [];
  page.persist = () => {
    if (!page.savesAvailable) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('tumbleberry: progress could not be stored: ' + error);
      if (again) {
        again = false;
        page.persist();
        return;
      }
      const done = waiting;
      waiting = [];
      done.forEach((resolve) => resolve());
    });
  };
  const flush = () => (syncing ? new Promise((resolve) => waiting.push(resolve)) : Promise.resolve());

  // --- what the game asks of the page ---------------------------------------------------------------
  page.started = (game) => {
    page.game = game;
    applyInsets();
  };
  page.firstFrame = () => {
    page.timing.firstFrame = performance.now();
    const loading = element('loading');
    if (loading) loading.hidden = true;
    resolveReady();
  };
  page.openUrl = (url) => {
    // Only a web address is opened; a link cannot run anything on the page.
    if (!/^https?:\/\//i.test(url)) {
      console.warn('tumbleberry: not opening ' + url);
      return;
    }
    // The scheme in any case is the same, but an Android intent matches it as written.
    url = url.replace(/^https?:/i, (scheme) => scheme.toLowerCase());
    if (host()) host().openUrl(url);
    else window.open(url, '_blank', 'noopener,noreferrer');
  };

  let wakeLock = null, awake = false;
  const lockScreen = () => {
    if (!awake || wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeLock = lock;
      lock.addEventListener('release', () => { wakeLock = null; });
    }, () => {});
  };
  // The browser lets go of the lock whenever the page is hidden; it is asked for again on return.
  document.addEventListener('visibilitychange', lockScreen);
  page.keepScreenOn = (on) => {
    awake = on;
    if (host()) return host().keepScreenOn(on);
    if (on) lockScreen();
    else if (wakeLock) wakeLock.release().catch(() => {});
  };

  const record = () => {
    if (!page.game) return null;
    const text = UTF8ToString(Module._tumbleberry_record(page.game));
    return text === '' ? null : text;
  };
  const downloadRecord = () => {
    const text = record();
    if (text === null) return false;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = 'tumbleberry-' + new Date().toISOString().replace(/[:.]/g, '-') + '.rec';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    return true;
  };

  page.stopped = (reason) => {
    page.stoppedBy = reason;
    // A recorded session that ends is offered at once: the page may be gone before anyone asks.
    if (reason !== 'error') downloadRecord();
    if (reason !== 'quit') return;
    if (host()) return host().quit();
    const ended = element('ended');
    if (ended) ended.hidden = false;
  };

  let noticeTimer = 0;
  page.notice = (text) => {
    const notice = element('notice');
    if (!notice) return;
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, 8000);
  };

  // --- the safe area ---------------------------------------------------------------------------------
  // What the system's bars and a camera cutout cover of the page, in CSS pixels, left, top, right,
  // bottom: from the Android activity, which the page asks as it starts (TumbleberryHost.insets())
  // and which calls setInsets at every change. The page's own elements keep out of it through the
  // CSS variables --inset-left, --inset-top, --inset-right and --inset-bottom, and the game gets it
  // in its own pixels. Outside the app the address's insets (the game's pixels) reach the game
  // through its command line, and the variables follow them.
  const SIDES = ['left', 'top', 'right', 'bottom'];
  let insets = null;  // from the host; null while it gave none
  // Four numbers of pixels, or null with a warning: the values come from outside the page.
  const readInsets = (values, from) => {
    const sides = Array.prototype.map.call(values, Number);
    if (sides.length !== 4 || sides.some((v) => !Number.isFinite(v) || v < 0 || v > 10000)) {
      console.warn('tumbleberry: the insets from ' + from + ' are not four numbers of pixels; they are left out');
      return null;
    }
    return sides;
  };
  // The game's pixels a CSS pixel: the canvas is drawn at the device's pixel ratio.
  const gameScale = () => {
    const canvas = Module.canvas;
    return canvas && canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : (window.devicePixelRatio || 1);
  };
  const addressInsets = () => {
    const asked = new URLSearchParams(window.location.search).get('insets');
    const sides = asked === null ? null : asked.split(',').map(Number);
    return sides && sides.length === 4 && sides.every((v) => Number.isFinite(v) && v >= 0) ? sides : null;
  };
  const applyInsets = () => {
    const scale = gameScale();
    const fromAddress = insets ? null : addressInsets();
    const css = insets || (fromAddress ? fromAddress.map((v) => v / scale) : [0, 0, 0, 0]);
    const root = document.documentElement.style;
    SIDES.forEach((side, i) => root.setProperty('--inset-' + side, css[i] + 'px'));
    if (!insets || !page.game) return;
    const game = insets.map((v) => Math.round(v * scale));
    Module._tumbleberry_set_insets(page.game, game[0], game[1], game[2], game[3]);
  };
  const setInsets = (left, top, right, bottom) => {
    const sides = readInsets([left, top, right, bottom], 'the host');
    if (!sides) return;
    insets = sides;
    applyInsets();
  };
  try {
    if (host() && typeof host().insets === 'function') insets = readInsets(String(host().insets()).split(','), 'the host');
  } catch (e) {
    console.warn('tumbleberry: the host gives no insets: ' + e);
  }
  applyInsets();
  // A new size may change the game's pixels a CSS pixel; the canvas has its new size by the next frame.
  window.addEventListener('resize', () => requestAnimationFrame(applyInsets));

  // The sound plays on the browser's audio clock, not in the game's frames, so stopping the frames
  // alone would leave the music playing behind an app sent to the background.
  const sound = (change) => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && typeof audio[change] === 'function') audio[change]().catch(() => {});
  };

  // --- the bridge -------------------------------------------------------------------------------------
  window.tumbleberry = {
    ready,
    report: () => (page.game ? JSON.parse(UTF8ToString(Module._tumbleberry_report(page.game))) : null),
    pause: () => { if (page.game) { Module._tumbleberry_pause(page.game); sound('suspend'); } },
    resume: () => { if (page.game) { Module._tumbleberry_resume(page.game); sound('resume'); } },
    back: () => { if (page.game) Module._tumbleberry_back(page.game); },
    setInsets,
    get insets() { return insets ? insets.slice() : null; },
    flush,
    record,
    downloadRecord,
    get stoppedBy() { return page.stoppedBy; },
    get timing() { return Object.assign({}, page.timing); },
  };
})();
