// SPDX-License-Identifier: GPL-3.0-or-later
#include "duplicateindex.h"

namespace quorvel {

void DuplicateIndex::clear()
{
    newStamp();
    setPositionBits(MinPositionBits);
}

void DuplicateIndex::newStamp()
{
    if (++m_stamp == 0) {
        // Once in 2^32 stamps they come round again: entries of that old stamp must not count.
        m_entries.fill(0);
        m_stamp = 1;
    }
}

} // namespace quorvel
