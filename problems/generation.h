#pragma once

#include "random.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// The twenty problem types, named after the handler of their picture.
enum class ProblemType {
    Image9, Image2, Image3, Image4, Image17, Image22, Image23, Image24, Image11, // multiplication
    Image19, Image5, Image6, Image7, Image20, Image25, Image26, Image27, Image12, // division
    Image15, Image16, // mixed operations
};

inline constexpr std::array<ProblemType, 20> AllProblemTypes = { ProblemType::Image9, ProblemType::Image2,
    ProblemType::Image3, ProblemType::Image4, ProblemType::Image17, ProblemType::Image22, ProblemType::Image23,
    ProblemType::Image24, ProblemType::Image11, ProblemType::Image19, ProblemType::Image5, ProblemType::Image6,
    ProblemType::Image7, ProblemType::Image20, ProblemType::Image25, ProblemType::Image26, ProblemType::Image27,
    ProblemType::Image12, ProblemType::Image15, ProblemType::Image16 };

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

// "Image4Click" for ProblemType::Image4, and back.
std::string_view handlerName(ProblemType type);
std::optional<ProblemType> typeByHandler(std::string_view handler);

// Number of candidates the type draws in one run (4000, 40000 or 90000).
std::int32_t drawCount(ProblemType type);

// One generation run from ProblemIndex = 0 to ValidCount: draws exactly the type's candidates and
// appends the accepted ones to monai. monai must have been cleared before; printing is the caller's.
void runGeneration(ProblemType type, RandomSource& random, AnswerLimits& limits);

// How the duplicate check finds an equal stored row. Both keep exactly the same rows; the plain scan
// is there to prove it.
enum class DuplicateCheck { Indexed, LinearScan };

// runGeneration with any number of candidates (0 to 90000), so tests can pin single candidates.
void runCandidates(ProblemType type, RandomSource& random, AnswerLimits& limits, std::int32_t count,
    DuplicateCheck check = DuplicateCheck::Indexed);

} // namespace quorvel
