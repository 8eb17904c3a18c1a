#pragma once

// Small helpers shared by the tests.

#include "problem.h"
#include "random.h"
#include "tables.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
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

// A test's own problem tables, zero like the program's at start; on the heap, as they take 27 MB.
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

} // namespace quorvel::test
