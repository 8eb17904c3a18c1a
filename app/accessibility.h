// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QLabel;
class QWidget;

namespace quorvel {

// What assistive technology is told about the window's controls, one line per visible control in the
// order it walks them: role, name and object name, separated by tabs ("Button\t…・20 問\tBitBtn67").
QStringList accessibilityDump(QWidget* window);

// Names field for assistive technology after the label that captions it, in the label's words without
// their spacing ("作 成 枚 数" gives 「作成枚数」, the label's own name too); the label becomes the field's buddy.
void nameAfterCaption(QWidget* field, QLabel* caption);

// Has assistive technology read window as a frame, as it reads every application's window; Qt would give
// a plain widget the role of an unnamed pane.
void describeAsFrame(QWidget* window);

// Has assistive technology read line as a status line: its words are its name, and each new text is
// announced as a change of that name.
void describeAsStatusLine(QLabel* line);

} // namespace quorvel
