// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class QCheckBox;
class QPainter;
class QPushButton;
class QRect;
class QString;
class QWidget;

namespace quorvel {

// How the window's controls read on its navy ground. Whatever acts on a click shows a pointing hand;
// whatever takes focus wears a FocusYellow ring, two pixels wide, while the keyboard moves the focus
// (as the number fields do whenever they have it). None of these moves or resizes the control.

// A check box with white text: a white box with a grey frame, and a navy tick when checked.
void styleCheckBox(QCheckBox* box);

// A count button that prints count problems a sheet at once; name says which type and count. Its caption
// keeps its pixel size and weight but is set semi-condensed, so two digits fit a 33 px button inside the
// ring with room to spare.
void styleCountButton(QPushButton* button, std::int32_t count, const QString& name);

// Any other push button of the window (the printer setup).
void styleCommandButton(QPushButton* button);

// A type picture that starts its type when clicked.
void styleActivePicture(QWidget* picture);

// The focus ring just inside r, for what draws itself.
void drawFocusRing(QPainter* painter, const QRect& r);

} // namespace quorvel
