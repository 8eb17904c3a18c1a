// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three developer tools behind the hidden buttons: the answer calculation on one sozai row, the
// sample-set builder that fills sozai, and the copy of sozai into monai. Nothing visible calls them.
//
//   Button3Click  ->  calculateSozaiAnswer(tables)
//   Button5Click  ->  buildSampleSet(tables, random, window)   (the program's random source, not reseeded)
//   Button6Click  ->  copySampleSetToMonai(tables)

#include "problem.h"
#include "random.h"
#include "tables.h"

#include <cstdint>

namespace quorvel {

// Where the sample-set builder reads its settings and reports its progress. Each value is read at the
// moment the builder needs it, once per candidate.
class SampleSetWindow {
public:
    virtual ~SampleSetWindow() = default;
    // SpinEdit3: 1 multiply, 2 divide.
    virtual std::int32_t operation() = 0;
    // SpinEdit4 and SpinEdit5; here an answer equal to the limit still passes.
    virtual std::int32_t denominatorLimit() = 0;
    virtual std::int32_t wholeLimit() = 0;
    // The number of problems kept so far, after each one that is kept.
    virtual void showCount(std::int32_t count) = 0;
};

// Number of problems a sample set holds; row number SampleSetSize + 1 stays empty.
inline constexpr std::int32_t SampleSetSize = 9999;
// Rows of sozai that the copy puts into monai.
inline constexpr std::int32_t SampleCopyRows = 50000;

// Reduces the operand fractions in place, writes the answer (fraction part proper and reduced on its
// own) and the four marks into slots 10..13 (CWhole, CNum, CDen, Op2 of the row). Needs ADen >= 1,
// BDen >= 1 and Op 1 or 2. Changes slots 1, 2, 4, 5 and 7..13 only. A divisor of zero (B is zero in a
// divide) leaves the answer 0, 0, 0.
void calculateAnswer(Problem& problem);

// calculateAnswer on row number ProblemIndex (1-based) of sozai; nothing when the cursor is on no row.
void calculateSozaiAnswer(ProblemTables& tables);

// Clears rows 1..10000 of sozai and fills rows 1..9999 with pairwise distinct problems of the window's
// operation whose answers stay within the window's limits (limits inclusive). Leaves ProblemIndex and
// ValidCount at 10000. Draws from random as it stands. Reads both limits once first: with either below 1
// no problem could be kept, and nothing is done.
void buildSampleSet(ProblemTables& tables, RandomSource& random, SampleSetWindow& window);

// Rows 1..50000 of sozai, all sixteen slots, into the same rows of monai. Touches nothing else.
void copySampleSetToMonai(ProblemTables& tables);

} // namespace quorvel
