// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One candidate of a problem type: its draws, in the type's order, its tests and its answer. A template
// over the random source so that Rng's draws inline into the candidate loop.

#include "gcd.h"
#include "problem.h"
#include "problemtypes.h"

#include <cstdint>

namespace quorvel::candidate {

// Operand reduction of a drawn fraction part (n <= 97, d <= 98).
inline void reduce(std::int32_t& n, std::int32_t& d)
{
    const std::int32_t g = smallGcd(n, d);
    n /= g;
    d /= g;
}

template <class Random> bool thinningRejects(Random& random, std::int32_t numerator)
{
    const std::int32_t r = random.R(10);
    return r < 8 && numerator == 1;
}

// "survives 3 times in 10", drawn only when the condition holds.
template <class Random> bool partTestRejects(Random& random, bool condition) { return condition && random.R(10) < 7; }

template <class Random> void drawFractionThenWhole(Random& random, Problem& c)
{
    const std::int32_t w = random.R(20) + 2;
    std::int32_t d = random.R(37) + 2;
    std::int32_t n = random.R(37) + 1;
    reduce(n, d);
    c.ANum = n;
    c.ADen = d;
    c.BWhole = w;
    c.BDen = 1;
}

template <class Random> void drawFractionAndWhole(Random& random, Problem& c)
{
    const std::int32_t s = random.R(10);
    const std::int32_t w = random.R(20) + 2;
    std::int32_t d = random.R(97) + 2;
    std::int32_t n = random.R(d - 1) + 1;
    reduce(n, d);
    if (s >= 5) {
        c.AWhole = w;
        c.ADen = 1;
        c.BNum = n;
        c.BDen = d;
    } else {
        c.ANum = n;
        c.ADen = d;
        c.BWhole = w;
        c.BDen = 1;
    }
}

// Two proper fractions, or two mixed numbers with whole parts 1..20.
template <class Random> void drawTwoFractions(Random& random, Problem& c, bool mixed)
{
    if (mixed)
        c.AWhole = random.R(20) + 1;
    c.ADen = random.R(97) + 2;
    c.ANum = random.R(c.ADen - 1) + 1;
    if (mixed)
        c.BWhole = random.R(20) + 1;
    c.BDen = random.R(97) + 2;
    c.BNum = random.R(c.BDen - 1) + 1;
    reduce(c.ANum, c.ADen);
    reduce(c.BNum, c.BDen);
}

// Whole number, proper fraction or mixed number each, in three passes over the operands; a whole number
// keeps its drawn denominator.
template <class Random> void drawAnyShapes(Random& random, Problem& c, int operandCount)
{
    std::int32_t* wholes[3] = { &c.AWhole, &c.BWhole, &c.CWhole };
    std::int32_t* nums[3] = { &c.ANum, &c.BNum, &c.CNum };
    std::int32_t* dens[3] = { &c.ADen, &c.BDen, &c.CDen };
    for (int i = 0; i < operandCount; ++i) {
        *wholes[i] = random.R(20);
        *dens[i] = random.R(97) + 2;
        *nums[i] = random.R(*dens[i] - 1);
    }
    for (int i = 0; i < operandCount; ++i) {
        if (random.R(10) < 2)
            *wholes[i] = 0;
    }
    for (int i = 0; i < operandCount; ++i) {
        if (*wholes[i] == 0 && *nums[i] == 0)
            *nums[i] = random.R(*dens[i] - 1) + 1;
    }
    for (int i = 0; i < operandCount; ++i) {
        if (*nums[i] > 1)
            reduce(*nums[i], *dens[i]);
    }
}

template <class Random> std::int32_t drawOperation(Random& random) { return random.R(10) < 5 ? 2 : 1; }

// The candidate's value as one fraction N0 / D0 before any reduction, from the stored operands, left to
// right. 64 bits: three large mixed numbers multiplied reach 7.5e9.
struct Value {
    std::int64_t n;
    std::int64_t d;
};

inline void applyOperation(Value& v, std::int32_t op, std::int32_t whole, std::int32_t num, std::int32_t den)
{
    const std::int64_t improper = std::int64_t { whole } * den + num;
    if (op == 1) {
        v.n *= improper;
        v.d *= den;
    } else {
        v.n *= den;
        v.d *= improper;
    }
}

inline Value valueOf(const Problem& c)
{
    Value v { std::int64_t { c.AWhole } * c.ADen + c.ANum, c.ADen };
    applyOperation(v, c.Op, c.BWhole, c.BNum, c.BDen);
    if (c.Op2 != 0)
        applyOperation(v, c.Op2, c.CWhole, c.CNum, c.CDen);
    return v;
}

// gcd(D0, N0) of a two-operand value; those stay below (20 * 98 + 97)^2, well inside 32 bits.
inline std::int32_t valueGcd(const Value& v)
{
    return static_cast<std::int32_t>(gcd(static_cast<std::uint32_t>(v.n), static_cast<std::uint32_t>(v.d)));
}

// The same gcd(D0, N0) when each operand is in lowest terms (a whole number over 1), so that IA is
// prime to ADen and IB to BDen. Then, prime by prime, the gcd of the products splits into gcds of the
// factors, and those with a denominator (at most 98) are a division and a table look-up:
//   A x B: gcd(ADen * BDen, IA * IB) = gcd(IA, BDen) * gcd(IB, ADen)
//   A / B: gcd(IB * ADen, IA * BDen) = gcd(IA, IB) * gcd(BDen, ADen)
struct LowestTermsOperands {
    std::int32_t ia;
    std::int32_t ib;
    explicit LowestTermsOperands(const Problem& c)
        : ia(c.AWhole * c.ADen + c.ANum)
        , ib(c.BWhole * c.BDen + c.BNum)
    {
    }
};

inline std::int32_t lowestTermsGcd(const Problem& c)
{
    const LowestTermsOperands x(c);
    if (c.Op == 1)
        return smallGcd(x.ia % c.BDen, c.BDen) * smallGcd(x.ib % c.ADen, c.ADen);
    return static_cast<std::int32_t>(gcd(static_cast<std::uint32_t>(x.ia), static_cast<std::uint32_t>(x.ib)))
        * smallGcd(c.BDen, c.ADen);
}

// lowestTermsGcd(c) = 1, trying the cheap factor first.
inline bool lowestTermsCoprime(const Problem& c)
{
    const LowestTermsOperands x(c);
    if (c.Op == 1)
        return smallGcd(x.ia % c.BDen, c.BDen) == 1 && smallGcd(x.ib % c.ADen, c.ADen) == 1;
    return smallGcd(c.BDen, c.ADen) == 1
        && gcd(static_cast<std::uint32_t>(x.ia), static_cast<std::uint32_t>(x.ib)) == 1;
}

enum class Verdict { Kept, Rejected };

// Draws the candidate into c (cleared by the caller) and evaluates every test of the type, making every
// draw whatever the earlier tests decided. A kept candidate has its answer slots filled; the duplicate
// check and the answer limits are the generation run's.
template <ProblemType type, class Random> Verdict draw(Random& random, Problem& c)
{
    constexpr TypeTraits t = traitsOf(type);
    static_assert(t.rule == ReductionRule::NoRule || t.shape != Shape::AnyShapes, "the split gcd needs lowest terms");
    if constexpr (t.shape == Shape::FractionThenWhole)
        drawFractionThenWhole(random, c);
    else if constexpr (t.shape == Shape::FractionAndWhole)
        drawFractionAndWhole(random, c);
    else if constexpr (t.shape == Shape::FractionFraction || t.shape == Shape::MixedMixed)
        drawTwoFractions(random, c, t.shape == Shape::MixedMixed);
    else
        drawAnyShapes(random, c, t.operandCount);

    if constexpr (t.operation == Operation::Drawn) {
        c.Op = drawOperation(random);
        if (t.operandCount == 3)
            c.Op2 = drawOperation(random);
    } else {
        c.Op = static_cast<std::int32_t>(t.operation);
    }

    bool reject = false;
    if constexpr (t.thinning != Thinning::NoThinning)
        reject |= thinningRejects(random, c.ANum);
    if constexpr (t.thinning == Thinning::ThinAThenB)
        reject |= thinningRejects(random, c.BNum);

    constexpr unsigned tests = t.ownTests;
    if constexpr ((tests & OwnTest::CrossTest) != 0)
        reject |= partTestRejects(random, c.ANum == c.BDen || c.ADen == c.BNum);
    if constexpr ((tests & OwnTest::EqualParts) != 0)
        reject |= partTestRejects(random, c.ANum == c.BNum || c.ADen == c.BDen);
    if constexpr ((tests & OwnTest::EqualDenominators) != 0)
        reject |= partTestRejects(random, c.ADen == c.BDen);
    std::int32_t answerThinningDraw = 9;
    if constexpr ((tests & OwnTest::AnswerNumeratorThinning) != 0)
        answerThinningDraw = random.R(10);

    // Every draw is made; what follows only reads the candidate, so a rejected one can stop here.
    if constexpr ((tests & OwnTest::DenominatorNotOne) != 0)
        reject |= c.ADen == 1;
    if constexpr ((tests & OwnTest::NumeratorTimesWhole99) != 0)
        reject |= c.ANum * c.BWhole > 99;
    if constexpr ((tests & OwnTest::DenominatorTimesWhole99) != 0)
        reject |= c.ADen * c.BWhole > 99;
    if constexpr ((tests & OwnTest::NotBothWhole) != 0)
        reject |= c.ANum == 0 && c.BNum == 0;
    if constexpr ((tests & OwnTest::AtMostOneWhole) != 0)
        reject |= (c.ANum == 0) + (c.BNum == 0) + (c.CNum == 0) >= 2;
    if (reject)
        return Verdict::Rejected;

    const Value v = valueOf(c);
    if constexpr (t.form == AnswerForm::FractionPartReduced) {
        const std::int64_t whole = v.n / v.d;
        // The remainder is below D0, which stays below 98 * 1959 * 1959 < 2^31; so does the whole part.
        auto num = static_cast<std::int32_t>(v.n % v.d);
        auto den = static_cast<std::int32_t>(v.d);
        if (num > 1) {
            const auto g
                = static_cast<std::int32_t>(gcd(static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(den)));
            num /= g;
            den /= g;
        }
        c.AnsWhole = static_cast<std::int32_t>(whole);
        c.AnsNum = num;
        c.AnsDen = den;
        return Verdict::Kept;
    } else {
        // The various shapes keep a drawn denominator under a whole number, which is not in lowest terms;
        // they have no reduction rule.
        std::int32_t g = 1;
        if constexpr (t.rule == ReductionRule::NoRule) {
            g = valueGcd(v);
        } else if constexpr (t.rule == ReductionRule::RejectReducible) {
            if (!lowestTermsCoprime(c))
                return Verdict::Rejected;
        } else {
            g = lowestTermsGcd(c);
            if (g == 1)
                return Verdict::Rejected;
        }
        const auto n = static_cast<std::int32_t>(v.n) / g;
        const auto d = static_cast<std::int32_t>(v.d) / g;
        if constexpr ((tests & OwnTest::AnswerNumeratorThinning) != 0) {
            if (answerThinningDraw < 8 && n == 1)
                return Verdict::Rejected;
        }
        if constexpr (t.form == AnswerForm::Mixed) {
            c.AnsWhole = n / d;
            c.AnsNum = n % d;
            c.AnsDen = d;
        } else if constexpr (t.form == AnswerForm::ImproperOrWhole) {
            if (d == 1) {
                c.AnsWhole = n;
                c.AnsDen = 1;
            } else {
                c.AnsNum = n;
                c.AnsDen = d;
            }
        } else {
            c.AnsNum = n;
            c.AnsDen = d;
        }
        return Verdict::Kept;
    }
}

} // namespace quorvel::candidate
