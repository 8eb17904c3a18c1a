#pragma once

#include "problem.h"

#include <array>
#include <cstdint>

namespace quorvel {

inline constexpr std::int32_t TableRows = 100000;
using ProblemTable = std::array<Problem, TableRows>;

// The two program-wide tables, zero at start. Storage index i holds 1-based row number i + 1.
// monai feeds the print run; sozai belongs to the hidden sample-set tools only.
extern ProblemTable monai;
extern ProblemTable sozai;

// Fill count during a generation run, 1-based cursor during a print run.
extern std::int32_t ProblemIndex;
// Number of valid rows of monai.
extern std::int32_t ValidCount;

// Row number k (1-based) of a table.
inline Problem& row(ProblemTable& table, std::int32_t k) { return table[static_cast<std::size_t>(k - 1)]; }

// Sets every slot of every row of monai to 0; leaves the counters and sozai alone.
void clearMonai();

} // namespace quorvel
