// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace quorvel {

// The window's colours: a navy ground with white labels, navy text in the fields and on the buttons,
// green captions on the count buttons of the reduction blocks.
inline constexpr QColor Navy { 0, 0, 128 };
inline constexpr QColor White { 255, 255, 255 };
inline constexpr QColor Green { 0, 128, 0 };
// The keyboard focus ring: bright on navy.
inline constexpr QColor FocusYellow { 255, 200, 0 };

inline void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace quorvel
