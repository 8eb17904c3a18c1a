// SPDX-License-Identifier: GPL-3.0-or-later
// Whole generation runs of every type over several seeds, each stored row checked against an independent
// computation with exact fractions; and the indexed duplicate check against the plain scan.

#include "generation.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

using test::apply;
using test::Fraction;
using test::operandA;
using test::operandB;
using test::operandC;

// The answer's denominator before any cancellation, as the operands are written.
std::int64_t unreducedDenominator(const Problem& p)
{
    // Dividing by x multiplies by its reciprocal, so x's numerator goes into the denominator
    // there, and its denominator when multiplying.
    auto factor = [](std::int32_t op, Fraction x) { return op == 1 ? x.den : x.num; };
    // Nothing is cancelled here: 1 1/2 x 2/3 gives 2 * 3 = 6, and 2 1/3 / 1/4 gives 3 * 1 = 3,
    // since 1 is the numerator of 1/4.
    std::int64_t d = p.ADen * factor(p.Op, operandB(p));
    if (p.Op2 != 0)
        d *= factor(p.Op2, operandC(p));
    return d;
}

// The shape a stored operand must have, after the generator's own reduction. hasShape holds the
// exact ranges.
enum class Kind {
    WholeNumber, // 2..21 over 1
    SmallFraction, // n/d in lowest terms, n 1..37, d 2..38, proper or improper
    Proper, // n/d in lowest terms, d up to 98
    Mixed, // whole 1..20 and a proper fraction
    AnyShape, // whole 1..19 keeping a denominator 2..98, or whole 0..19 and a proper fraction
};

// What gcd the product or quotient must have before cancelling: 1 for AlreadyLowest, more than 1
// for NeedsReduction. None skips the test.
enum class Rule { None, AlreadyLowest, NeedsReduction };

// How the answer slots must be written. The forms differ mainly in what a whole answer looks like
// and in whether a value above 1 is split into whole and fraction.
enum class Form { Mixed, Improper, ImproperOrWhole, FractionPartAlone };

// What rowFault and comparedSlots need to know about one type. Both EveryType tests take one of
// these as their parameter.
struct Expectation {
    ProblemType type;
    Kind a;
    Kind b; // for the fraction-and-whole types: one of a and b is a whole number, the other proper
    std::int32_t op; // 0: drawn per row
    Rule rule;
    Form form;
    // When set, C must be a filled operand and Op2 a sign. Otherwise these slots must be zero, and
    // the default lets the two-operand rows leave the flag out.
    bool threeOperands = false;
};

using T = ProblemType;
// A type is exercised by the EveryType tests through its row here, so a new type needs a row of
// its own.
const Expectation Expectations[] = {
    { T::Image9, Kind::SmallFraction, Kind::WholeNumber, 1, Rule::AlreadyLowest, Form::Improper },
    { T::Image2, Kind::Proper, Kind::WholeNumber, 1, Rule::AlreadyLowest, Form::Mixed },
    { T::Image3, Kind::Proper, Kind::Proper, 1, Rule::AlreadyLowest, Form::Mixed },
    { T::Image4, Kind::Mixed, Kind::Mixed, 1, Rule::AlreadyLowest, Form::Mixed },
    { T::Image17, Kind::SmallFraction, Kind::WholeNumber, 1, Rule::NeedsReduction, Form::ImproperOrWhole },
    { T::Image22, Kind::Proper, Kind::WholeNumber, 1, Rule::NeedsReduction, Form::Mixed },
    { T::Image23, Kind::Proper, Kind::Proper, 1, Rule::NeedsReduction, Form::Mixed },
    { T::Image24, Kind::Mixed, Kind::Mixed, 1, Rule::NeedsReduction, Form::Mixed },
    { T::Image11, Kind::AnyShape, Kind::AnyShape, 1, Rule::None, Form::Mixed },
    { T::Image19, Kind::SmallFraction, Kind::WholeNumber, 2, Rule::AlreadyLowest, Form::Improper },
    { T::Image5, Kind::Proper, Kind::WholeNumber, 2, Rule::AlreadyLowest, Form::Mixed },
    { T::Image6, Kind::Proper, Kind::Proper, 2, Rule::AlreadyLowest, Form::Mixed },
    { T::Image7, Kind::Mixed, Kind::Mixed, 2, Rule::AlreadyLowest, Form::Mixed },
    { T::Image20, Kind::SmallFraction, Kind::WholeNumber, 2, Rule::NeedsReduction, Form::Improper },
    { T::Image25, Kind::Proper, Kind::WholeNumber, 2, Rule::NeedsReduction, Form::Mixed },
    { T::Image26, Kind::Proper, Kind::Proper, 2, Rule::NeedsReduction, Form::Mixed },
    { T::Image27, Kind::Mixed, Kind::Mixed, 2, Rule::NeedsReduction, Form::Mixed },
    { T::Image12, Kind::AnyShape, Kind::AnyShape, 2, Rule::None, Form::Mixed },
    { T::Image15, Kind::AnyShape, Kind::AnyShape, 0, Rule::None, Form::FractionPartAlone },
    { T::Image16, Kind::AnyShape, Kind::AnyShape, 0, Rule::None, Form::FractionPartAlone, true },
};

// gcd(0, d) is d, so a zero numerator counts as lowest only over 1. Whole values are therefore
// sorted out before this is asked.
bool lowest(std::int32_t n, std::int32_t d) { return std::gcd(n, d) == 1; }

bool hasShape(Kind kind, std::int32_t whole, std::int32_t num, std::int32_t den)
{
    // No default case: a value outside the enumerators ends at the final return and counts as a
    // mismatch.
    switch (kind) {
    case Kind::WholeNumber:
        return whole >= 2 && whole <= 21 && num == 0 && den == 1;
    case Kind::SmallFraction:
        return whole == 0 && num >= 1 && num <= 37 && den >= 2 && den <= 38 && lowest(num, den);
    case Kind::Proper:
        return whole == 0 && num >= 1 && num < den && den <= 98 && lowest(num, den);
    case Kind::Mixed:
        return whole >= 1 && whole <= 20 && num >= 1 && num < den && den <= 98 && lowest(num, den);
    case Kind::AnyShape:
        if (den < 2 || den > 98 || whole < 0 || whole > 19)
            return false;
        // A whole number may keep its drawn denominator, so 4 0/7 passes, but 0 0/7 fails because
        // no operand may be zero. With a numerator, 1/2 passes and 2/4 does not.
        return num == 0 ? whole >= 1 : num < den && lowest(num, den);
    }
    return false;
}

// Goes by the numerator alone, because a whole operand of the AnyShape types is stored over a
// denominator such as 7 and not over 1.
bool isWhole(std::int32_t num) { return num == 0; }

// Everything one stored row of a type must satisfy; an empty string when it does.
std::string rowFault(const Expectation& e, const Problem& p, std::int32_t denominatorLimit, std::int32_t wholeLimit)
{
    // SmallFraction types also pair with a whole number, but there the fraction must be A. Only
    // the Proper and WholeNumber pairing may come in either order.
    const bool wholeAndFraction = e.b == Kind::WholeNumber && e.a == Kind::Proper;
    if (wholeAndFraction) {
        // A's shape decides what B must be. Two whole numbers fail, because B then has numerator 0
        // and is not Proper.
        const bool aWhole = hasShape(Kind::WholeNumber, p.AWhole, p.ANum, p.ADen);
        if (!(aWhole ? hasShape(Kind::Proper, p.BWhole, p.BNum, p.BDen)
                     : hasShape(Kind::Proper, p.AWhole, p.ANum, p.ADen)
                        && hasShape(Kind::WholeNumber, p.BWhole, p.BNum, p.BDen)))
            return "operand shapes";
    } else if (!hasShape(e.a, p.AWhole, p.ANum, p.ADen) || !hasShape(e.b, p.BWhole, p.BNum, p.BDen)) {
        return "operand shapes";
    }
    // Two-operand types must leave C entirely zero, so stray values from a three-operand path
    // would show up here.
    if (e.threeOperands ? !hasShape(Kind::AnyShape, p.CWhole, p.CNum, p.CDen)
                        : (p.CWhole != 0 || p.CNum != 0 || p.CDen != 0))
        return "third operand";
    // An expected op of 0 means the sign is drawn per row, so either sign is accepted but nothing
    // else.
    if (e.op != 0 ? p.Op != e.op : (p.Op != 1 && p.Op != 2))
        return "Op";
    if (e.threeOperands ? (p.Op2 != 1 && p.Op2 != 2) : p.Op2 != 0)
        return "Op2";
    if (p.Spare14 != 0 || p.Spare15 != 0)
        return "spare slots";

    // Type-specific tests.
    const int wholeOperands = isWhole(p.ANum) + isWhole(p.BNum) + (e.threeOperands ? isWhole(p.CNum) : 0);
    // At most one operand may be whole, with C counted for three operands: 3 x 1/4 x 5 has two and
    // must not be stored.
    if (e.a == Kind::AnyShape && wholeOperands > 1)
        return "two whole-number operands";
    // Image19 bounds denominator times whole number, the other SmallFraction types numerator times
    // whole number. 3/19 / 5 gives 95 and passes, 3/20 / 5 gives 100 and does not.
    if (e.a == Kind::SmallFraction && (e.type == T::Image19 ? p.ADen : p.ANum) * p.BWhole > 99)
        return "the 99 bound";

    // Evaluated strictly left to right: 1/2 / 3/4 x 1 1/3 is first 2/3 and then 8/9.
    Fraction value = apply(operandA(p), p.Op, operandB(p));
    if (e.threeOperands)
        value = apply(value, p.Op2, operandC(p));
    // Tested before the answer is turned into a fraction, so that a denominator of 0 is reported
    // as a slot fault and does not enter the arithmetic.
    if (p.AnsDen < 1 || p.AnsNum < 0 || p.AnsWhole < 0)
        return "answer slots";
    if (!(test::answerOf(p) == value))
        return "answer value";
    // Both limits are exclusive: with a denominator limit of 36, 35 may be stored and 36 may not.
    if (p.AnsDen >= denominatorLimit || p.AnsWhole >= wholeLimit)
        return "answer limits";

    // The product or quotient as written, before any cancellation.
    if (!e.threeOperands && e.rule != Rule::None) {
        // The rule concerns the uncancelled result. 3/4 x 6 is 18/4 with gcd 2, so it belongs to a
        // NeedsReduction type, while 3/4 x 5 is 15/4 and belongs to an AlreadyLowest type.
        const Fraction a = operandA(p);
        const Fraction b = operandB(p);
        const Fraction raw
            = p.Op == 1 ? Fraction { a.num * b.num, a.den * b.den } : Fraction { a.num * b.den, a.den * b.num };
        const bool coprime = std::gcd(raw.num, raw.den) == 1;
        // Comparing the two booleans catches both directions: a common factor under AlreadyLowest
        // and a missing one under NeedsReduction.
        if (coprime != (e.rule == Rule::AlreadyLowest))
            return "reduction rule";
    }

    const bool wholeAnswer = p.AnsNum == 0;
    switch (e.form) {
    case Form::Mixed:
        // A whole answer must be written over 1, like 2 0/1. Any other needs a proper fraction in
        // lowest terms, like 3 11/15.
        if (wholeAnswer ? p.AnsDen != 1 : (p.AnsNum >= p.AnsDen || !lowest(p.AnsNum, p.AnsDen)))
            return "mixed-number answer";
        break;
    case Form::ImproperOrWhole:
        // 3/4 x 8 passes here as 6 0/1. An answer that is not in this form must satisfy the
        // improper test below, as 9/2 does.
        if (wholeAnswer && p.AnsDen == 1 && p.AnsWhole >= 1)
            break;
        [[fallthrough]];
    case Form::Improper:
        // The denominator of at least 2 keeps whole values out of this form, and the whole slot
        // stays 0 even when the value is above 1.
        if (p.AnsWhole != 0 || p.AnsNum < 1 || p.AnsNum > 99 || p.AnsDen < 2 || !lowest(p.AnsNum, p.AnsDen))
            return "improper answer";
        break;
    case Form::FractionPartAlone:
        // A whole answer keeps the uncancelled denominator: 1 1/2 x 2/3 is stored as 1 0/6. With a
        // remainder the fraction part is reduced as usual.
        if (wholeAnswer ? p.AnsDen != unreducedDenominator(p) : (p.AnsNum >= p.AnsDen || !lowest(p.AnsNum, p.AnsDen)))
            return "answer fraction part";
        break;
    }
    return {};
}

// Slots 0..5, then Op, then 10..13 when the type compares them; zero otherwise.
using Key = std::array<std::int32_t, 11>;
// Two rows of one type are duplicates when these keys are equal. Denominators of whole operands
// take part, so 3 0/17 and 3 0/19 are different operands.
Key comparedSlots(const Problem& p, const Expectation& e)
{
    Key key { p.AWhole, p.ANum, p.ADen, p.BWhole, p.BNum, p.BDen };
    // A type with a fixed sign has the same Op in each row, so the slot matters only where the
    // sign is drawn.
    if (e.op == 0)
        key[6] = p.Op;
    if (e.threeOperands) {
        key[7] = p.CWhole;
        key[8] = p.CNum;
        key[9] = p.CDen;
        key[10] = p.Op2;
    }
    return key;
}

struct Limits {
    std::int32_t denominator;
    std::int32_t whole;
};
// The wide setting lets through rows that the defaults would drop, so larger answers and fuller
// tables are checked too.
constexpr Limits LimitSettings[] = { { DefaultDenominatorLimit, DefaultWholeLimit }, { 9999, 9999 } };

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Expectation. Failures then show the handler name instead of raw bytes.
void PrintTo(const Expectation& e, std::ostream* os) { *os << handlerName(e.type); }

class EveryType : public testing::TestWithParam<Expectation> { };

TEST_P(EveryType, StoredRowsAreExactAndFollowTheirType)
{
    test::OwnTables t;
    const Expectation& e = GetParam();
    for (const Limits& limits : LimitSettings) {
        for (std::uint64_t seed : { 1u, 2u, 3u }) {
            SCOPED_TRACE("limits " + std::to_string(limits.denominator) + "/" + std::to_string(limits.whole) + ", seed "
                + std::to_string(seed));
            // The check of the rows after the last stored one relies on starting from an empty
            // table.
            t->clearMonai();
            Rng random(seed);
            FixedAnswerLimits answerLimits(limits.denominator, limits.whole);
            runGeneration(*t, e.type, random, answerLimits);

            // Without this an empty table would pass, since the loop over stored rows would have
            // nothing to check.
            ASSERT_GT(t->ValidCount, 0);
            ASSERT_EQ(t->ProblemIndex, t->ValidCount);
            std::vector<Key> keys;
            // Rows are numbered from 1, so the last stored row is ValidCount itself.
            for (std::int32_t k = 1; k <= t->ValidCount; ++k) {
                const Problem& p = row(t->monai, k);
                const std::string fault = rowFault(e, p, limits.denominator, limits.whole);
                ASSERT_EQ(fault, "") << "row " << k << ": " << testing::PrintToString(p);
                keys.push_back(comparedSlots(p, e));
            }
            // Sorting puts equal keys next to each other, so one pass over neighbours finds any
            // duplicate.
            std::sort(keys.begin(), keys.end());
            EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "rows equal in the compared slots";
            for (std::int32_t k = t->ValidCount + 1; k <= TableRows; ++k)
                ASSERT_EQ(row(t->monai, k), Problem {}) << "row " << k;
        }
    }
}

// The index must keep exactly the rows the plain scan keeps. The scan is quadratic, so the big types
// run a part of their candidates; that still stores thousands of rows at 9999/9999, enough for the
// index to grow several times.
TEST_P(EveryType, IndexedDuplicateCheckKeepsWhatTheScanKeeps)
{
    test::OwnTables t;
    const Expectation& e = GetParam();
    // Types with 4000 candidates run in full, those with 40000 or 90000 stop at 6000.
    const std::int32_t count = std::min(drawCount(e.type), 6000);
    for (const Limits& limits : LimitSettings) {
        for (std::uint64_t seed : { 7u, 8u }) {
            SCOPED_TRACE("limits " + std::to_string(limits.denominator) + ", seed " + std::to_string(seed));
            FixedAnswerLimits answerLimits(limits.denominator, limits.whole);

            t->clearMonai();
            Rng scanRandom(seed);
            runCandidates(*t, e.type, scanRandom, answerLimits, count, DuplicateCheck::LinearScan);
            // Copied out because the second run clears and refills the same table.
            const std::vector<Problem> scanned(t->monai.begin(), t->monai.begin() + t->ValidCount);

            t->clearMonai();
            // The same seed replays the same candidates, so the duplicate check is the only thing
            // that differs between the two runs.
            Rng indexRandom(seed);
            runCandidates(*t, e.type, indexRandom, answerLimits, count, DuplicateCheck::Indexed);
            // Equal counts must hold first, since the comparison below covers only as many rows as
            // the scan kept. It also demands the same order.
            ASSERT_EQ(t->ValidCount, static_cast<std::int32_t>(scanned.size()));
            EXPECT_TRUE(std::equal(scanned.begin(), scanned.end(), t->monai.begin()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, EveryType, testing::ValuesIn(Expectations),
    [](const auto& info) { return test::testNameOf(info.param.type); });

} // namespace
