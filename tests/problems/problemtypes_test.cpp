// SPDX-License-Identifier: GPL-3.0-or-later
// Single candidates of each problem type, pinned draw by draw: stored with these slots, or rejected.

#include "generation.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quorvel;
using test::Draw;
using test::Script;

namespace {

// An R(10) that no "r < k" test rejects.
constexpr std::int32_t Pass = 9;

// Joins scripts in the order the draws are made. The left side is a copy, so a script can be
// appended to itself, as in accepted + accepted.
Script operator+(Script a, const Script& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each entry of a script pairs the bound of a draw with the value it returns. This one is a single
// R(10), used for thinning, whole-part and sign draws.
Script tenth(std::int32_t r) { return { { 10, r } }; }

// w = R(20) + 2, d = R(37) + 2, n = R(37) + 1, then A's thinning.
Script fractionTimesWhole(std::int32_t n, std::int32_t d, std::int32_t w, std::int32_t thinA = Pass)
{
    // Undoes the offsets so that callers write the fraction they mean: 3/4 x 5 becomes 3 of 20, 2
    // of 37, 2 of 37. The draws come in the order w, d, n, unlike the parameters, and the fraction
    // is given as drawn, before any reduction.
    return { { 20, w - 2 }, { 37, d - 2 }, { 37, n - 1 }, { 10, thinA } };
}

// s = R(10) (5 and up: whole number first), w, d, n, then thinning of A and of B.
Script fractionAndWhole(bool wholeFirst, std::int32_t w, std::int32_t n, std::int32_t d)
{
    // 5 and 4 are the values on either side of the order test. The numerator's bound depends on
    // the denominator, so d has to be drawn first: 2/5 becomes 3 of 97, then 1 of 4.
    return { { 10, wholeFirst ? 5 : 4 }, { 20, w - 2 }, { 97, d - 2 }, { d - 1, n - 1 }, { 10, Pass }, { 10, Pass } };
}

// Gives only the operand draws, each denominator before its numerator: 2/3 becomes 1 of 97, then 1
// of 2. Callers append the thinning draws, and the cross draw where a type makes one.
Script twoFractions(std::int32_t an, std::int32_t ad, std::int32_t bn, std::int32_t bd)
{
    return { { 97, ad - 2 }, { ad - 1, an - 1 }, { 97, bd - 2 }, { bd - 1, bn - 1 } };
}

// Whole parts run from 1 to 20, so 2 2/3 becomes 1 of 20, 1 of 97, 1 of 2. Thinning is left to the
// caller because Image7 makes no such draws while Image4 makes two.
Script twoMixed(std::int32_t aw, std::int32_t an, std::int32_t ad, std::int32_t bw, std::int32_t bn, std::int32_t bd)
{
    return { { 20, aw - 1 }, { 97, ad - 2 }, { ad - 1, an - 1 }, { 20, bw - 1 }, { 97, bd - 2 }, { bd - 1, bn - 1 } };
}

// An operand of the various-shapes and mixed-operation types as first drawn: whole R(20), denominator,
// numerator R(d - 1); zeroWhole makes the second pass clear the whole part (its R(10) draws 1), else that
// pass draws keptDraw; redrawn is the third pass's numerator when the operand came out as zero.
struct Operand {
    // Used as drawn, without an offset, so 0 is possible and 19 is the largest.
    std::int32_t whole;
    // Also without an offset: the first pass gives 0 to den - 2, so a numerator of 0 makes a whole
    // number or a zero operand.
    std::int32_t num;
    std::int32_t den;
    // Scripts a 1 in the second pass, which turns 4 1/7 into 1/7. With num 0 the operand becomes
    // zero and needs redrawn as well.
    bool zeroWhole = false;
    // Needed only when the operand ends up as zero, and then at least 1, because the script holds
    // redrawn - 1.
    std::int32_t redrawn = 0;
    // Ignored when zeroWhole is set. The value 2 is the smallest that keeps the whole part, and
    // one case uses it to pin that edge.
    std::int32_t keptDraw = Pass;
};

// Builds the draws in three passes over all operands instead of operand by operand. The grouping
// must match the order in which the generator draws, or bounds and values no longer line up.
Script anyShapes(std::initializer_list<Operand> operands)
{
    Script script;
    for (const Operand& x : operands)
        script = script + Script { { 20, x.whole }, { 97, x.den - 2 }, { x.den - 1, x.num } };
    // Each operand gets this draw, even one whose whole part is already 0.
    for (const Operand& x : operands)
        script = script + tenth(x.zeroWhole ? 1 : x.keptDraw);
    for (const Operand& x : operands) {
        // Mirrors the generator's test for a zero operand. { 7, 0, 3, true, 2 } loses its whole
        // part and becomes 0/3, so a draw of 1 of 2 follows and gives 2/3.
        if ((x.zeroWhole || x.whole == 0) && x.num == 0)
            script = script + Script { { x.den - 1, x.redrawn - 1 } };
    }
    return script;
}

// The sign draw multiplies from 5 up, so Pass selects multiplication.
Script times() { return tenth(Pass); }
// Any draw below 5 divides. The edge values 4 and 5 are pinned by separate Image15 cases.
Script divide() { return tenth(0); }

// One candidate with its complete list of draws and the row it must leave behind.
struct Case {
    // Becomes part of the test name, so within one type the names must still differ once
    // punctuation is replaced by underscores.
    const char* name;
    ProblemType type;
    // Must hold exactly the draws the candidate makes, including those of a rejected one: the test
    // fails on leftover draws too.
    Script script;
    std::optional<Problem> stored; // nullopt: rejected
    // Raised to 9999 in cases about another rule, so that a rejection there cannot come from a
    // limit.
    std::int32_t denominatorLimit = DefaultDenominatorLimit;
    // Exclusive like the denominator limit: a whole answer of 46 is rejected at 46 and stored at
    // 47.
    std::int32_t wholeLimit = DefaultWholeLimit;
};

using T = ProblemType;
// Converts to an empty optional, so the table can state a rejection in the place of a row.
constexpr auto Rejected = std::nullopt;

// Rows: A (whole, num, den), B, Op, answer (whole, num, den), C, Op2.
const Case Cases[] = {
    // Proper or improper fraction times a whole number.
    { "fifteen quarters stay improper", T::Image9, fractionTimesWhole(3, 4, 5),
        Problem { 0, 3, 4, 5, 0, 1, 1, 0, 15, 4 } },
    { "improper operand", T::Image9, fractionTimesWhole(7, 3, 2), Problem { 0, 7, 3, 2, 0, 1, 1, 0, 14, 3 } },
    { "3/4 x 6 needs reduction", T::Image9, fractionTimesWhole(3, 4, 6), Rejected },
    { "unit numerator thinned below 8", T::Image9, fractionTimesWhole(1, 2, 3, 7), Rejected },
    { "unit numerator survives 8", T::Image9, fractionTimesWhole(1, 2, 3, 8),
        Problem { 0, 1, 2, 3, 0, 1, 1, 0, 3, 2 } },
    { "3/4 x 6 reduced", T::Image17, fractionTimesWhole(3, 4, 6), Problem { 0, 3, 4, 6, 0, 1, 1, 0, 9, 2 } },
    { "whole answer stored as whole", T::Image17, fractionTimesWhole(3, 4, 8),
        Problem { 0, 3, 4, 8, 0, 1, 1, 6, 0, 1 } },
    { "108 over the 99 bound", T::Image17, fractionTimesWhole(9, 10, 12), Rejected, 9999, 9999 },
    { "6/3 reduces to a whole number", T::Image17, fractionTimesWhole(6, 3, 4), Rejected, 9999, 9999 },
    // 23/2 x 4 = 46: the whole-part limit applies to these whole answers too.
    { "whole answer 46 over whole limit 25", T::Image17, fractionTimesWhole(23, 2, 4), Rejected },
    { "whole answer 46 at whole limit 46", T::Image17, fractionTimesWhole(23, 2, 4), Rejected, 36, 46 },
    { "whole answer 46 under whole limit 47", T::Image17, fractionTimesWhole(23, 2, 4),
        Problem { 0, 23, 2, 4, 0, 1, 1, 46, 0, 1 }, 36, 47 },

    // Fraction and whole number, in either order.
    { "whole number first", T::Image2, fractionAndWhole(true, 3, 2, 5), Problem { 3, 0, 1, 0, 2, 5, 1, 1, 1, 5 } },
    { "fraction first", T::Image2, fractionAndWhole(false, 3, 2, 5), Problem { 0, 2, 5, 3, 0, 1, 1, 1, 1, 5 } },
    { "3 x 2/3 is 2", T::Image22, fractionAndWhole(true, 3, 2, 3), Problem { 3, 0, 1, 0, 2, 3, 1, 2, 0, 1 } },
    { "3 x 2/5 needs no reduction", T::Image22, fractionAndWhole(true, 3, 2, 5), Rejected },

    // Fraction times fraction.
    { "2/3 x 4/5", T::Image3, twoFractions(2, 3, 4, 5) + tenth(Pass) + tenth(Pass),
        Problem { 0, 2, 3, 0, 4, 5, 1, 0, 8, 15 } },
    { "2/3 x 3/4 needs reduction", T::Image3, twoFractions(2, 3, 3, 4) + tenth(Pass) + tenth(Pass), Rejected },
    { "2/4 reduces to 1/2, then thinned", T::Image3, twoFractions(2, 4, 3, 5) + tenth(0) + tenth(Pass), Rejected },
    { "2/4 reduces to 1/2, survives", T::Image3, twoFractions(2, 4, 3, 5) + tenth(8) + tenth(Pass),
        Problem { 0, 1, 2, 0, 3, 5, 1, 0, 3, 10 } },
    { "B's unit numerator thinned", T::Image3, twoFractions(2, 3, 1, 5) + tenth(Pass) + tenth(7), Rejected },
    { "denominator 35 under limit 36", T::Image3, twoFractions(2, 5, 3, 7) + tenth(Pass) + tenth(Pass),
        Problem { 0, 2, 5, 0, 3, 7, 1, 0, 6, 35 } },
    { "denominator 36 at limit 36", T::Image3, twoFractions(5, 9, 1, 4) + tenth(Pass) + tenth(8), Rejected },
    { "5/6 x 5/7 over denominator limit 36", T::Image3, twoFractions(5, 6, 5, 7) + tenth(Pass) + tenth(Pass),
        Rejected },
    { "5/6 x 5/7 at limit 9999", T::Image3, twoFractions(5, 6, 5, 7) + tenth(Pass) + tenth(Pass),
        Problem { 0, 5, 6, 0, 5, 7, 1, 0, 25, 42 }, 9999, 9999 },
    { "cross test rejects below 7", T::Image23, twoFractions(2, 3, 3, 4) + tenth(Pass) + tenth(Pass) + tenth(6),
        Rejected },
    { "cross test survives 7", T::Image23, twoFractions(2, 3, 3, 4) + tenth(Pass) + tenth(Pass) + tenth(7),
        Problem { 0, 2, 3, 0, 3, 4, 1, 0, 1, 2 } },
    { "no cross equality, no cross draw", T::Image23, twoFractions(2, 3, 9, 10) + tenth(Pass) + tenth(Pass),
        Problem { 0, 2, 3, 0, 9, 10, 1, 0, 3, 5 } },

    // Mixed times mixed.
    { "2 2/3 x 1 2/5", T::Image4, twoMixed(2, 2, 3, 1, 2, 5) + tenth(Pass) + tenth(Pass),
        Problem { 2, 2, 3, 1, 2, 5, 1, 3, 11, 15 } },
    { "1 2/3 x 1 4/5 needs reduction", T::Image4, twoMixed(1, 2, 3, 1, 4, 5) + tenth(Pass) + tenth(Pass), Rejected },
    { "1 2/3 x 1 4/5 is 3", T::Image24, twoMixed(1, 2, 3, 1, 4, 5) + tenth(Pass) + tenth(Pass),
        Problem { 1, 2, 3, 1, 4, 5, 1, 3, 0, 1 } },

    // Various shapes.
    { "two whole numbers", T::Image11, anyShapes({ { 3, 0, 7 }, { 5, 0, 9 } }), Rejected },
    { "whole number keeps its drawn denominator", T::Image11, anyShapes({ { 4, 0, 7 }, { 0, 1, 3 } }),
        Problem { 4, 0, 7, 0, 1, 3, 1, 1, 1, 3 } },
    { "whole part 24 under limit 25", T::Image11, anyShapes({ { 4, 0, 7 }, { 6, 1, 8 } }),
        Problem { 4, 0, 7, 6, 1, 8, 1, 24, 1, 2 } },
    { "whole part 25 at limit 25", T::Image11, anyShapes({ { 5, 0, 3 }, { 5, 1, 10 } }), Rejected },
    { "whole part cleared below 2", T::Image11, anyShapes({ { 4, 1, 7, true }, { 0, 1, 3 } }),
        Problem { 0, 1, 7, 0, 1, 3, 1, 0, 1, 21 } },
    { "whole part kept at 2", T::Image11, anyShapes({ { .whole = 4, .num = 1, .den = 7, .keptDraw = 2 }, { 0, 1, 3 } }),
        Problem { 4, 1, 7, 0, 1, 3, 1, 1, 8, 21 } },

    // Proper or improper fraction divided by a whole number.
    { "9/2 / 2", T::Image19, fractionTimesWhole(9, 2, 2), Problem { 0, 9, 2, 2, 0, 1, 2, 0, 9, 4 } },
    { "4/2 reduces to a whole number", T::Image19, fractionTimesWhole(4, 2, 3), Rejected },
    { "3/4 / 6 needs reduction", T::Image19, fractionTimesWhole(3, 4, 6), Rejected },
    { "20 x 5 over the 99 bound", T::Image19, fractionTimesWhole(3, 20, 5), Rejected, 9999, 9999 },
    { "19 x 5 within the 99 bound", T::Image19, fractionTimesWhole(3, 19, 5),
        Problem { 0, 3, 19, 5, 0, 1, 2, 0, 3, 95 }, 9999, 9999 },
    { "4/5 / 2", T::Image20, fractionTimesWhole(4, 5, 2) + tenth(0), Problem { 0, 4, 5, 2, 0, 1, 2, 0, 2, 5 } },
    { "answer numerator 1 thinned below 8", T::Image20, fractionTimesWhole(2, 3, 2) + tenth(7), Rejected },
    { "answer numerator 1 survives 8", T::Image20, fractionTimesWhole(2, 3, 2) + tenth(8),
        Problem { 0, 2, 3, 2, 0, 1, 2, 0, 1, 3 } },
    { "34 x 4 over the 99 bound", T::Image20, fractionTimesWhole(34, 3, 4) + tenth(Pass), Rejected, 9999, 9999 },

    // Fraction and whole number divided, either order.
    { "3 / 2/5", T::Image5, fractionAndWhole(true, 3, 2, 5), Problem { 3, 0, 1, 0, 2, 5, 2, 7, 1, 2 } },
    { "3/4 / 2", T::Image5, fractionAndWhole(false, 2, 3, 4), Problem { 0, 3, 4, 2, 0, 1, 2, 0, 3, 8 } },
    { "4 / 2/3 is 6", T::Image25, fractionAndWhole(true, 4, 2, 3), Problem { 4, 0, 1, 0, 2, 3, 2, 6, 0, 1 } },

    // Fraction divided by fraction.
    { "3/4 / 5/7", T::Image6, twoFractions(3, 4, 5, 7) + tenth(Pass) + tenth(Pass),
        Problem { 0, 3, 4, 0, 5, 7, 2, 1, 1, 20 } },
    { "equal numerators rejected below 7", T::Image26, twoFractions(3, 4, 3, 8) + tenth(Pass) + tenth(Pass) + tenth(6),
        Rejected },
    { "equal numerators survive 7", T::Image26, twoFractions(3, 4, 3, 8) + tenth(Pass) + tenth(Pass) + tenth(7),
        Problem { 0, 3, 4, 0, 3, 8, 2, 2, 0, 1 } },

    // Mixed divided by mixed.
    { "1 1/2 / 1 1/3", T::Image7, twoMixed(1, 1, 2, 1, 1, 3), Problem { 1, 1, 2, 1, 1, 3, 2, 1, 1, 8 } },
    { "2 1/2 / 1 1/4", T::Image27, twoMixed(2, 1, 2, 1, 1, 4), Problem { 2, 1, 2, 1, 1, 4, 2, 2, 0, 1 } },
    { "equal denominators rejected below 7", T::Image27, twoMixed(1, 1, 4, 2, 3, 4) + tenth(6), Rejected },
    { "equal denominators survive 7", T::Image27, twoMixed(1, 1, 4, 2, 3, 4) + tenth(7),
        Problem { 1, 1, 4, 2, 3, 4, 2, 0, 5, 11 } },

    // Various shapes divided: B comes out as 0 and is redrawn to 1/2.
    { "3 (denominator 17) / 1/2", T::Image12, anyShapes({ { 3, 0, 17 }, { 0, 0, 2, false, 1 } }),
        Problem { 3, 0, 17, 0, 1, 2, 2, 6, 0, 1 } },
    { "two whole numbers divided", T::Image12, anyShapes({ { 3, 0, 17 }, { 2, 0, 5 } }), Rejected },

    // Two operands, sign drawn.
    { "1 1/2 x 2/3 keeps D0", T::Image15, anyShapes({ { 1, 2, 4 }, { 0, 4, 6 } }) + times(),
        Problem { 1, 1, 2, 0, 2, 3, 1, 1, 0, 6 } },
    { "2 1/3 / 1/4", T::Image15, anyShapes({ { 2, 1, 3 }, { 0, 1, 4 } }) + divide(),
        Problem { 2, 1, 3, 0, 1, 4, 2, 9, 1, 3 } },
    { "sign divides below 5", T::Image15, anyShapes({ { 2, 1, 3 }, { 0, 1, 4 } }) + tenth(4),
        Problem { 2, 1, 3, 0, 1, 4, 2, 9, 1, 3 } },
    { "sign multiplies at 5", T::Image15, anyShapes({ { 2, 1, 3 }, { 0, 1, 4 } }) + tenth(5),
        Problem { 2, 1, 3, 0, 1, 4, 1, 0, 7, 12 } },
    { "exactly 1 over 60 rejected at 36", T::Image15, anyShapes({ { 0, 5, 12 }, { 2, 2, 5 } }) + times(), Rejected },
    { "exactly 1 over 60 at 9999", T::Image15, anyShapes({ { 0, 5, 12 }, { 2, 2, 5 } }) + times(),
        Problem { 0, 5, 12, 2, 2, 5, 1, 1, 0, 60 }, 9999, 9999 },
    { "zero operand redrawn to a fraction", T::Image15, anyShapes({ { 7, 0, 3, true, 2 }, { 0, 1, 4 } }) + times(),
        Problem { 0, 2, 3, 0, 1, 4, 1, 0, 1, 6 } },
    { "two whole numbers, either sign", T::Image15, anyShapes({ { 3, 0, 5 }, { 4, 0, 6 } }) + divide(), Rejected },

    // Three operands, left to right.
    { "1/2 / 3/4 x 1 1/3", T::Image16,
        anyShapes({ { 0, 2, 4 }, { 0, 0, 4, false, 3 }, { 1, 1, 3 } }) + divide() + times(),
        Problem { 0, 1, 2, 0, 3, 4, 2, 0, 8, 9, 1, 1, 3, 1 } },
    // N0 = 1862 * 1938 * 1938 = 6993381528, past 32 bits.
    { "19 x 19 95/97 x 19 95/97", T::Image16,
        anyShapes({ { 19, 0, 98 }, { 19, 95, 97 }, { 19, 95, 97 } }) + times() + times(),
        Problem { 19, 0, 98, 19, 95, 97, 1, 7584, 3180, 9409, 19, 95, 97, 1 }, 9999, 9999 },
    { "whole number last", T::Image16, anyShapes({ { 0, 1, 3 }, { 0, 1, 4 }, { 5, 0, 7 } }) + times() + times(),
        Problem { 0, 1, 3, 0, 1, 4, 1, 0, 5, 12, 5, 0, 7, 1 } },
    { "whole numbers first and last", T::Image16,
        anyShapes({ { 3, 0, 5 }, { 0, 1, 4 }, { 5, 0, 7 } }) + times() + times(), Rejected },
    { "whole numbers first and second", T::Image16,
        anyShapes({ { 3, 0, 5 }, { 2, 0, 4 }, { 0, 1, 7 } }) + times() + times(), Rejected },
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ProblemTypeCase : public testing::TestWithParam<Case> { };

// Runs one scripted candidate and checks both the draws it made and the table it left.
TEST_P(ProblemTypeCase, StoredOrRejected)
{
    test::OwnTables t;
    const Case& c = GetParam();
    t->clearMonai();
    test::ScriptedRandom random(c.script);
    FixedAnswerLimits limits(c.denominatorLimit, c.wholeLimit);
    // A count of 1 ties the script to a single candidate, so the result cannot come from a later
    // one.
    runCandidates(*t, c.type, random, limits, 1);

    // The two checks complement each other: this one reports trouble met while drawing, the next
    // one catches a candidate that draws less than scripted.
    EXPECT_EQ(random.errors(), "");
    EXPECT_TRUE(random.finished()) << "draws left over in the script";
    if (c.stored) {
        // Stops the test when nothing was stored, so the row comparison runs only on a stored row.
        ASSERT_EQ(t->ValidCount, 1);
        EXPECT_EQ(row(t->monai, 1), *c.stored);
    } else {
        EXPECT_EQ(t->ValidCount, 0);
        // A rejected candidate must not leave its operands behind in the row it would have taken.
        EXPECT_EQ(row(t->monai, 1), Problem {});
    }
}

// GoogleTest needs unique names without spaces or punctuation. The handler name in front lets
// different types share a description, and "9/2 / 2" of Image19 ends up as Image19Click_9_2___2.
INSTANTIATE_TEST_SUITE_P(Pinned, ProblemTypeCase, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = std::string(handlerName(info.param.type)) + "_" + info.param.name;
    for (char& ch : name) {
        // The cast matters because isalnum is undefined for a negative char other than EOF.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
});

// Pairs of candidates: the second is compared with the one stored row, over the type's compared slots only.
struct DuplicateCase {
    // Goes into the test name the same way as for Case, so the same need for distinct names
    // applies.
    const char* name;
    ProblemType type;
    // Must be a candidate that is stored, otherwise the second one has nothing to be compared
    // with.
    Script first;
    // Follows directly after the first in one joined script, so both are candidates of the same
    // run.
    Script second;
    // 1 when the second candidate is dropped as a duplicate, 2 when both are stored.
    std::int32_t kept;
};

// The pairs show what counts as equal. 4/6 x 8/10 is a duplicate of 2/3 x 4/5 because operands are
// compared after reduction, but 4/5 x 2/3 is not, since the order of the operands matters.
const DuplicateCase DuplicateCases[] = {
    { "same fractions twice", T::Image3, twoFractions(2, 3, 4, 5) + tenth(Pass) + tenth(Pass),
        twoFractions(2, 3, 4, 5) + tenth(Pass) + tenth(Pass), 1 },
    { "equal once reduced", T::Image3, twoFractions(2, 3, 4, 5) + tenth(Pass) + tenth(Pass),
        twoFractions(4, 6, 8, 10) + tenth(Pass) + tenth(Pass), 1 },
    { "operands swapped", T::Image3, twoFractions(2, 3, 4, 5) + tenth(Pass) + tenth(Pass),
        twoFractions(4, 5, 2, 3) + tenth(Pass) + tenth(Pass), 2 },
    { "only the unshown denominator differs", T::Image12, anyShapes({ { 3, 0, 17 }, { 0, 1, 3 } }),
        anyShapes({ { 3, 0, 19 }, { 0, 1, 3 } }), 2 },
    { "same operands and sign", T::Image15, anyShapes({ { 2, 1, 3 }, { 0, 1, 4 } }) + times(),
        anyShapes({ { 2, 1, 3 }, { 0, 1, 4 } }) + times(), 1 },
    { "only the sign differs", T::Image15, anyShapes({ { 2, 1, 3 }, { 0, 1, 4 } }) + times(),
        anyShapes({ { 2, 1, 3 }, { 0, 1, 4 } }) + divide(), 2 },
    { "same three operands and signs", T::Image16,
        anyShapes({ { 0, 1, 3 }, { 0, 1, 4 }, { 1, 2, 4 } }) + times() + times(),
        anyShapes({ { 0, 1, 3 }, { 0, 1, 4 }, { 1, 2, 4 } }) + times() + times(), 1 },
    { "only the second sign differs", T::Image16,
        anyShapes({ { 0, 1, 3 }, { 0, 1, 4 }, { 1, 2, 4 } }) + times() + times(),
        anyShapes({ { 0, 1, 3 }, { 0, 1, 4 }, { 1, 2, 4 } }) + times() + divide(), 2 },
    { "only the third operand differs", T::Image16,
        anyShapes({ { 0, 1, 3 }, { 0, 1, 4 }, { 1, 2, 4 } }) + times() + times(),
        anyShapes({ { 0, 1, 3 }, { 0, 1, 4 }, { 1, 1, 5 } }) + times() + times(), 2 },
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class DuplicatePair : public testing::TestWithParam<DuplicateCase> { };

// Both ways of finding duplicates must give the same count for the same pair of candidates.
TEST_P(DuplicatePair, KeptRows)
{
    test::OwnTables t;
    const DuplicateCase& c = GetParam();
    for (DuplicateCheck check : { DuplicateCheck::Indexed, DuplicateCheck::LinearScan }) {
        // Without clearing, the rows kept by the indexed check would still be there when the
        // linear scan starts.
        t->clearMonai();
        test::ScriptedRandom random(c.first + c.second);
        // Limits far above these answers, so that a count of 1 can only mean a duplicate and not
        // an answer cut off by a limit.
        FixedAnswerLimits limits(9999, 9999);
        runCandidates(*t, c.type, random, limits, 2, check);
        EXPECT_EQ(random.errors(), "");
        EXPECT_TRUE(random.finished());
        // The message names the check in use, because both run inside the same test.
        EXPECT_EQ(t->ValidCount, c.kept) << (check == DuplicateCheck::Indexed ? "indexed" : "linear scan");
    }
}

// The names follow the scheme of the single-candidate suite. The two suites share the prefix
// Pinned but have different fixtures, so their names do not clash.
INSTANTIATE_TEST_SUITE_P(Pinned, DuplicatePair, testing::ValuesIn(DuplicateCases), [](const auto& info) {
    std::string name = std::string(handlerName(info.param.type)) + "_" + info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
});

// Hands out the default limits while counting the reads, so a test can see how far a candidate
// got.
class CountingLimits final : public AnswerLimits {
public:
    std::int32_t denominatorLimit() override
    {
        // Counts each call, so a generator that read the limit once ahead of the run would show up
        // as a wrong number.
        ++denominatorReads;
        return DefaultDenominatorLimit;
    }
    std::int32_t wholeLimit() override
    {
        ++wholeReads;
        return DefaultWholeLimit;
    }
    // Public so that the test can read the counters after the run. They are not reset, so each
    // case needs a new object.
    int denominatorReads = 0;
    int wholeReads = 0;
};

// The limits are read by a candidate that reaches them, the whole-part limit only after the first passed.
TEST(AnswerLimits, ReadOnlyWhenReached)
{
    test::OwnTables t;
    // 2/3 x 4/5 is 8/15: already in lowest terms, denominator below the default limit and whole
    // part 0, so it passes each test and both limits.
    const Script accepted = twoFractions(2, 3, 4, 5) + tenth(Pass) + tenth(Pass);
    const struct {
        const char* name;
        Script script;
        // Must equal the number of candidates in the script, since runCandidates draws for that
        // many.
        std::int32_t candidates;
        // The last case expects 1 for two candidates: the duplicate is dropped before the limits
        // are read, so it adds nothing.
        int denominatorReads;
        // Stays 0 when the denominator fails: 5/6 x 5/7 is 25/42, and 42 is over the default
        // limit, so the whole part is not looked at.
        int wholeReads;
    } cases[] = {
        { "rejected by its tests", twoFractions(2, 3, 3, 4) + tenth(Pass) + tenth(Pass), 1, 0, 0 },
        { "denominator 42 fails the first limit", twoFractions(5, 6, 5, 7) + tenth(Pass) + tenth(Pass), 1, 1, 0 },
        { "accepted", accepted, 1, 1, 1 },
        { "accepted, then its duplicate", accepted + accepted, 2, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->clearMonai();
        test::ScriptedRandom random(c.script);
        // Created inside the loop so that both counters start at 0 for each case.
        CountingLimits limits;
        runCandidates(*t, ProblemType::Image3, random, limits, c.candidates);
        // Checked before the counters, because a script that went out of step would make their
        // values meaningless.
        EXPECT_EQ(random.errors(), "");
        EXPECT_EQ(limits.denominatorReads, c.denominatorReads);
        EXPECT_EQ(limits.wholeReads, c.wholeReads);
    }
}

} // namespace
