// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// How many runs and bytes a history keeps at most: the window's folder and the web page's store alike.
struct HistoryLimits {
    std::size_t runs = 100;
    std::int64_t bytes = 50 * 1024 * 1024;
};

// A kept run as the limits weigh it: its record's size, and whether every sheet is printed or saved.
struct KeptRunWeight {
    std::int64_t bytes = 0;
    bool settled = true;
};

// The runs to drop, as indices into newestFirst, oldest first: every run older than the newest
// limits.runs, then more old ones until the rest fit in limits.bytes. A run with a sheet not known to be
// printed or saved stays beyond the count until its sheets are printed; only when the bytes still do not
// fit does it go too, the oldest first, and the newest run never.
std::vector<std::size_t> runsToDrop(std::span<const KeptRunWeight> newestFirst, const HistoryLimits& limits);

} // namespace quorvel
