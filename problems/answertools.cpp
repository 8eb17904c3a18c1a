// SPDX-License-Identifier: GPL-3.0-or-later
#include "answertools.h"

#include "tables.h"

#include <algorithm>

namespace quorvel {

namespace {

    // Euclid's remainder loop, denominator first; numerator must not be 0.
    std::int32_t gcd(std::int32_t denominator, std::int32_t numerator)
    {
        std::int32_t x = denominator;
        std::int32_t y = numerator;
        std::int32_t t = 0;
        do {
            t = x % y;
            x = y;
            y = t;
        } while (t != 0);
        return x;
    }

    void reduce(std::int32_t& numerator, std::int32_t& denominator)
    {
        if (numerator == 0)
            return;
        const std::int32_t g = gcd(denominator, numerator);
        numerator /= g;
        denominator /= g;
    }

    std::int32_t improperNumerator(std::int32_t whole, std::int32_t numerator, std::int32_t denominator)
    {
        return whole > 0 ? numerator + whole * denominator : numerator;
    }

    bool sameOperands(const Problem& a, const Problem& b)
    {
        return a.AWhole == b.AWhole && a.ANum == b.ANum && a.ADen == b.ADen && a.BWhole == b.BWhole && a.BNum == b.BNum
            && a.BDen == b.BDen;
    }

    void drawCandidate(Problem& p, RandomSource& random, SampleSetWindow& window)
    {
        p.AWhole = random.R(20) + 2;
        if (random.R(10) < 3)
            p.AWhole = 0;
        p.ADen = random.R(97) + 2;
        p.ANum = random.R(p.ADen);
        p.BWhole = random.R(20) + 2;
        if (random.R(10) < 3)
            p.BWhole = 0;
        p.BDen = random.R(97) + 2;
        p.BNum = random.R(p.BDen);
        if (random.R(10) < 5) {
            p.AWhole = 0;
            p.BWhole = 0;
        }
        p.Op = window.operation();
    }

} // namespace

void calculateAnswer(Problem& p)
{
    reduce(p.ANum, p.ADen);
    reduce(p.BNum, p.BDen);

    const std::int32_t na = improperNumerator(p.AWhole, p.ANum, p.ADen);
    const std::int32_t nb = improperNumerator(p.BWhole, p.BNum, p.BDen);

    std::int32_t dividend = 0;
    std::int32_t divisor = 0;
    if (p.Op == 1) {
        dividend = na * nb;
        divisor = p.ADen * p.BDen;
    } else if (p.Op == 2) {
        dividend = na * p.BDen;
        divisor = p.ADen * nb;
    }

    p.AnsWhole = 0;
    p.AnsNum = 0;
    p.AnsDen = 0;
    p.CWhole = 0; // ReducedMark
    // A zero divisor means B is zero in a divide: there is no quotient, so the answer stays 0.
    if (divisor != 0) {
        p.AnsWhole = dividend / divisor;
        p.AnsNum = dividend % divisor;
        p.AnsDen = divisor;
        // A whole-number answer keeps the unreduced divisor as its denominator.
        if (p.AnsNum != 0) {
            const std::int32_t g = gcd(p.AnsDen, p.AnsNum);
            if (g > 1) {
                p.AnsNum /= g;
                p.AnsDen /= g;
                p.CWhole = 1;
            }
        }
    }

    p.CNum = (p.ANum == 0 || p.BNum == 0) ? 1 : 0; // WholeOperandMark
    p.CDen = (p.AWhole != 0 || p.BWhole != 0) ? 1 : 0; // WholePartMark
    const bool fractionTimesWhole = p.AWhole == 0 && p.ANum > 0 && p.BWhole > 0 && p.BNum == 0;
    const bool wholeTimesFraction = p.BWhole == 0 && p.BNum > 0 && p.AWhole > 0 && p.ANum == 0;
    p.Op2 = (fractionTimesWhole || wholeTimesFraction) ? 1 : 0; // FractionWholeMark
}

void calculateSozaiAnswer(ProblemTables& tables)
{
    // Right after start-up the cursor is 0: there is no row to calculate.
    if (tables.ProblemIndex < 1 || tables.ProblemIndex > TableRows)
        return;
    calculateAnswer(row(tables.sozai, tables.ProblemIndex));
}

void buildSampleSet(ProblemTables& tables, RandomSource& random, SampleSetWindow& window)
{
    // Below 1 no answer can pass, and the set would never fill.
    if (window.denominatorLimit() < 1 || window.wholeLimit() < 1)
        return;
    ProblemTable& sozai = tables.sozai;
    std::int32_t& ProblemIndex = tables.ProblemIndex;
    std::fill_n(sozai.begin(), SampleSetSize + 1, Problem {});
    ProblemIndex = 1;

    while (ProblemIndex != SampleSetSize + 1) {
        Problem& candidate = row(sozai, ProblemIndex);
        drawCandidate(candidate, random, window);
        calculateSozaiAnswer(tables);

        // Both limits are read for every candidate; the duplicate scan, the only costly test, runs
        // only when nothing else has rejected the candidate already.
        bool rejected = (candidate.AWhole == 0 && candidate.ANum == 0) || (candidate.BWhole == 0 && candidate.BNum == 0)
            || (candidate.ANum == 0 && candidate.BNum == 0);
        if (candidate.AnsDen > window.denominatorLimit())
            rejected = true;
        if (candidate.AnsWhole > window.wholeLimit())
            rejected = true;
        if (!rejected) {
            const auto accepted = sozai.begin() + (ProblemIndex - 1);
            rejected = std::any_of(
                sozai.begin(), accepted, [&candidate](const Problem& p) { return sameOperands(p, candidate); });
        }

        if (!rejected) {
            ++ProblemIndex;
            window.showCount(ProblemIndex);
        }
    }
    tables.ValidCount = ProblemIndex;
}

void copySampleSetToMonai(ProblemTables& tables)
{
    std::copy_n(tables.sozai.begin(), SampleCopyRows, tables.monai.begin());
}

} // namespace quorvel
