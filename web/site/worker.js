// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the core off the page's thread, so a long run never freezes the page. Answers each request
// { id, method, args } with { id, value } or { id, error }; a run's pages travel without a copy.
'use strict';
importScripts('quorvel_core.js');

const ready = QuorvelCore();
const METHODS = new Set(['typeTable', 'panelLabels', 'papers', 'pageSize', 'drawingOps', 'fieldDefaults', 'typedField',
  'clampedField', 'sheetCountCheck', 'run', 'runFiles', 'words', 'runQuestion', 'madeWords', 'filesProgressWords', 'zipWords']);

self.onmessage = async (event) => {
  const { id, method, args } = event.data;
  try {
    if (!METHODS.has(method)) throw new Error(`no such call: ${method}`);
    const core = await ready;
    const value = core[method](...args);
    const transfer = method === 'run' ? value.pages.map((page) => page.ops.buffer) : [];
    self.postMessage({ id, value }, transfer);
  } catch (error) {
    self.postMessage({ id, error: String(error) });
  }
};
