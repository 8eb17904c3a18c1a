// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's store of kept runs, as the page reads it (history.js) and the worker writes it
// (historycalls.js): a row of what 「履歴」 shows and the limits weigh, and beside it the run's file, read
// only when its sheets are wanted. The worker writes, so that keeping a run never waits for the page's
// thread, busy laying out the pages it just printed.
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

  // The ids of the runs the limits no longer hold: drop(sizes, settled) gives their places.
  function oldest(runs, drop) {
    const kept = newestFirst(runs);
    return drop(...weights(kept)).map((i) => kept[i].id);
  }

  // The entry kept in place of any run of the same id and, in the same write, the oldest dropped that the
  // limits no longer hold. Gives the ids dropped and how long the weighing kept this thread (web/bench).
  async function keep(db, entry, drop) {
    const summary = summaryOf(entry);
    // A record lost to a power cut loses a row of 「履歴」, not a sheet: the write need not wait for the disk.
    const tx = db.transaction([RUNS, FILES], 'readwrite', { durability: 'relaxed' });
    const runs = tx.objectStore(RUNS);
    const files = tx.objectStore(FILES);
    runs.put(summary);
    files.put(entry.bytes, summary.id);
    const dropped = [];
    let weighed = 0;
    runs.getAll().onsuccess = (event) => {
      const at = performance.now();
      for (const id of oldest(event.target.result, drop)) {
        dropped.push(id);
        runs.delete(id);
        files.delete(id);
      }
      weighed = performance.now() - at;
    };
    await done(tx);
    return { dropped, weighed };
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

  return { open, keep, list, file, drop, weights, oldest, summaryOf, newestFirst };
})();
