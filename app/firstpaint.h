// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace quorvel {

// Runs then once, right after window's first paint has reached the screen: for work the window does
// not need to appear. With QUORVEL_FIRST_PAINT_PROBE set in the environment (the start-up benchmark),
// it instead prints the monotonic clock in nanoseconds at that moment and quits the application.
void afterFirstPaint(QWidget* window, std::function<void()> then);

} // namespace quorvel
