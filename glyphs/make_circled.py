#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes circled-1.svg ... circled-30.svg from the digit-N.svg pictures next to this script.

The circled numbers reuse the digit strokes, shrunk (and narrowed for two digits) into a hand-drawn circle
in the upper square of the 101 x 142 frame, so that they always match the digits they sit beside. The
build does not run this; rerun it after changing a digit and commit the results.

Digit pictures must use absolute M, L, C and Z path commands only.
"""

import math
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent

FRAME_W, FRAME_H = 101, 142
CENTRE = 50.5          # the circle sits in the top 101 x 101 square
RADIUS = 45.0
PEN = 6.5

# Every digit is drawn in the same box of the digit frame; only its height is used, so that digits of
# different widths share one baseline.
DIGIT_TOP, DIGIT_BOTTOM = 16.0, 126.0
HEIGHT_SCALE = 0.52
SINGLE_WIDTH_SCALE = 0.5
DOUBLE_WIDTH_SCALE = 0.33
DOUBLE_GAP = PEN + 4.0  # between the centre lines of the two digits' facing edges

TOKEN = re.compile(r"[MLCZ]|-?\d+(?:\.\d+)?")


def fmt(v):
    s = f"{v:.1f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def parse_path(d):
    """Returns [(command, [(x, y), ...]), ...]."""
    tokens = TOKEN.findall(d)
    if TOKEN.sub("", d).strip(" ,\n\t"):
        raise ValueError(f"unsupported path data: {d}")
    segments, numbers, command = [], [], None
    for tok in tokens + ["end"]:
        if tok.isalpha():  # a command, or the end marker that flushes the last one
            if command is not None:
                segments.append((command, list(zip(numbers[0::2], numbers[1::2]))))
            command, numbers = tok, []
        else:
            numbers.append(float(tok))
    return segments


def load_digit(n):
    text = (HERE / f"digit-{n}.svg").read_text(encoding="utf-8")
    paths = [parse_path(d) for d in re.findall(r'<path d="([^"]+)"', text)]
    if not paths:
        raise ValueError(f"digit-{n}.svg has no paths")
    return paths


def ink_x_range(paths):
    """Horizontal extent of the stroke centre lines, curves sampled."""
    xs = []
    for path in paths:
        here = None
        for command, points in path:
            if command == "C":
                for i in range(0, len(points), 3):
                    p0, (p1, p2, p3) = here, points[i:i + 3]
                    for step in range(11):
                        t = step / 10
                        u = 1 - t
                        xs.append(u**3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t**3 * p3[0])
                    here = p3
            elif points:
                xs.extend(x for x, _ in points)
                here = points[-1]
    return min(xs), max(xs)


def render_path(path, sx, sy, dx, dy):
    out = []
    for command, points in path:
        coords = [f"{fmt(x * sx + dx)},{fmt(y * sy + dy)}" for x, y in points]
        out.append(command + " ".join(coords))
    return "".join(out)


def circle_path():
    """One pen stroke round the circle, starting at the top and running a little past its start, with a
    slightly uneven radius so that it looks drawn by hand rather than by compass."""
    start = math.radians(-120)
    sweep = math.radians(366)
    pieces = 5
    step = sweep / pieces
    wobble = [0.0, 0.8, -0.6, 0.7, -0.3, -0.5]  # radius offset at each piece boundary

    def point(angle, r):
        return CENTRE + r * math.cos(angle), CENTRE + r * math.sin(angle)

    def tangent(angle):
        return -math.sin(angle), math.cos(angle)

    x, y = point(start, RADIUS + wobble[0])
    d = f"M{fmt(x)},{fmt(y)}"
    for i in range(pieces):
        a0, a1 = start + i * step, start + (i + 1) * step
        r0, r1 = RADIUS + wobble[i], RADIUS + wobble[i + 1]
        handle = 4 / 3 * math.tan(step / 4)
        p0, p3 = point(a0, r0), point(a1, r1)
        t0, t1 = tangent(a0), tangent(a1)
        p1 = (p0[0] + handle * r0 * t0[0], p0[1] + handle * r0 * t0[1])
        p2 = (p3[0] - handle * r1 * t1[0], p3[1] - handle * r1 * t1[1])
        d += "C" + " ".join(f"{fmt(px)},{fmt(py)}" for px, py in (p1, p2, p3))
    return d


def circled_svg(number, digits):
    figures = [int(c) for c in str(number)]
    sx = SINGLE_WIDTH_SCALE if len(figures) == 1 else DOUBLE_WIDTH_SCALE
    sy = HEIGHT_SCALE
    ranges = [ink_x_range(digits[f]) for f in figures]
    widths = [(hi - lo) * sx for lo, hi in ranges]
    total = sum(widths) + DOUBLE_GAP * (len(figures) - 1)
    dy = CENTRE - (DIGIT_TOP + DIGIT_BOTTOM) / 2 * sy

    paths = [circle_path()]
    left = CENTRE - total / 2
    for figure, (lo, _), width in zip(figures, ranges, widths):
        dx = left - lo * sx
        paths.extend(render_path(p, sx, sy, dx, dy) for p in digits[figure])
        left += width + DOUBLE_GAP

    body = "".join(f'<path d="{d}"/>' for d in paths)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{FRAME_W}" height="{FRAME_H}" viewBox="0 0 {FRAME_W} {FRAME_H}">'
            f'<g fill="none" stroke="#000" stroke-width="{fmt(PEN)}" stroke-linecap="round" '
            f'stroke-linejoin="round">{body}</g></svg>\n')


def main():
    digits = {n: load_digit(n) for n in range(10)}
    for number in range(1, 31):
        (HERE / f"circled-{number}.svg").write_text(circled_svg(number, digits), encoding="utf-8")


if __name__ == "__main__":
    main()
