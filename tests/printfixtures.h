#pragma once

// Fixtures shared by the printing tests and the print benchmark.

#include "printrun.h"
#include "spooler.h"
#include "tables.h"

#include <cstdint>
#include <span>
#include <vector>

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

// A print service that keeps what it is handed, and refuses the jobs it is told to.
class RecordingSpooler final : public Spooler {
public:
    std::vector<SpoolJob> jobs;
    int refuseFrom = 0; // 1-based job from which every job is refused; 0 never
    bool missing = false; // refusals say the printer does not exist
    bool printerInstalled = true;

    bool hasPrinter() override { return printerInstalled; }
    SpoolResult submit(const SpoolJob& job) override
    {
        jobs.push_back(job);
        SpoolResult result;
        result.printer = job.printer.isEmpty() ? QStringLiteral("Staff Room Laser") : job.printer;
        result.accepted = refuseFrom == 0 || static_cast<int>(jobs.size()) < refuseFrom;
        result.printerMissing = missing;
        return result;
    }
    int accepted() const
    {
        return refuseFrom == 0 ? static_cast<int>(jobs.size())
                               : std::min(static_cast<int>(jobs.size()), refuseFrom - 1);
    }
};

// Pages of a PDF as Qt writes it.
inline int pdfPageCount(const QByteArray& pdf)
{
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "));
}

} // namespace quorvel::test
