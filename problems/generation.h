// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problemtypes.h"
#include "random.h"
#include "tables.h"

#include <cstdint>

namespace quorvel {

// The two exclusive answer limits, read at the moment a candidate reaches them: the denominator limit
// for every such candidate, the whole-part limit only for those that passed the first.
class AnswerLimits {
public:
    virtual ~AnswerLimits() = default;
    virtual std::int32_t denominatorLimit() = 0;
    virtual std::int32_t wholeLimit() = 0;
};

// Limits fixed for a whole run: for tools, tests and benchmarks.
class FixedAnswerLimits final : public AnswerLimits {
public:
    FixedAnswerLimits(std::int32_t denominatorLimit, std::int32_t wholeLimit)
        : m_denominatorLimit(denominatorLimit)
        , m_wholeLimit(wholeLimit)
    {
    }
    std::int32_t denominatorLimit() override { return m_denominatorLimit; }
    std::int32_t wholeLimit() override { return m_wholeLimit; }

private:
    std::int32_t m_denominatorLimit;
    std::int32_t m_wholeLimit;
};

// The start-up values of the two limits.
inline constexpr std::int32_t DefaultDenominatorLimit = 36;
inline constexpr std::int32_t DefaultWholeLimit = 25;

// One generation run from ProblemIndex = 0 to ValidCount: draws exactly the type's candidates and
// appends the accepted ones to tables.monai. monai must have been cleared before; printing is the
// caller's.
void runGeneration(ProblemTables& tables, ProblemType type, RandomSource& random, AnswerLimits& limits);

// How the duplicate check finds an equal stored row. Both keep exactly the same rows; the plain scan
// is there to prove it.
enum class DuplicateCheck { Indexed, LinearScan };

// runGeneration with any number of candidates (0 to 100000, the rows of the table), so tests can pin
// single candidates.
void runCandidates(ProblemTables& tables, ProblemType type, RandomSource& random, AnswerLimits& limits,
    std::int32_t count, DuplicateCheck check = DuplicateCheck::Indexed);

} // namespace quorvel
