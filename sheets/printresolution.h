// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvel {

// The geometry of every sheet assumes 600 dpi: its 2-pixel bars would be hair-thin at 1200.
inline constexpr int PrintResolution = 600;

} // namespace quorvel
