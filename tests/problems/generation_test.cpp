// SPDX-License-Identifier: GPL-3.0-or-later
// The generation run as a whole: candidate count, empty runs, handler names, gcd.

#include "gcd.h"
#include "generation.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <stdexcept>
#include <string>

using namespace quorvel;

namespace {

// Types whose candidates always make the same number of draws: the calls of R(n) count the candidates,
// whatever the tests and the limits decided about them.
TEST(GenerationRun, DrawsExactlyTheDrawCount)
{
    test::OwnTables t;
    const struct {
        ProblemType type;
        std::int32_t drawCount;
        std::int64_t drawsPerCandidate;
    } cases[] = {
        { ProblemType::Image9, 4000, 4 }, // W, d, n, thinning of A
        { ProblemType::Image17, 4000, 4 }, { ProblemType::Image19, 4000, 4 },
        { ProblemType::Image20, 4000, 5 }, // and the answer-numerator thinning
        { ProblemType::Image2, 4000, 6 }, // order, W, d, n, thinning of A and B
        { ProblemType::Image22, 4000, 6 }, { ProblemType::Image5, 4000, 6 }, { ProblemType::Image25, 4000, 6 },
        { ProblemType::Image3, 40000, 6 }, // two fractions, thinning of A and B
        { ProblemType::Image6, 40000, 6 }, { ProblemType::Image4, 90000, 8 }, // two mixed numbers, thinning of A and B
        { ProblemType::Image24, 40000, 8 }, { ProblemType::Image7, 90000, 6 }, // two mixed numbers, no thinning
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(handlerName(c.type)));
        EXPECT_EQ(drawCount(c.type), c.drawCount);
        // Keeping nothing (every answer denominator is at least 1) must not end the loop early.
        for (std::int32_t denominatorLimit : { DefaultDenominatorLimit, 1 }) {
            t->clearMonai();
            test::CountingRandom random(11);
            FixedAnswerLimits limits(denominatorLimit, DefaultWholeLimit);
            runGeneration(*t, c.type, random, limits);
            EXPECT_EQ(random.draws, c.drawCount * c.drawsPerCandidate);
            EXPECT_EQ(t->ValidCount > 0, denominatorLimit > 1);
        }
    }
}

TEST(GenerationRun, KeepingNothingLeavesEmptyTable)
{
    test::OwnTables t;
    t->clearMonai();
    t->ProblemIndex = 7;
    t->ValidCount = 5;
    Rng random(3);
    FixedAnswerLimits limits(1, DefaultWholeLimit);
    runGeneration(*t, ProblemType::Image16, random, limits);
    EXPECT_EQ(t->ValidCount, 0);
    EXPECT_EQ(t->ProblemIndex, 0);
    for (const Problem& p : t->monai)
        ASSERT_EQ(p, Problem {});
}

TEST(GenerationRun, CandidateCountBeyondTableRefused)
{
    test::OwnTables t;
    Rng random(1);
    FixedAnswerLimits limits(DefaultDenominatorLimit, DefaultWholeLimit);
    EXPECT_THROW(runCandidates(*t, ProblemType::Image3, random, limits, TableRows + 1), std::out_of_range);
    EXPECT_THROW(runCandidates(*t, ProblemType::Image3, random, limits, -1), std::out_of_range);
}

TEST(HandlerNames, RoundTrip)
{
    std::set<std::string_view> names;
    for (ProblemType type : AllProblemTypes) {
        const std::string_view name = handlerName(type);
        EXPECT_TRUE(name.starts_with("Image") && name.ends_with("Click")) << name;
        EXPECT_EQ(typeByHandler(name), type) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), AllProblemTypes.size());
    EXPECT_EQ(handlerName(ProblemType::Image4), "Image4Click");
    EXPECT_EQ(typeByHandler("Image1Click"), std::nullopt);
    EXPECT_EQ(typeByHandler("image4click"), std::nullopt);
}

// The table serves every reduction of a drawn fraction and, through n % d, every gcd of an improper
// numerator (up to 20 * 98 + 97) with a denominator.
TEST(Gcd, TableAgreesWithStandardGcd)
{
    for (std::int32_t d = 1; d < SmallGcdLimit; ++d) {
        for (std::int32_t n = 0; n <= 2057; ++n) {
            ASSERT_EQ(smallGcd(n % d, d), std::gcd(n, d)) << n << ", " << d;
            ASSERT_EQ(gcd(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(d)),
                static_cast<std::uint32_t>(std::gcd(n, d)));
        }
    }
}

} // namespace
