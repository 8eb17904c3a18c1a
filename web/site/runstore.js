// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's store of kept runs (history.js): a row of what 「履歴」 shows and the limits weigh, and
// beside it the run's file, read only when its sheets are wanted.
//
// Only the page's thread opens it, never the worker. WebKit (Safari on an iPad, the WebKitGTK of our
// tests) can leave a database unable to run any transaction, for good, when a worker ends with a
// transaction of it in flight; and the worker ends at every 中止 and whenever the page goes.
'use strict';
self.QuorvelRunStore = (() => {
  const NAME = 'quorvel-history';
  const RUNS = 'runs'; // a run's row, size and state, by id
  const FILES = 'files'; // each run's file, by the same id

  const request = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const done = (tx) => new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onabort = tx.onerror = () => reject(tx.error || new Error('transaction aborted'));
  });

  function open() {
    const opening = indexedDB.open(NAME, 1);
    opening.onupgradeneeded = () => {
      opening.result.createObjectStore(RUNS, { keyPath: 'id' });
      opening.result.createObjectStore(FILES);
    };
    return request(opening);
  }

  // An entry as the core makes it (its row, size, state and file) as the store holds it.
  const summaryOf = ({ bytes, ...rest }) => ({ id: String(rest.startedAt), ...rest });

  // The runs (newest first) as the core's limits weigh them: their sizes, and which are settled.
  function weights(runs) {
    const sizes = new Float64Array(runs.length);
    const settled = new Uint8Array(runs.length);
    runs.forEach((run, i) => {
      sizes[i] = run.size;
      settled[i] = run.settled ? 1 : 0;
    });
    return [sizes, settled];
  }

  // A run's row and file, in place of any run of the same id.
  async function put(db, summary, bytes) {
    // A record lost to a power cut loses a row of 「履歴」, not a sheet: the write need not wait for the disk.
    const tx = db.transaction([RUNS, FILES], 'readwrite', { durability: 'relaxed' });
    tx.objectStore(RUNS).put(summary);
    tx.objectStore(FILES).put(bytes, summary.id);
    await done(tx);
  }

  async function list(db) {
    return request(db.transaction(RUNS).objectStore(RUNS).getAll());
  }

  async function file(db, id) {
    const bytes = await request(db.transaction(FILES).objectStore(FILES).get(id));
    return bytes ? new Uint8Array(bytes) : null;
  }

  async function drop(db, ids) {
    const tx = db.transaction([RUNS, FILES], 'readwrite');
    for (const id of ids) {
      tx.objectStore(RUNS).delete(id);
      tx.objectStore(FILES).delete(id);
    }
    await done(tx);
  }

  const newestFirst = (runs) => runs.sort((a, b) => b.startedAt - a.startedAt || (a.id < b.id ? 1 : -1));

  return { open, put, list, file, drop, weights, summaryOf, newestFirst };
})();
