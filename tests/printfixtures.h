#pragma once

// Fixtures shared by the printing tests and the print benchmark.

#include "printrun.h"
#include "tables.h"

#include <cstdint>
#include <span>

namespace quorvel::test {

// Options that never change during a run.
class FixedPrintOptions final : public PrintOptions {
public:
    FixedPrintOptions(std::int32_t sheets, std::int32_t perSheet, bool answers)
        : m_sheets(sheets)
        , m_perSheet(perSheet)
        , m_answers(answers)
    {
    }
    std::int32_t sheetCount() override { return m_sheets; }
    std::int32_t countPerSheet() override { return m_perSheet; }
    bool withAnswers() override { return m_answers; }

private:
    std::int32_t m_sheets;
    std::int32_t m_perSheet;
    bool m_answers;
};

// Clears monai and fills rows 1..count with rows, repeated in order; ValidCount = count.
inline void fillMonaiCycling(ProblemTables& tables, std::span<const Problem> rows, std::int32_t count)
{
    tables.clearMonai();
    for (std::int32_t i = 1; i <= count; ++i)
        row(tables.monai, i) = rows[static_cast<std::size_t>(i - 1) % rows.size()];
    tables.ValidCount = count;
}

} // namespace quorvel::test
