// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet glyph's picture as PDF drawing operators, so that the page can write a sheet as a PDF of vector
// paths with no font, from the same files of glyphs/ the desktop draws. The sheet glyphs are plain
// drawings: groups that set the pen, and absolute paths, circles, rectangles and lines in black. Anything
// else stops the site's build, rather than a PDF that draws a glyph otherwise than the page does.
//
// The operators are in the picture's own units with y downwards, as in the SVG: the page that uses them
// flips its whole drawing once.

'use strict';

const number = (n) => String(Number(n.toFixed(3)));

function attributes(text) {
  const out = {};
  for (const m of text.matchAll(/([\w:-]+)="([^"]*)"/g)) out[m[1]] = m[2];
  return out;
}

// The painting a style asks for, in the only colour the sheets use.
function paintOf(style, file) {
  for (const paint of [style.fill, style.stroke])
    if (!['none', '#000', '#000000', 'black'].includes(paint)) throw new Error(`${file}: colour ${paint} is not black`);
  const fill = style.fill !== 'none';
  const stroke = style.stroke !== 'none';
  return fill && stroke ? 'B' : fill ? 'f' : stroke ? 'S' : 'n';
}

const CAPS = { butt: 0, round: 1, square: 2 };
const JOINS = { miter: 0, round: 1, bevel: 2 };

function pathOps(d, file) {
  const tokens = d.match(/[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?/g) || [];
  const ops = [];
  let i = 0;
  let command = '';
  let x = 0;
  let y = 0;
  const take = (n) => {
    const values = tokens.slice(i, i + n).map(Number);
    if (values.length < n || values.some(Number.isNaN)) throw new Error(`${file}: a path ends early`);
    i += n;
    return values;
  };
  while (i < tokens.length) {
    if (/[A-Za-z]/.test(tokens[i])) command = tokens[i++];
    switch (command) {
      case 'M':
        [x, y] = take(2);
        ops.push(`${number(x)} ${number(y)} m`);
        command = 'L'; // further pairs are lines
        break;
      case 'L':
        [x, y] = take(2);
        ops.push(`${number(x)} ${number(y)} l`);
        break;
      case 'H':
        [x] = take(1);
        ops.push(`${number(x)} ${number(y)} l`);
        break;
      case 'V':
        [y] = take(1);
        ops.push(`${number(x)} ${number(y)} l`);
        break;
      case 'C': {
        const c = take(6);
        [x, y] = c.slice(4);
        ops.push(`${c.map(number).join(' ')} c`);
        break;
      }
      case 'Q': {
        // A quadratic curve as the cubic that draws it exactly.
        const [qx, qy, ex, ey] = take(4);
        const c = [x + (2 / 3) * (qx - x), y + (2 / 3) * (qy - y), ex + (2 / 3) * (qx - ex), ey + (2 / 3) * (qy - ey), ex, ey];
        [x, y] = [ex, ey];
        ops.push(`${c.map(number).join(' ')} c`);
        break;
      }
      case 'Z':
      case 'z':
        ops.push('h');
        command = '';
        break;
      default:
        throw new Error(`${file}: path command ${command || tokens[i]} is not drawn in a PDF`);
    }
  }
  return ops;
}

// A circle as four cubic quarters.
function circleOps(cx, cy, r) {
  const k = 0.5522847498 * r;
  const p = (...values) => values.map(number).join(' ');
  return [
    `${p(cx + r, cy)} m`,
    `${p(cx + r, cy + k, cx + k, cy + r, cx, cy + r)} c`,
    `${p(cx - k, cy + r, cx - r, cy + k, cx - r, cy)} c`,
    `${p(cx - r, cy - k, cx - k, cy - r, cx, cy - r)} c`,
    `${p(cx + k, cy - r, cx + r, cy - k, cx + r, cy)} c`,
    'h',
  ];
}

// { width, height, ops }: the viewBox's size and the operators that draw the picture inside it.
function glyphPdf(text, file) {
  const viewBox = (text.match(/<svg\b[^>]*\bviewBox="([^"]+)"/) || [])[1];
  if (!viewBox) throw new Error(`${file}: no <svg viewBox>`);
  const [minX, minY, width, height] = viewBox.trim().split(/[\s,]+/).map(Number);
  if (minX !== 0 || minY !== 0) throw new Error(`${file}: a viewBox that does not start at 0 0`);
  const stack = [{ fill: '#000', stroke: 'none', 'stroke-width': '1', 'stroke-linecap': 'butt', 'stroke-linejoin': 'miter' }];
  const ops = [];
  for (const m of text.matchAll(/<(\/?)([\w:-]+)([^>]*?)(\/?)>/g)) {
    const [, closing, name, rest, selfClosing] = m;
    if (name === 'svg' || name.startsWith('?')) continue;
    if (closing) {
      if (name === 'g') stack.pop();
      continue;
    }
    const own = attributes(rest);
    if (own.transform || own.style || own.class) throw new Error(`${file}: <${name}> has a transform or a style sheet`);
    const style = { ...stack[stack.length - 1] };
    for (const key of Object.keys(style)) if (own[key] !== undefined) style[key] = own[key];
    if (name === 'g') {
      if (!selfClosing) stack.push(style);
      continue;
    }
    let shape;
    if (name === 'path') shape = pathOps(own.d || '', file);
    else if (name === 'circle') shape = circleOps(Number(own.cx || 0), Number(own.cy || 0), Number(own.r));
    else if (name === 'rect')
      shape = [`${[own.x || 0, own.y || 0, own.width, own.height].map(Number).map(number).join(' ')} re`];
    else if (name === 'line')
      shape = [`${number(Number(own.x1 || 0))} ${number(Number(own.y1 || 0))} m`, `${number(Number(own.x2 || 0))} ${number(Number(own.y2 || 0))} l`];
    else throw new Error(`${file}: <${name}> is not drawn in a PDF`);
    const cap = CAPS[style['stroke-linecap']];
    const join = JOINS[style['stroke-linejoin']];
    if (cap === undefined || join === undefined) throw new Error(`${file}: an unknown line end or join`);
    ops.push('q', `${number(Number(style['stroke-width']))} w ${cap} J ${join} j`, ...shape, paintOf(style, file), 'Q');
  }
  return { width, height, ops: ops.join('\n') };
}

module.exports = { glyphPdf };
