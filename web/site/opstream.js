// SPDX-License-Identifier: GPL-3.0-or-later
// The pages the core drew, read one way by all who read them: the page's SVG, the PDF writer and the tests.
// What each code means, how many integers follow it and the glyph tables' names are the core's
// (drawingOps()); none of them is written here.
//
//   const reader = QuorvelOps.reader(core.drawingOps());
//   reader.each(page.ops, { glyph(table, index, left, top, right, bottom) {}, pen(width) {}, line(x1, y1, x2, y2) {} });
//   reader.tableName(table)        "digit"
//   reader.glyphId(table, index)   "digit-7", the glyph's SVG symbol and PDF form
//
// A script of the page (self.QuorvelOps) and a module for node (require).
'use strict';
(function (root) {
  // A call with exactly an operation's integers, without a copy of them: a page has thousands.
  const calls = [
    (f, v) => f.call(v),
    (f, v, o, i) => f.call(v, o[i]),
    (f, v, o, i) => f.call(v, o[i], o[i + 1]),
    (f, v, o, i) => f.call(v, o[i], o[i + 1], o[i + 2]),
    (f, v, o, i) => f.call(v, o[i], o[i + 1], o[i + 2], o[i + 3]),
    (f, v, o, i) => f.call(v, o[i], o[i + 1], o[i + 2], o[i + 3], o[i + 4]),
    (f, v, o, i) => f.call(v, o[i], o[i + 1], o[i + 2], o[i + 3], o[i + 4], o[i + 5]),
  ];
  const callOf = (n) => calls[n] || ((f, v, o, i) => f.apply(v, o.subarray(i, i + n)));

  function reader(description) {
    const shapes = [];
    for (const op of description.ops) shapes[op.code] = { ...op, call: callOf(op.operands) };
    return {
      tableName: (table) => description.tables[table].name,
      glyphId: (table, index) => description.tables[table].ids[index],
      // Calls visit's function of each operation's name with its integers, in drawing order. A stream the
      // description does not fit, or a visitor without a function for an operation it meets, is a fault of
      // the program: it throws rather than draw a page with marks left out.
      each(ops, visit) {
        for (let i = 0; i < ops.length;) {
          const shape = shapes[ops[i]];
          if (!shape || i + shape.operands >= ops.length) throw new Error(`operation ${ops[i]} at ${i} cannot be read`);
          const call = visit[shape.name];
          if (!call) throw new Error(`no way to draw ${shape.name}`);
          shape.call(call, visit, ops, i + 1);
          i += 1 + shape.operands;
        }
      },
    };
  }

  const api = { reader };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.QuorvelOps = api;
})(typeof self !== 'undefined' ? self : globalThis);
