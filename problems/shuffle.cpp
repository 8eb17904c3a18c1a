// SPDX-License-Identifier: GPL-3.0-or-later
#include "shuffle.h"

#include <utility>

namespace quorvel {

void shuffleValidRows(ProblemTables& tables, RandomSource& random)
{
    const std::int32_t n = tables.ValidCount;
    ProblemTable& monai = tables.monai;
    if (n <= 1)
        return;
    if (n == 2) {
        // R(n - 2) has no values here; leaving both rows in place would print row 1 in every cell.
        if (random.R(2) == 1)
            std::swap(row(monai, 1), row(monai, 2));
        return;
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t p = 1 + random.R(n - 2);
        if (p != i)
            std::swap(row(monai, i), row(monai, p));
    }
}

} // namespace quorvel
