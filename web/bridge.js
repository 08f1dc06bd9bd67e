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
// One tab at a time keeps the saves: the first holds the browser's lock on them (Web Locks) for as
// long as it is open, and any other plays without saving and says so. The game pauses, as its pause
// key pauses it, whenever the player cannot see it: the page hidden, a phone held upright, the
// graphics lost; its sound stops with the page and starts again at the next touch, click or key.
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

  // The canvas is backed by at most about as many pixels as the game's 1920 x 1080 layout, however
  // dense the screen: a phone at a pixel ratio of 2.6 would otherwise fill 2.6 million a frame for a
  // picture the eye cannot tell from this one. It never has fewer pixels than the page has.
  const PIXEL_BUDGET = 1920 * 1080;
  const screenRatio = (() => {
    for (let o = window; o; o = Object.getPrototypeOf(o)) {
      const d = Object.getOwnPropertyDescriptor(o, 'devicePixelRatio');
      if (d && d.get) return () => d.get.call(window);
    }
    return null;
  })();
  if (screenRatio) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: () => {
        const ratio = screenRatio() || 1;
        const area = Math.max(1, window.innerWidth * window.innerHeight);
        return Math.max(Math.min(1, ratio), Math.min(ratio, Math.sqrt(PIXEL_BUDGET / area)));
      },
    });
  }

  const host = () => (typeof window.TumbleberryHost === 'object' && window.TumbleberryHost) || null;
  const element = (id) => document.getElementById(id);

  const page = {
    game: 0,
    savesAvailable: false,
    // Another tab holds the saves: this one reads them but never writes them back.
    savesShared: false,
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
  // The browser's storage keeps each file as { timestamp, mode, contents } under its path, in a
  // database named after the folder it is mounted on; loading reads only the entries listed by their
  // timestamp and stops at the first one it cannot make into a file. So before loading, what can be
  // mended is (a missing or broken timestamp, text instead of bytes, a missing parent folder) and
  // what cannot is moved into a database of its own, whole, never deleted; the rest loads.
  const STORE = 'FILE_DATA', SET_ASIDE_DB = 'tumbleberry-set-aside';
  const FILE_MODE = 0o100666, FOLDER_MODE = 0o40777;
  const request = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = (e) => { e.preventDefault(); reject(r.error); };
  });
  const openDatabase = (name, version, upgrade) => {
    const r = indexedDB.open(name, version);
    r.onupgradeneeded = () => upgrade(r.result, r.transaction);
    return request(r);
  };
  const isFolderMode = (mode) => typeof mode === 'number' && (mode & 0o170000) === 0o40000;
  const isFileMode = (mode) => typeof mode === 'number' && (mode & 0o170000) === 0o100000;
  const goodTime = (t) => t instanceof Date && Number.isFinite(t.getTime());
  function mendEntry(entry) {
    if (!entry || typeof entry !== 'object') return null;
    const mended = Object.assign({}, entry);
    if (!goodTime(mended.timestamp)) mended.timestamp = new Date();
    let contents = mended.contents;
    if (typeof contents === 'string') contents = new TextEncoder().encode(contents);
    else if (contents instanceof ArrayBuffer) contents = new Uint8Array(contents);
    if (isFolderMode(mended.mode)) {
      delete mended.contents;
      return mended;
    }
    if (!ArrayBuffer.isView(contents)) return null;  // a file with nothing to read
    if (mended.mode === undefined) mended.mode = FILE_MODE;
    if (!isFileMode(mended.mode)) return null;
    mended.contents = contents;
    return mended;
  }
  function mendSavedEntries(mount) {
    return openDatabase(mount, 21, (db, upgrade) => {
      // Made as the storage layer makes it, so its own opening finds nothing to change.
      const store = db.objectStoreNames.contains(STORE) ? upgrade.objectStore(STORE) : db.createObjectStore(STORE);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    }).then((db) => {
      const entries = new Map();
      const store = db.transaction([STORE], 'readonly').objectStore(STORE);
      return new Promise((resolve, reject) => {
        const cursor = store.openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) return resolve();
          entries.set(at.key, at.value);
          at.continue();
        };
        cursor.onerror = (e) => { e.preventDefault(); reject(cursor.error); };
      }).then(() => {
        const put = new Map(), aside = new Map();
        const under = mount + '/';
        // (No destructuring here either.)
        entries.forEach((value, key) => {
          const mended = typeof key === 'string' && key.startsWith(under) ? mendEntry(value) : null;
          if (!mended) aside.set(key, value);
          else if (mended.timestamp !== value.timestamp || mended.mode !== value.mode || mended.contents !== value.contents) put.set(key, mended);
        });
        const kept = (key) => entries.has(key) && !aside.has(key);
        const modeOf = (key) => (put.get(key) || entries.get(key)).mode;
        for (const key of entries.keys()) {
          if (!kept(key)) continue;
          // Every folder between the mount and the entry must be there, and be a folder.
          const parts = key.slice(under.length).split('/');
          for (let i = 1; i < parts.length; ++i) {
            const parent = under + parts.slice(0, i).join('/');
            if (kept(parent) && !isFolderMode(modeOf(parent))) {
              aside.set(key, entries.get(key));
              put.delete(key);
              break;
            }
            if (!kept(parent) && !put.has(parent)) put.set(parent, { timestamp: new Date(), mode: FOLDER_MODE });
          }
        }
        if (!put.size && !aside.size) return [];
        const setAside = () => aside.size === 0 ? Promise.resolve() : openDatabase(SET_ASIDE_DB, 1, (target) => {
          target.createObjectStore('entries', { autoIncrement: true });
        }).then((target) => {
          const t = target.transaction(['entries'], 'readwrite');
          aside.forEach((value, key) => t.objectStore('entries').add({ key: key, value: value, setAside: new Date() }));
          return new Promise((resolve, reject) => {
            t.oncomplete = () => { target.close(); resolve(); };
            t.onerror = (e) => { e.preventDefault(); reject(t.error); };
          });
        });
        // Kept elsewhere first: an entry leaves the saves only once its copy is stored.
        return setAside().then(() => {
          const t = db.transaction([STORE], 'readwrite');
          const files = t.objectStore(STORE);
          put.forEach((value, key) => files.put(value, key));
          for (const key of aside.keys()) files.delete(key);
          return new Promise((resolve, reject) => {
            t.oncomplete = resolve;
            t.onerror = (e) => { e.preventDefault(); reject(t.error); };
          });
        }).then(() => {
          if (put.size) console.warn('tumbleberry: mended saved entries: ' + [...put.keys()].join(', '));
          if (aside.size) console.warn('tumbleberry: set aside saved entries that cannot be read: ' + [...aside.keys()].join(', '));
          return [...aside.keys()].map((key) => String(key).slice(under.length) || String(key));
        });
      }).finally(() => db.close());
    });
  }

  // The lock is held until the page goes: the next tab to start after this one closes takes it.
  const takeSaveLock = () => new Promise((resolve) => {
    const locks = navigator.locks;
    if (!locks || typeof locks.request !== 'function') {
      resolve(true);  // a browser without Web Locks keeps the one-tab behaviour of old
      return;
    }
    locks.request('tumbleberry-saves', { ifAvailable: true }, (lock) => {
      resolve(!!lock);
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => resolve(true));
  });

  Module.preRun.push(() => {
    FS.mkdir('/data');
    if (!haveStorage()) {
      console.warn('tumbleberry: this browser offers the game no storage');
      return;
    }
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
    takeSaveLock().then((mine) => {
      page.savesShared = !mine;
      if (!mine) {
        page.notice('Tumbleberry Rush is open in another tab, which keeps the progress: this tab plays without saving.');
        return;
      }
      // Only the tab that writes the saves mends them.
      return mendSavedEntries('/data').then((setAside) => {
        if (setAside.length)
          page.notice('A damaged save (' + setAside.join(', ') + ') was set aside in the browser\'s storage; the game goes on with the rest.');
      }, (error) => console.warn('tumbleberry: the saved entries could not be checked: ' + error));
    }).then(() => {
      FS.mount(IDBFS, {}, '/data');
      FS.syncfs(true, settle);
    }).catch(settle);
  });
  Module.onRuntimeInitialized = () => { page.timing.filesLoaded = performance.now(); };

  let syncing = false, again = false, waiting = [];
  page.persist = () => {
    if (!page.savesAvailable || page.savesShared) return;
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
    if (!ended) return;
    ended.hidden = false;
    // A remote has no pointer: its arrows and OK must find the one thing left to press.
    const again = ended.querySelector('button');
    if (!again) return;
    again.focus();
    window.addEventListener('keydown', (e) => {
      if (ended.hidden) return;
      // The game's own key handling still listens and would swallow the keys; the page comes first.
      e.stopImmediatePropagation();
      if (e.key === 'Enter' || e.key === ' ' || e.key === 'Select') {
        e.preventDefault();
        again.click();
      } else if (e.key.startsWith('Arrow') || e.key === 'Tab') {
        e.preventDefault();
        again.focus();
      }
    }, true);
  };

  // Each message is a line of its own, so a second one does not hide the first.
  let noticeTimer = 0;
  page.notice = (text) => {
    const notice = element('notice');
    if (!notice) return;
    if (notice.hidden) notice.textContent = '';
    const line = document.createElement('div');
    line.textContent = text;
    notice.appendChild(line);
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, 10000);
  };

  // The page's own full-screen button stays off a level (the daily one too), whose touch zones cover
  // the whole screen.
  page.sceneShown = (name) => {
    page.scene = name;
    document.documentElement.classList.toggle('in-level', /^(Level\d+|Daily)$/.test(name));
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

  // --- when the player cannot see the game --------------------------------------------------------------
  // A phone held upright shows the page's "turn your phone" card over the game.
  const upright = window.matchMedia ? matchMedia('(orientation: portrait) and (pointer: coarse)') : null;
  let graphicsLost = false, framesHeld = false;
  page.away = () => document.visibilityState === 'hidden' || graphicsLost || !!(upright && upright.matches);
  const pauseWhileAway = () => { if (page.game) Module._tumbleberry_pause_while_away(page.game); };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'hidden') return;  // shown again, the game waits for the player
    pauseWhileAway();
    sound('suspend');
  });
  if (upright) {
    const turned = () => { if (upright.matches) pauseWhileAway(); };
    if (upright.addEventListener) upright.addEventListener('change', turned);
    else if (upright.addListener) upright.addListener(turned);
  }
  // Browsers let sound start only from a press the player made; touchstart is not one in Chrome,
  // and after a touch the mouse events never come, so the releases count too. The sound went quiet
  // when the page was hidden, and comes back with the next press, never by itself.
  const wake = () => {
    if (!page.away() && !framesHeld) sound('resume');
  };
  for (const type of ['keydown', 'keyup', 'mousedown', 'pointerup', 'click', 'touchstart', 'touchend'])
    window.addEventListener(type, wake, { capture: true, passive: true });

  // A phone takes the graphics away when the app goes to the background or its GPU resets. The
  // game holds still meanwhile (no frames, its run paused) and goes on where it was once they are
  // back; the window backend makes its renderer again.
  const canvas = element('canvas');
  if (canvas) {
    canvas.addEventListener('webglcontextlost', (e) => {
      e.preventDefault();
      graphicsLost = true;
      pauseWhileAway();
      if (page.game) Module._tumbleberry_pause(page.game);
      const status = element('status'), loading = element('loading'), bar = element('bar');
      if (status) status.textContent = 'The graphics were lost: the game is paused until they are back.';
      if (bar) bar.hidden = true;
      if (loading) loading.hidden = false;
    });
    canvas.addEventListener('webglcontextrestored', () => {
      graphicsLost = false;
      if (page.game && !framesHeld) Module._tumbleberry_resume(page.game);
      const loading = element('loading');
      if (loading) loading.hidden = true;
    });
  }

  // --- installed and offline --------------------------------------------------------------------------
  // The saves are kept through the browser's storage pressure only when it is asked.
  if (navigator.storage && typeof navigator.storage.persist === 'function')
    navigator.storage.persist().catch(() => {});
  // The service worker keeps this build's files for offline starts. The Android package brings its
  // files with it and needs none.
  if ('serviceWorker' in navigator && window.isSecureContext && !host()) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => {
        console.warn('tumbleberry: no offline copy: ' + error);
      });
    });
  }

  // --- the bridge -------------------------------------------------------------------------------------
  window.tumbleberry = {
    ready,
    report: () => (page.game ? JSON.parse(UTF8ToString(Module._tumbleberry_report(page.game))) : null),
    pause: () => {
      if (!page.game) return;
      framesHeld = true;
      Module._tumbleberry_pause(page.game);
      sound('suspend');
    },
    resume: () => {
      if (!page.game) return;
      framesHeld = false;
      if (!graphicsLost) Module._tumbleberry_resume(page.game);
      sound('resume');
    },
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
