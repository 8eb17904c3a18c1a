// SPDX-License-Identifier: GPL-3.0-or-later
#include "historylimits.h"

namespace quorvel {

std::vector<std::size_t> runsToDrop(std::span<const KeptRunWeight> newestFirst, const HistoryLimits& limits)
{
    std::int64_t bytes = 0;
    for (const KeptRunWeight& run : newestFirst)
        bytes += run.bytes;
    std::vector<bool> gone(newestFirst.size());
    std::vector<std::size_t> dropped;
    const auto drop = [&](std::size_t i) {
        gone[i] = true;
        dropped.push_back(i);
        bytes -= newestFirst[i].bytes;
    };
    for (std::size_t i = newestFirst.size(); i-- > 0;) {
        if ((i >= limits.runs || bytes > limits.bytes) && newestFirst[i].settled)
            drop(i);
    }
    // Runs whose sheets no one follows any more (the program ended before the printer did, or a browser
    // that cannot know) would otherwise pile up for ever: the bytes bound holds for them too.
    for (std::size_t i = newestFirst.size(); i-- > 1 && bytes > limits.bytes;) {
        if (!gone[i])
            drop(i);
    }
    return dropped;
}

} // namespace quorvel
