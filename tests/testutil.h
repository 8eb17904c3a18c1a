// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The test kit for the problem core: own tables, pinned and counted random draws, filled tables, exact
// fractions and test names per type. No Qt; printkit.h and windowkit.h add the printing and window pieces.

#include "problem.h"
#include "problemtypes.h"
#include "random.h"
#include "tables.h"

#include <cstdint>
#include <memory>
#include <numeric>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// GoogleTest prints rows as their sixteen slots.
inline void PrintTo(const Problem& problem, std::ostream* os)
{
    const char* separator = "";
    for (std::int32_t slot : problem.toSlots()) {
        *os << separator << slot;
        separator = ",";
    }
}

} // namespace quorvel

namespace quorvel::test {

// A test's own problem tables, zero like the program's at start; on the heap, as they take 15 MB.
struct OwnTables : std::unique_ptr<ProblemTables> {
    OwnTables()
        : std::unique_ptr<ProblemTables>(std::make_unique<ProblemTables>())
    {
    }
};

// One expected call R(n) and the value it returns (0 <= value < n).
struct Draw {
    std::int32_t n;
    std::int32_t value;
};
using Script = std::vector<Draw>;

// Replays a script of draws and checks that each R(n) asks for the scripted n, so a script pins both the
// order and the ranges of a candidate's draws. Mismatches and calls past the end are collected in errors().
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(Script script)
        : m_script(std::move(script))
    {
    }

    std::int32_t R(std::int32_t n) override
    {
        if (m_next >= m_script.size()) {
            m_errors += "draw " + std::to_string(m_next) + ": R(" + std::to_string(n) + ") past the script\n";
            ++m_next;
            return 0;
        }
        const Draw& draw = m_script[m_next];
        if (draw.n != n) {
            m_errors += "draw " + std::to_string(m_next) + ": R(" + std::to_string(n) + "), script expects R("
                + std::to_string(draw.n) + ")\n";
        }
        if (draw.value < 0 || draw.value >= n)
            m_errors += "draw " + std::to_string(m_next) + ": " + std::to_string(draw.value) + " outside R("
                + std::to_string(n) + ")\n";
        ++m_next;
        return draw.value;
    }

    bool finished() const { return m_next == m_script.size(); }
    const std::string& errors() const { return m_errors; }

private:
    Script m_script;
    std::size_t m_next = 0;
    std::string m_errors;
};

// Rng(seed) that counts its draws, so a test sees how many R(n) a run made, and between which steps.
class CountingRandom final : public RandomSource {
public:
    explicit CountingRandom(std::uint64_t seed)
        : m_rng(seed)
    {
    }
    std::int32_t R(std::int32_t n) override
    {
        ++draws;
        return m_rng.R(n);
    }
    std::int64_t draws = 0;

private:
    Rng m_rng;
};

// Clears monai and fills rows 1..count with one half times three quarters, each tagged with its row
// number in Spare14 so that a test can follow rows as they move; ValidCount = count.
inline void fillMonaiTagged(ProblemTables& tables, std::int32_t count)
{
    tables.clearMonai();
    for (std::int32_t i = 1; i <= count; ++i)
        row(tables.monai, i) = { 0, 1, 2, 0, 3, 4, 1, 0, 3, 8, 0, 0, 0, 0, i, 0 };
    tables.ValidCount = count;
}

// The tags of rows 1..count; -1 for a row outside the table.
inline std::vector<std::int32_t> tagsOf(const ProblemTables& tables, std::int32_t count)
{
    std::vector<std::int32_t> tags;
    for (std::int32_t i = 1; i <= count; ++i)
        tags.push_back(i <= TableRows ? row(tables.monai, i).Spare14 : -1);
    return tags;
}

// Clears monai and fills rows 1..count with rows, repeated in order; ValidCount = count.
inline void fillMonaiCycling(ProblemTables& tables, std::span<const Problem> rows, std::int32_t count)
{
    tables.clearMonai();
    for (std::int32_t i = 1; i <= count; ++i)
        row(tables.monai, i) = rows[static_cast<std::size_t>(i - 1) % rows.size()];
    tables.ValidCount = count;
}

// An exact fraction, to check the program's arithmetic by an independent computation. den > 0.
struct Fraction {
    std::int64_t num;
    std::int64_t den;
};

inline Fraction reduced(Fraction f)
{
    const std::int64_t g = std::gcd(f.num, f.den);
    return { f.num / g, f.den / g };
}

// Equal values, however written.
inline bool operator==(Fraction a, Fraction b)
{
    a = reduced(a);
    b = reduced(b);
    return a.num == b.num && a.den == b.den;
}

inline Fraction mixed(std::int64_t whole, std::int64_t num, std::int64_t den) { return { whole * den + num, den }; }

// left × right for op 1, left ÷ right for op 2, reduced, so that a chain of three large mixed numbers stays
// well inside 64 bits.
inline Fraction apply(Fraction left, std::int32_t op, Fraction right)
{
    return reduced(op == 1 ? Fraction { left.num * right.num, left.den * right.den }
                           : Fraction { left.num * right.den, left.den * right.num });
}

inline Fraction operandA(const Problem& p) { return mixed(p.AWhole, p.ANum, p.ADen); }
inline Fraction operandB(const Problem& p) { return mixed(p.BWhole, p.BNum, p.BDen); }
inline Fraction operandC(const Problem& p) { return mixed(p.CWhole, p.CNum, p.CDen); }
inline Fraction answerOf(const Problem& p) { return mixed(p.AnsWhole, p.AnsNum, p.AnsDen); }

// A GoogleTest name for a type: its handler, then its title in letters, digits and underscores, as
// "Image9Click_proper_or_improper_fraction_x_whole_number_answer_needs_no_reduction".
inline std::string testNameOf(ProblemType type)
{
    struct Spelling {
        std::string_view sign;
        std::string_view word;
    };
    const Spelling spellings[] = { { "×", "x" }, { "÷", "div" }, { "'", "" } };

    std::string name(handlerName(type));
    bool gap = true;
    const std::string_view text = title(type);
    for (std::size_t i = 0; i < text.size();) {
        std::string_view word = text.substr(i, 1);
        std::size_t length = 1;
        for (const Spelling& s : spellings) {
            if (text.substr(i).starts_with(s.sign)) {
                word = s.word;
                length = s.sign.size();
            }
        }
        i += length;
        for (char c : word) {
            const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!alnum) {
                gap = true;
                continue;
            }
            if (gap)
                name += '_';
            gap = false;
            name += c;
        }
    }
    return name;
}

} // namespace quorvel::test
