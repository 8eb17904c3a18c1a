// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "duplicateindex.h"
#include "problem.h"

#include <array>
#include <cstdint>

namespace quorvel {

inline constexpr std::int32_t TableRows = 100000;
using ProblemTable = std::array<Problem, TableRows>;

// Row number k (1-based) of a table; storage index k - 1.
inline Problem& row(ProblemTable& table, std::int32_t k) { return table[static_cast<std::size_t>(k - 1)]; }
inline const Problem& row(const ProblemTable& table, std::int32_t k) { return table[static_cast<std::size_t>(k - 1)]; }

// Everything the program knows between clicks: the two problem tables and their counters. About 15 MB,
// all of it fixed storage prepared before any run, so that nothing is allocated while generating or
// printing. The program keeps one instance in static storage (programTables()); everything else is
// handed it by reference, and a test makes its own.
struct ProblemTables {
    ProblemTables() = default;
    ProblemTables(const ProblemTables&) = delete;
    ProblemTables& operator=(const ProblemTables&) = delete;

    // The problems the print run takes; filled by the generation run.
    ProblemTable monai {};
    // The hidden sample-set tools' own table.
    ProblemTable sozai {};
    // Fill count during a generation run, 1-based cursor during a print run.
    std::int32_t ProblemIndex = 0;
    // Number of valid rows of monai.
    std::int32_t ValidCount = 0;
    // Finds rows of monai equal to a candidate; rebuilt by every generation run.
    DuplicateIndex monaiIndex;

    // Sets every slot of every row of monai to 0; leaves the counters and sozai alone.
    void clearMonai() { monai.fill(Problem {}); }
};

// The program's single instance, zero at start.
ProblemTables& programTables();

} // namespace quorvel
