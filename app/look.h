// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class QString;
class QWidget;

namespace quorvel {

// How the window's controls read on its navy ground. Whatever acts on a click shows a pointing hand;
// whatever takes focus wears a FocusYellow ring, two pixels wide, lined inside with a pixel of navy, while
// the keyboard moves the focus (as the number fields and the sheet-number field do whenever they have it).
// The yellow stands off the navy ground (10:1) and the navy off a light face (over 10:1). None of these
// moves or resizes the control.

// A check box with white text: a white box with a grey frame, and a navy tick when checked.
void styleCheckBox(QCheckBox* box);

// A count button that prints count problems a sheet at once; name says which type and count. Its caption
// keeps its pixel size and weight but is set semi-condensed, so two digits fit a 33 px button inside the
// ring with room to spare.
void styleCountButton(QPushButton* button, std::int32_t count, const QString& name);

// A one-line text field: the ring while it has the focus.
void styleTextField(QLineEdit* field);

// Any other push button of the window (the printer setup).
void styleCommandButton(QPushButton* button);

// A type picture that starts its type when clicked.
void styleActivePicture(QWidget* picture);

// The focus ring just inside r, for what draws itself: FocusRingWidth of yellow, then the navy lining.
inline constexpr int FocusRingWidth = 2;
void drawFocusRing(QPainter* painter, const QRect& r);

} // namespace quorvel
