// The game's preference stores in the browser, run before the game's program (linked in with --pre-js). The
// program reads and writes them through Module.cricketStores (platform/backend/web/web_prefs.cpp).
//
// - Each store is one localStorage item, "willow-cricket/<name>", replaced whole on every save: a save is
//   atomic, there is never half a store.
// - The protected store's item is sealed with AES-GCM (WebCrypto) under a key that cannot be extracted from
//   the browser, kept in IndexedDB; the item's name is bound into the seal, so items cannot be swapped. The
//   items are unsealed here, before the program starts, so that the program reads them synchronously.
// - Sealing is asynchronous: the sealed writes of one store are done one after the other, in the order they
//   were asked (a newer text waiting replaces an older one that had not started), and the program learns
//   from writerNews() which of its changes are stored and which were refused.
// - A full quota is a refused write, never a saved one.
// - One tab of the game owns the stores (a Web Lock, or a heartbeat item where Web Locks are missing); a
//   second tab opens them read-only and says so on the page.
(function () {
  "use strict";

  var PREFIX = "willow-cricket/";
  var SEALED_MARK = "WCPS-GCM1:";
  // Not a store's name: plain store names never start with a dot.
  var HEARTBEAT_ITEM = PREFIX + ".active-tab";
  var LOCK_NAME = "willow-cricket-stores";
  var DB_NAME = "willow-cricket";
  var DB_STORE = "keys";
  var KEY_ID = "protected-store";
  var DAMAGED = /\.damaged-\d+$/;
  var ITEM_NONE = 0, ITEM_OK = 1, ITEM_DAMAGED = 2, ITEM_UNUSABLE = 3;
  var WRITE_OK = 0, WRITE_QUOTA = 1, WRITE_READ_ONLY = 2, WRITE_FAILED = 3;

  var stores = {
    ready: false,
    readOnly: false,
    // WebCrypto and IndexedDB are there (a secure context: https or localhost) and the key is open.
    sealing: false,
  };
  var unsealed = new Map();
  var writers = new Map();
  var key = null;
  var encoder = new TextEncoder();

  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }

  function isQuota(e) {
    return !!e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" ||
                   e.code === 22 || e.code === 1014);
  }

  function toBase64(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // ---- One active tab

  function claimWithLock() {
    var attempt = function () {
      return new Promise(function (resolve) {
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
          resolve(!!lock);
          // Held for the life of the page; the browser lets it go when the tab closes or reloads.
          if (lock) return new Promise(function () {});
          return undefined;
        }).catch(function () { claimWithHeartbeat().then(resolve); });
      });
    };
    // A reload can ask a moment before the page it replaces has let go: ask once more before giving up.
    return attempt().then(function (owned) {
      if (owned) return true;
      return new Promise(function (r) { setTimeout(r, 500); }).then(attempt);
    });
  }

  // Without Web Locks: a heartbeat item names the tab that owns the stores. Two tabs opened in the same
  // moment could each read "nobody" and both take them, so a claim is written first and read back after a
  // pause: the tab whose claim is still there owns the stores, the other opens them read-only.
  var CLAIM_SETTLE_MS = 400;
  function claimWithHeartbeat() {
    var local = storage();
    if (!local) return Promise.resolve(true);
    var me = Math.random().toString(36).slice(2) + Date.now().toString(36);
    var read = function () {
      try {
        return JSON.parse(local.getItem(HEARTBEAT_ITEM) || "null");
      } catch (e) {
        return null;
      }
    };
    var current = read();
    if (current && current.id !== me && Date.now() - current.at < 5000) return Promise.resolve(false);
    var beat = function () {
      try {
        local.setItem(HEARTBEAT_ITEM, JSON.stringify({ id: me, at: Date.now() }));
      } catch (e) {
        // A full quota stops the heartbeat; the next tab then finds it stale and takes over.
      }
    };
    beat();
    return new Promise(function (resolve) { setTimeout(resolve, CLAIM_SETTLE_MS); }).then(function () {
      var now = read();
      if (!now || now.id !== me) return false;
      beat();
      setInterval(beat, 1500);
      window.addEventListener("pagehide", function () {
        var last = read();
        if (last && last.id === me) local.removeItem(HEARTBEAT_ITEM);
      });
      return true;
    });
  }

  function claimTab() {
    if (navigator.locks && typeof navigator.locks.request === "function") return claimWithLock();
    return claimWithHeartbeat();
  }

  // ---- The key

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = function () { request.result.createObjectStore(DB_STORE); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  function inDatabase(db, mode, work) {
    return new Promise(function (resolve, reject) {
      var transaction = db.transaction(DB_STORE, mode);
      var request = work(transaction.objectStore(DB_STORE));
      transaction.oncomplete = function () { resolve(request.result); };
      transaction.onerror = function () { reject(transaction.error); };
      transaction.onabort = function () { reject(transaction.error); };
    });
  }

  // The key of this browser profile; made on first use by the tab that owns the stores.
  async function openKey(mayCreate) {
    var db = await openDatabase();
    try {
      var found = await inDatabase(db, "readonly", function (s) { return s.get(KEY_ID); });
      if (found || !mayCreate) return found || null;
      var made = await crypto.subtle.generateKey({ name: "AES-GCM", length: 256 }, false,
                                                 ["encrypt", "decrypt"]);
      await inDatabase(db, "readwrite", function (s) { return s.put(made, KEY_ID); });
      return made;
    } finally {
      db.close();
    }
  }

  // ---- Sealing

  async function seal(name, text) {
    var iv = crypto.getRandomValues(new Uint8Array(12));
    var sealed = new Uint8Array(await crypto.subtle.encrypt(
      { name: "AES-GCM", iv: iv, additionalData: encoder.encode(name) }, key, encoder.encode(text)));
    var all = new Uint8Array(iv.length + sealed.length);
    all.set(iv, 0);
    all.set(sealed, iv.length);
    return SEALED_MARK + toBase64(all);
  }

  async function unseal(name, item) {
    try {
      var bytes = fromBase64(item.slice(SEALED_MARK.length));
      if (bytes.length < 12 + 16) return null;
      var plain = await crypto.subtle.decrypt(
        { name: "AES-GCM", iv: bytes.subarray(0, 12), additionalData: encoder.encode(name) }, key,
        bytes.subarray(12));
      return new TextDecoder("utf-8", { fatal: true }).decode(plain);
    } catch (e) {
      return null;
    }
  }

  async function unsealAll() {
    var local = storage();
    if (!local) return;
    var names = [];
    for (var i = 0; i < local.length; i++) {
      var itemKey = local.key(i);
      if (itemKey && itemKey.indexOf(PREFIX) === 0 && !DAMAGED.test(itemKey)) names.push(itemKey.slice(PREFIX.length));
    }
    for (var n = 0; n < names.length; n++) {
      var name = names[n];
      var item = local.getItem(PREFIX + name);
      if (!item || item.indexOf(SEALED_MARK) !== 0) continue;
      var text = await unseal(name, item);
      if (text !== null) {
        unsealed.set(name, { state: ITEM_OK, text: text });
      } else {
        // Changed by hand, or sealed under a key this browser no longer has. Kept aside, never overwritten;
        // the text "" tells the program it was set aside, null that it is still in the way.
        var aside = !stores.readOnly && setAside(name);
        unsealed.set(name, { state: ITEM_DAMAGED, text: aside ? "" : null });
      }
    }
  }

  function setAside(name) {
    var local = storage();
    if (!local || stores.readOnly) return false;
    var item = local.getItem(PREFIX + name);
    if (item === null) return true;
    for (var n = 1; n <= 1000; n++) {
      var asideKey = PREFIX + name + ".damaged-" + n;
      if (local.getItem(asideKey) !== null) continue;
      try {
        local.setItem(asideKey, item);
      } catch (e) {
        return false;
      }
      local.removeItem(PREFIX + name);
      console.warn("[prefs] the stored '" + name + "' is damaged; kept as '" + name + ".damaged-" + n + "'");
      return true;
    }
    return false;
  }

  function writerOf(name) {
    var writer = writers.get(name);
    if (!writer) {
      writer = { busy: false, waiting: null, done: 0, failed: 0, code: 0 };
      writers.set(name, writer);
    }
    return writer;
  }

  async function drain(name, writer) {
    writer.busy = true;
    while (writer.waiting) {
      var job = writer.waiting;
      writer.waiting = null;
      try {
        var item = await seal(name, job.text);
        storage().setItem(PREFIX + name, item);
        writer.done = Math.max(writer.done, job.change);
      } catch (e) {
        writer.failed = Math.max(writer.failed, job.change);
        writer.code = isQuota(e) ? WRITE_QUOTA : WRITE_FAILED;
      }
    }
    writer.busy = false;
  }

  // ---- What the program calls

  stores.read = function (name, sealed) {
    if (sealed) {
      if (!stores.sealing) return { state: ITEM_UNUSABLE, text: null };
      return unsealed.get(name) || { state: ITEM_NONE, text: null };
    }
    var local = storage();
    if (!local) return { state: ITEM_UNUSABLE, text: null };
    var item = local.getItem(PREFIX + name);
    return item === null ? { state: ITEM_NONE, text: null } : { state: ITEM_OK, text: item };
  };

  stores.setAside = setAside;

  stores.writePlain = function (name, text) {
    if (stores.readOnly) return WRITE_READ_ONLY;
    var local = storage();
    if (!local) return WRITE_FAILED;
    try {
      local.setItem(PREFIX + name, text);
      return WRITE_OK;
    } catch (e) {
      return isQuota(e) ? WRITE_QUOTA : WRITE_FAILED;
    }
  };

  stores.writeSealed = function (name, text, change) {
    if (stores.readOnly) return WRITE_READ_ONLY;
    if (!stores.sealing || !storage()) return WRITE_FAILED;
    var writer = writerOf(name);
    writer.waiting = { text: text, change: change };
    if (!writer.busy) drain(name, writer);
    return WRITE_OK;
  };

  stores.writerNews = function (name) {
    var writer = writers.get(name);
    return writer ? { done: writer.done, failed: writer.failed, code: writer.code } : { done: 0, failed: 0, code: 0 };
  };

  // Resolves when every write asked so far has been done or refused (for the page's checks).
  stores.settled = function () {
    return new Promise(function (resolve) {
      var check = function () {
        var busy = false;
        writers.forEach(function (w) { busy = busy || w.busy; });
        if (busy) setTimeout(check, 10);
        else resolve();
      };
      check();
    });
  };

  async function open() {
    stores.readOnly = !(await claimTab());
    if (stores.readOnly) {
      console.info("[prefs] another tab holds the game's stores: this one is read-only");
      // The game itself shows the notice, in the player's language, once its texts are loaded.
    }
    var canSeal = typeof crypto !== "undefined" && crypto.subtle && typeof indexedDB !== "undefined";
    if (canSeal) {
      try {
        key = await openKey(!stores.readOnly);
      } catch (e) {
        console.warn("[prefs] the key of the protected store cannot be opened: " + e);
        key = null;
      }
    }
    stores.sealing = !!key;
    // Without the key nothing is unsealed, and nothing is set aside either: the items stay for a later visit.
    if (key) await unsealAll();
    stores.ready = true;
  }

  var opening = open().catch(function (e) {
    console.warn("[prefs] the stores could not be opened: " + e);
    stores.ready = true;
  });

  Module["cricketStores"] = stores;
  Module["preRun"] = Module["preRun"] || [];
  if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
  Module["preRun"].push(function () {
    addRunDependency("cricket-stores");
    opening.then(function () { removeRunDependency("cricket-stores"); });
  });
})();
