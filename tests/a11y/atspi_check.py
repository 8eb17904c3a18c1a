#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads Quorvel's window through AT-SPI, as a screen reader reads it, and fails on what a screen reader
user could not use: an unseen control that can still be pressed, a window that is no frame, number fields
without their range or working steps, an unnamed progress bar, or a finished run that is not announced.

Run by atspi-check.sh, which gives it a display and a session bus: atspi_check.py path/to/quorvel"""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []

# Enough sheets for the run to outlast the half second after which its progress window shows.
SHEETS = 500


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def pump(seconds, until=lambda: False):
    """Lets events arrive for up to seconds, or until until() holds; returns whether it held."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.05)
    return until()


def descendants(node):
    """node and everything under it; what goes away while it is walked (a dialog closing) is left out."""
    found = []
    stack = [node]
    while stack:
        current = stack.pop()
        try:
            children = [child for child in current if child is not None]
        except GLib.Error:
            continue
        found.append(current)
        stack.extend(children)
    return found


def role(node):
    try:
        return node.getRole()
    except GLib.Error:
        return None


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise LookupError(f"{node.name}: no action {name}")


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find_application(process):
    for _ in range(200):
        if process.poll() is not None:
            sys.exit(f"the program ended early ({process.returncode})")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Quorvel" and app.childCount > 0:
                return app
        time.sleep(0.1)
    sys.exit("the program never showed its window to AT-SPI")


def main(program):
    process = subprocess.Popen([program])
    try:
        run_checks(find_application(process))
    finally:
        process.terminate()
        process.wait(timeout=20)
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")


def run_checks(app):
    frames = [child for child in app if child.getRole() == pyatspi.ROLE_FRAME]
    check(len(frames) == 1 and frames[0].name.startswith("Quorvel"), "the window is a frame named Quorvel")
    window = frames[0]
    nodes = descendants(window)

    # What cannot be seen cannot be pressed: hidden commands (Button1 prints at once) are not there.
    unseen = [f"{n.getRoleName()} {n.name!r}" for n in descendants(app) if not showing(n) and actions(n)]
    check(not unseen, "no unseen node can act: " + ", ".join(unseen))

    fields = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_SPIN_BUTTON}
    for name, (low, high) in {"作成枚数": (1, 9999), "答え最大分母": (20, 9999), "答え最大整数": (20, 9999)}.items():
        field = fields.get(name)
        check(field is not None, f"number field {name}")
        if field is None:
            continue
        value = field.queryValue()
        check((value.minimumValue, value.maximumValue) == (low, high), f"{name} ranges {low} to {high}")
        start = value.currentValue
        do(field, "Increase")
        check(pump(2, lambda: value.currentValue == min(start + 1, high)), f"{name} steps up from {start}")
        do(field, "Decrease")
        check(pump(2, lambda: value.currentValue == start), f"{name} steps down to {start}")
    sheets = fields["作成枚数"].queryValue()
    do(fields["作成枚数"], "Decrease")
    check(pump(1, lambda: sheets.currentValue == 1), "作成枚数 stops at 1")

    # A type picture that starts its type is a button that can be pressed; the rest are images.
    buttons = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    types = {re.sub(r"・\d+ 問$", "", b.name) for b in buttons if b.name.endswith(" 問")}
    starting = [b for b in buttons if b.name in types]
    check(len(starting) == 4 and all("Press" in actions(b) for b in starting),
          "four type pictures are buttons with a press: " + ", ".join(b.name for b in starting))
    images = [n for n in nodes if n.getRole() == pyatspi.ROLE_IMAGE]
    check(len(images) == 22 and not any(actions(n) for n in images), "22 pictures are images that do nothing")

    # A finished run is announced by the status line: a run saved as a PDF, so no printer is needed.
    announced = []

    def on_name_change(event):
        # Names change on objects that come and go (the progress window's); those are gone when asked.
        try:
            if event.source is not None and event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
                announced.append(event.source.name)
        except GLib.Error:
            pass

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    boxes = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_CHECK_BOX}
    do(boxes["PDF で保存"], "Toggle")
    check(pump(2, lambda: boxes["PDF で保存"].getState().contains(pyatspi.STATE_CHECKED)), "「PDF で保存」 ticked")
    sheets.currentValue = SHEETS
    check(pump(2, lambda: sheets.currentValue == SHEETS), f"作成枚数 set to {SHEETS} through its value")
    do(starting[0], "Press")

    def dialog_button(pattern):
        for top in app:
            if top is None or role(top) not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FILE_CHOOSER):
                continue
            for n in descendants(top):
                if role(n) == pyatspi.ROLE_PUSH_BUTTON and re.match(pattern, n.name):
                    return n
        return None

    # More than 100 sheets are asked about first.
    yes = r"(はい|&?Yes)"
    check(pump(20, lambda: dialog_button(yes) is not None), f"{SHEETS} sheets are asked about")
    do(dialog_button(yes), "Press")
    save = r"(保存|&?Save)"
    check(pump(20, lambda: dialog_button(save) is not None), "the save dialog opens")
    do(dialog_button(save), "Press")

    progress_names = set()

    def progress_seen():
        for top in app:
            if top is not None and role(top) == pyatspi.ROLE_DIALOG:
                for n in descendants(top):
                    if role(n) == pyatspi.ROLE_PROGRESS_BAR:
                        progress_names.add(n.name)
        return bool(progress_names)

    pump(30, lambda: progress_seen() or announced)
    check(progress_names and all(progress_names), f"the progress bar is named: {progress_names}")
    said = re.compile(f"^{SHEETS} 枚を PDF に保存しました。" + r"(/.*\.pdf)(?:\n|$)")
    check(pump(60, lambda: any(said.match(a) for a in announced)), f"the status line announces the save: {announced}")
    for words in announced:
        if said.match(words):
            check(os.path.isfile(said.match(words).group(1)), "the PDF it names is there")
    # The run could not be kept (its home has no room for the runs' folder): said after the save, not over it.
    both = re.compile(f"^{SHEETS} 枚を PDF に保存しました。" + r"/.*\.pdf\n履歴に残せませんでした（.+）。$")
    check(pump(10, lambda: any(both.match(a) for a in announced)),
          f"the status line announces the run was not kept, beside the save: {announced}")


if __name__ == "__main__":
    main(sys.argv[1])
