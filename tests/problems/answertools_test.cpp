// SPDX-License-Identifier: GPL-3.0-or-later
#include "answertools.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

using namespace quorvel;

namespace {

using Slots = Problem::Slots;

// Slots 7..13 start at 99 so that every value the calculation must write is seen to be written.
constexpr std::int32_t Stale = 99;

struct AnswerCase {
    const char* name;
    Slots in; // AWhole ANum ADen BWhole BNum BDen Op; the rest is filled with Stale
    Slots expected;
};

// Columns: A (whole num den), B (whole num den), Op, answer (whole num den), ReducedMark,
// WholeOperandMark, WholePartMark, FractionWholeMark, two spare slots (never touched).
const AnswerCase answerCases[] = {
    // Operands go back as 1/2 and 1/2; 1/4 needs no reduction of its own.
    { "HalvesTimesHalves", { 0, 2, 4, 0, 3, 6, 1 }, { 0, 1, 2, 0, 1, 2, 1, 0, 1, 4, 0, 0, 0, 0, 7, 8 } },
    // 6/12 reduces to 1/2.
    { "ProductReduced", { 0, 2, 3, 0, 3, 4, 1 }, { 0, 2, 3, 0, 3, 4, 1, 0, 1, 2, 1, 0, 0, 0, 7, 8 } },
    // B = 3 over 7 gives NB = 21: 42/35 = 1 7/35 = 1 1/5; every mark set.
    { "FractionTimesWhole", { 0, 2, 5, 3, 0, 7, 1 }, { 0, 2, 5, 3, 0, 7, 1, 1, 1, 5, 1, 1, 1, 1, 7, 8 } },
    // 1/2 x (2 over 5) = 10/10: a whole answer keeps the unreduced denominator 10.
    { "WholeAnswerKeepsDenominator", { 0, 2, 4, 2, 0, 5, 1 }, { 0, 1, 2, 2, 0, 5, 1, 1, 0, 10, 0, 1, 1, 1, 7, 8 } },
    // The whole number first: 4 over 3 x 1/6 = 12/18 = 2/3.
    { "WholeTimesFraction", { 4, 0, 3, 0, 1, 6, 1 }, { 4, 0, 3, 0, 1, 6, 1, 0, 2, 3, 1, 1, 1, 1, 7, 8 } },
    // A whole number times a mixed number is not a bare fraction times a whole: 18/4 = 4 1/2.
    { "WholeTimesMixed", { 3, 0, 2, 1, 1, 2, 1 }, { 3, 0, 2, 1, 1, 2, 1, 4, 1, 2, 1, 1, 1, 0, 7, 8 } },
    // 24/12 = 2, denominator 12 kept.
    { "QuotientWhole", { 0, 3, 4, 0, 3, 8, 2 }, { 0, 3, 4, 0, 3, 8, 2, 2, 0, 12, 0, 0, 0, 0, 7, 8 } },
    // 7/3 : 3/2 = 14/9 = 1 5/9.
    { "MixedByMixed", { 2, 1, 3, 1, 1, 2, 2 }, { 2, 1, 3, 1, 1, 2, 2, 1, 5, 9, 0, 0, 1, 0, 7, 8 } },
    // Dividing by zero forms no quotient: the answer is left 0, 0, 0.
    { "DivideByZero", { 0, 3, 4, 0, 0, 5, 2 }, { 0, 3, 4, 0, 0, 5, 2, 0, 0, 0, 0, 1, 0, 0, 7, 8 } },
};

TEST(AnswerCalculation, CasesOnTheCurrentSozaiRow)
{
    test::OwnTables t;
    constexpr std::int32_t k = 7;
    for (const auto& c : answerCases) {
        SCOPED_TRACE(c.name);
        Slots in = c.in;
        std::fill(in.begin() + 7, in.begin() + 14, Stale);
        in[14] = 7;
        in[15] = 8;
        t->sozai.fill(Problem {});
        row(t->sozai, k) = Problem::fromSlots(in);
        t->ProblemIndex = k;

        calculateSozaiAnswer(*t);

        EXPECT_EQ(row(t->sozai, k).toSlots(), c.expected);
        EXPECT_EQ(row(t->sozai, k - 1), Problem {});
        EXPECT_EQ(row(t->sozai, k + 1), Problem {});
        EXPECT_EQ(t->ProblemIndex, k);
    }
}

// Logs every random draw and window access as one string: 'R' a draw, 'o' the operation, 'd' and
// 'w' the two limits, "#n" a shown count.
struct EventLog {
    std::string events;
};

class LoggingRandom final : public RandomSource {
public:
    LoggingRandom(RandomSource& inner, EventLog& log)
        : m_inner(inner)
        , m_log(log)
    {
    }
    std::int32_t R(std::int32_t n) override
    {
        const std::int32_t value = m_inner.R(n);
        m_log.events += 'R';
        return value;
    }

private:
    RandomSource& m_inner;
    EventLog& m_log;
};

class FakeWindow final : public SampleSetWindow {
public:
    FakeWindow(std::int32_t denominatorLimit, std::int32_t wholeLimit, EventLog* log = nullptr)
        : m_denominatorLimit(denominatorLimit)
        , m_wholeLimit(wholeLimit)
        , m_log(log)
    {
    }

    // Operations handed out one per read; after the list runs out, laterOperation.
    std::vector<std::int32_t> operations;
    std::int32_t laterOperation = 1;
    std::vector<std::int32_t> counts;

    std::int32_t operation() override
    {
        note("o");
        return m_operationReads < operations.size() ? operations[m_operationReads++] : laterOperation;
    }
    std::int32_t denominatorLimit() override
    {
        note("d");
        return m_denominatorLimit;
    }
    std::int32_t wholeLimit() override
    {
        note("w");
        return m_wholeLimit;
    }
    void showCount(std::int32_t count) override
    {
        note("#" + std::to_string(count));
        counts.push_back(count);
    }

private:
    void note(const std::string& event)
    {
        if (m_log)
            m_log->events += event;
    }

    std::int32_t m_denominatorLimit;
    std::int32_t m_wholeLimit;
    EventLog* m_log;
    std::size_t m_operationReads = 0;
};

// Each candidate is nine draws: A's whole (R(20)+2, then R(10) < 3 drops it), A's denominator (R(97)+2)
// and numerator, the same for B, and R(10) < 5 dropping both wholes. The stream ends inside the
// seventh candidate, which stops the run where it stands.
TEST(SampleSet, PinnedDrawsLimitsAndDuplicates)
{
    test::OwnTables t;
    // clang-format off
    const std::vector<std::uint64_t> stream = {
        // 12 1/3 and 5 1/7 with both wholes dropped: 1/3 x 1/7 = 1/21, denominator one above 20.
        10, 9, 1, 1, 3, 9, 5, 1, 4,
        // 2 3/4 x 1/5 (B's whole dropped) = 11/20: denominator at the limit, accepted as row 1.
        0, 3, 2, 3, 7, 2, 3, 1, 5,
        // 8 over 2 x 2 1/2 = 20: whole part at the limit, accepted as row 2.
        6, 9, 0, 0, 0, 9, 0, 1, 9,
        // 6 over 2 x 3 1/2 = 21: whole part one above 20.
        4, 9, 0, 0, 1, 9, 0, 1, 9,
        // 2 6/8 x 2/10 reduces to row 1's operands: a duplicate.
        0, 9, 6, 6, 0, 0, 8, 2, 9,
        // 3/4 : 0 (the operation read as divide): second operand zero, rejected without a quotient.
        0, 0, 2, 3, 0, 0, 5, 0, 9,
    };
    // clang-format on
    ReplayRandom replay(stream);
    EventLog log;
    LoggingRandom random(replay, log);
    FakeWindow window(20, 20, &log);
    window.operations = { 1, 1, 1, 1, 1, 2 };

    t->sozai.fill(Problem {});
    row(t->sozai, 10000).AWhole = 5; // cleared at the start
    row(t->sozai, 10001).AWhole = 5; // beyond the set: kept
    t->ValidCount = 123;

    EXPECT_THROW(buildSampleSet(*t, random, window), ReplayRandom::Exhausted);

    const std::string candidate = "RRRRRRRRRodw";
    EXPECT_EQ(log.events, "dw" + candidate + candidate + "#2" + candidate + "#3" + candidate + candidate + candidate);
    EXPECT_EQ(t->ProblemIndex, 3);
    EXPECT_EQ(t->ValidCount, 123);
    EXPECT_EQ(row(t->sozai, 1).toSlots(), (Slots { 2, 3, 4, 0, 1, 5, 1, 0, 11, 20, 0, 0, 1, 0, 0, 0 }));
    EXPECT_EQ(row(t->sozai, 2).toSlots(), (Slots { 8, 0, 2, 2, 1, 2, 1, 20, 0, 4, 0, 1, 1, 0, 0, 0 }));
    EXPECT_EQ(row(t->sozai, 3).toSlots(), (Slots { 0, 3, 4, 0, 0, 7, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0 }));
    EXPECT_EQ(row(t->sozai, 10000), Problem {});
    EXPECT_EQ(row(t->sozai, 10001).AWhole, 5);
}

// A full set from a fixed seed, checked row by row against exact fractions.
TEST(SampleSet, FullSetFromFixedSeed)
{
    test::OwnTables t;
    for (const std::int32_t operation : { 1, 2 }) {
        SCOPED_TRACE(operation == 1 ? "multiply" : "divide");
        constexpr std::int32_t denominatorLimit = 36;
        constexpr std::int32_t wholeLimit = 25;
        Rng rng(20240611);
        FakeWindow window(denominatorLimit, wholeLimit);
        window.laterOperation = operation;
        t->sozai.fill(Problem {});

        buildSampleSet(*t, rng, window);

        EXPECT_EQ(t->ProblemIndex, 10000);
        EXPECT_EQ(t->ValidCount, 10000);
        EXPECT_EQ(row(t->sozai, 10000), Problem {});
        std::vector<std::int32_t> expectedCounts(SampleSetSize);
        std::iota(expectedCounts.begin(), expectedCounts.end(), 2);
        EXPECT_EQ(window.counts, expectedCounts);

        std::vector<std::tuple<int, int, int, int, int, int>> operands;
        int failures = 0;
        for (std::int32_t k = 1; k <= SampleSetSize && failures < 5; ++k) {
            const Problem& p = row(t->sozai, k);
            SCOPED_TRACE("row " + std::to_string(k));
            operands.emplace_back(p.AWhole, p.ANum, p.ADen, p.BWhole, p.BNum, p.BDen);

            const bool ok = [&] {
                if (p.Op != operation || p.Spare14 != 0 || p.Spare15 != 0)
                    return false;
                if ((p.AWhole == 0 && p.ANum == 0) || (p.BWhole == 0 && p.BNum == 0) || (p.ANum == 0 && p.BNum == 0))
                    return false;
                if (std::gcd(p.ANum, p.ADen) != 1 && p.ANum != 0)
                    return false;
                if (std::gcd(p.BNum, p.BDen) != 1 && p.BNum != 0)
                    return false;
                if (p.AnsDen < 1 || p.AnsDen > denominatorLimit || p.AnsWhole < 0 || p.AnsWhole > wholeLimit)
                    return false;
                if (p.AnsNum < 0 || p.AnsNum >= p.AnsDen || (p.AnsNum > 0 && std::gcd(p.AnsNum, p.AnsDen) != 1))
                    return false;
                const test::Fraction a = test::operandA(p);
                const test::Fraction b = test::operandB(p);
                if (!(test::answerOf(p) == test::apply(a, operation, b)))
                    return false;
                // The fraction part was reduced exactly when its denominator moved off the unreduced one.
                const std::int64_t unreduced = operation == 1 ? a.den * b.den : a.den * b.num;
                return p.CWhole == (p.AnsNum > 0 && p.AnsDen != unreduced ? 1 : 0);
            }();
            if (!ok) {
                ++failures;
                ADD_FAILURE() << ::testing::PrintToString(p.toSlots());
            }
        }
        std::sort(operands.begin(), operands.end());
        EXPECT_EQ(std::adjacent_find(operands.begin(), operands.end()), operands.end()) << "duplicate operands";
    }
}

// The hidden tools check what they need rather than read outside the table or loop for ever.
TEST(HiddenTools, DoNothingWithoutARowOrWithALimitBelowOne)
{
    test::OwnTables t;
    row(t->sozai, 1) = { 0, 2, 4, 0, 3, 6, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    t->ProblemIndex = 0;
    calculateSozaiAnswer(*t);
    EXPECT_EQ(row(t->sozai, 1).ANum, 2) << "nothing is calculated at cursor 0";

    for (const auto& [denominatorLimit, wholeLimit] :
        { std::pair { 0, 20 }, std::pair { 20, 0 }, std::pair { -5, -5 } }) {
        SCOPED_TRACE(std::to_string(denominatorLimit) + "/" + std::to_string(wholeLimit));
        EventLog log;
        Rng rng(1);
        LoggingRandom random(rng, log);
        FakeWindow window(denominatorLimit, wholeLimit, &log);
        t->ProblemIndex = 7;
        buildSampleSet(*t, random, window);
        EXPECT_EQ(t->ProblemIndex, 7);
        EXPECT_EQ(log.events.find('R'), std::string::npos) << "no candidate is drawn";
        EXPECT_EQ(row(t->sozai, 1).ANum, 2) << "sozai is left as it was";
    }
}

TEST(SampleCopy, CopiesFirstFiftyThousandRowsOnly)
{
    test::OwnTables t;
    for (std::int32_t k = 1; k <= TableRows; ++k) {
        Slots s;
        std::iota(s.begin(), s.end(), k);
        row(t->sozai, k) = Problem::fromSlots(s);
        row(t->monai, k) = Problem::fromSlots(Slots { -k });
    }
    const std::vector<Problem> sozaiBefore(t->sozai.begin(), t->sozai.end());
    t->ProblemIndex = 17;
    t->ValidCount = 42;

    copySampleSetToMonai(*t);

    for (std::int32_t k = 1; k <= TableRows; ++k) {
        const Problem expected = k <= SampleCopyRows ? row(t->sozai, k) : Problem::fromSlots(Slots { -k });
        if (row(t->monai, k) != expected) {
            ADD_FAILURE() << "row " << k << ": " << ::testing::PrintToString(row(t->monai, k).toSlots());
            break;
        }
    }
    EXPECT_TRUE(std::equal(t->sozai.begin(), t->sozai.end(), sozaiBefore.begin()));
    EXPECT_EQ(t->ProblemIndex, 17);
    EXPECT_EQ(t->ValidCount, 42);
}

} // namespace
