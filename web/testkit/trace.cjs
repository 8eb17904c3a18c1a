// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's trace of a run (sheettool --trace) and the same run read back from the page's SVG, in one
// text form, so that every test of the web edition compares pages with the desktop in one way.
'use strict';
const { execFileSync } = require('node:child_process');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');

// The native build the web edition is compared with: QUORVEL_NATIVE, relative to the repository.
const nativeDir = () => path.resolve(root, process.env.QUORVEL_NATIVE || 'build/default');

// One of the desktop's developer tools (gentool, sheettool), its output as text.
function nativeTool(name, args) {
  return execFileSync(path.join(nativeDir(), 'tools', name), args, {
    encoding: 'utf8',
    maxBuffer: 1 << 28,
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
  });
}

// sheettool --run … --trace as lines, without its "block K" marks: the web pages carry none.
function sheettoolTrace(args) {
  return nativeTool('sheettool', [...args, '--trace'])
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('block '));
}

// An SVG page draws each line with its pen as an attribute, so the trace's "pen W" lines are folded into the
// lines after them (a page's pen starts at 1).
function penOnLines(trace) {
  const lines = [];
  let pen = '1';
  for (const line of trace) {
    const [op, ...rest] = line.split(' ');
    if (op === 'page') pen = '1';
    if (op === 'pen') pen = rest[0];
    else if (op === 'line') lines.push(`line ${pen} ${rest.join(' ')}`);
    else lines.push(line);
  }
  return lines;
}

// Runs in the page (every engine serialises it as source, so it refers to nothing outside itself): the SVG
// pages as penOnLines(sheettoolTrace(…)) gives them, lines with a pen. A glyph is a group that draws a
// table's symbol of the page's glyph sprite, moved and stretched into its rectangle: its rectangle is the
// symbol's viewBox through the group's transform, and a group that draws anything but its symbol's
// drawing, with the symbol's pen, is a line of its own that no trace holds.
function svgPageLines(svgs) {
  const lines = [];
  const drawingOf = (group) => [...group.attributes].filter((a) => a.name !== 'data-glyph' && a.name !== 'transform')
    .map((a) => `${a.name}=${a.value}`).sort().join(' ') + group.innerHTML;
  Array.from(svgs).forEach((svg, i) => {
    lines.push(svg.dataset.keyPage ? `page ${i + 1} key` : `page ${i + 1} sheet ${svg.dataset.sheet}`);
    for (const el of svg.children) {
      const a = (name) => el.getAttribute(name);
      if (el.dataset.glyph !== undefined) {
        const [, table, index] = el.dataset.glyph.match(/^(\w+)-(\d+)$/);
        const symbol = document.getElementById(el.dataset.glyph);
        const box = symbol.viewBox.baseVal;
        const [sx, b, c, sy, x, y] = a('transform').match(/^matrix\(([^)]*)\)$/)[1].trim().split(/[\s,]+/).map(Number);
        if (b !== 0 || c !== 0 || drawingOf(el) !== drawingOf(symbol.firstElementChild)) lines.push(`not the glyph ${el.dataset.glyph}`);
        lines.push(`glyph ${table} ${index} ${x} ${y} ${x + Math.round(sx * box.width)} ${y + Math.round(sy * box.height)}`);
      } else if (el.localName === 'line') {
        lines.push(`line ${a('stroke-width')} ${a('x1')} ${a('y1')} ${a('x2')} ${a('y2')}`);
      }
    }
  });
  return lines;
}

module.exports = { nativeDir, nativeTool, sheettoolTrace, penOnLines, svgPageLines };
