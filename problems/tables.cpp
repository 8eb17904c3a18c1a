// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables.h"

namespace quorvel {

ProblemTables& programTables()
{
    // Static storage: 15 MB would not fit on a stack, and the program needs it from start to close.
    static ProblemTables tables;
    return tables;
}

} // namespace quorvel
