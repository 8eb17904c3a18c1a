// SPDX-License-Identifier: GPL-3.0-or-later
// What keeps a teacher from using the page at the size it is shown at, read in the page itself so that
// every engine's driver can run it: evaluate(layoutFaults, { minTarget, minGap }).
'use strict';

// Runs in the page; self-contained. Gives a line for each fault, none when the page is fit for use:
// - the page scrolls sideways;
// - a control cannot be brought into view, or something else is hit at its middle when it is;
// - two controls, or two of the window's regions (its columns and the row of sheet choices), overlap;
// - with minTarget, a control is smaller than minTarget × minTarget CSS px; with minGap, two count buttons
//   are closer than that.
// A check box is the label around it, the target a finger taps; a control is named as a person reads it.
function layoutFaults({ minTarget = 0, minGap = 0 } = {}) {
  const faults = [];
  const root = document.scrollingElement;
  if (root.scrollWidth > root.clientWidth) faults.push(`the page scrolls sideways: ${root.scrollWidth} > ${root.clientWidth}`);

  const name = (el) => el.getAttribute('aria-label') || el.alt || el.textContent.trim() || el.id;
  const targets = [...document.querySelectorAll('#window button, #window input, #window select, #window img.starts')]
    .map((el) => ({ el, target: el.type === 'checkbox' && el.closest('label') ? el.closest('label') : el }))
    .map(({ el, target }) => ({ name: name(target), target, count: el.classList.contains('count') }));
  const boxes = [];
  for (const { name: what, target, count } of targets) {
    target.scrollIntoView({ block: 'center', inline: 'center' });
    const r = target.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) {
      faults.push(`${what}: not shown`);
      continue;
    }
    if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight) {
      faults.push(`${what}: out of view at ${Math.round(r.left)},${Math.round(r.top)}`);
    }
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    if (!hit || !(target === hit || target.contains(hit))) faults.push(`${what}: covered by ${hit ? hit.id || hit.tagName : 'nothing'}`);
    if (minTarget && (r.width + 0.5 < minTarget || r.height + 0.5 < minTarget)) {
      faults.push(`${what}: ${Math.round(r.width)}×${Math.round(r.height)}, under ${minTarget}×${minTarget}`);
    }
    boxes.push({ what, count, box: { left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX, bottom: r.bottom + scrollY } });
  }

  // Apart by how much (negative: overlapping by that much in both directions).
  const gap = (a, b) => Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
  for (let i = 0; i < boxes.length; ++i) {
    for (let j = i + 1; j < boxes.length; ++j) {
      const [a, b] = [boxes[i], boxes[j]];
      const apart = gap(a.box, b.box);
      if (apart < 0) faults.push(`${a.what} and ${b.what} overlap`);
      else if (minGap && a.count && b.count && apart + 0.5 < minGap) faults.push(`${a.what} and ${b.what}: ${apart} px apart`);
    }
  }
  const regions = [...document.querySelectorAll('#controls > .column, #choices')].map((el) => [el.id, el.getBoundingClientRect()]);
  for (let i = 0; i < regions.length; ++i) {
    for (let j = i + 1; j < regions.length; ++j) {
      if (gap(regions[i][1], regions[j][1]) < 0) faults.push(`${regions[i][0]} and ${regions[j][0]} overlap`);
    }
  }
  root.scrollTo(0, 0);
  return faults;
}

module.exports = { layoutFaults };
