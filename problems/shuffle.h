// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "random.h"
#include "tables.h"

namespace quorvel {

// Reorders rows 1 to ValidCount of monai so that a print run that has used them all can go round again
// in another order. From 3 rows up: for i = 1..n, exchange row i with row p = 1 + R(n - 2), one draw per
// i, so rows n - 1 and n are never chosen as partners. With 2 rows one draw R(2) decides whether they
// exchange (1 does), so both rows can reach the first place; with 1 row or none nothing moves and
// nothing is drawn. Rows after ValidCount are not touched.
void shuffleValidRows(ProblemTables& tables, RandomSource& random);

} // namespace quorvel
