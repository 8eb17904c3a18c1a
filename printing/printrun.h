#pragma once

#include "draw.h"
#include "glyphtables.h"
#include "printtarget.h"
#include "random.h"
#include "tables.h"

#include <cstdint>
#include <string>

namespace quorvel {

// The window's options as the print run reads them, each at the moment it is needed (the controls
// are the only store of these values).
class PrintOptions {
public:
    virtual ~PrintOptions() = default;
    // SpinEdit1: the number of sheets, read once per run. 0 or less prints nothing.
    virtual std::int32_t sheetCount() = 0;
    // SpinEdit2: problems per sheet, 5, 10, 20 or 30; read once per run, for the layout.
    virtual std::int32_t countPerSheet() = 0;
    // CheckBox1: read for the layout and again before the answer of every problem.
    virtual bool withAnswers() = 0;
};

// Options fixed for a whole run: for tools, tests and benchmarks.
class FixedPrintOptions : public PrintOptions {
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

// What a sheet is drawn with: the header, then each cell's problem row and its answer. The default draws
// the glyphs; tests substitute a recorder to see which rows landed in which cells.
class SheetPainter {
public:
    virtual ~SheetPainter() = default;
    virtual void drawHeader(const DrawContext& ctx);
    virtual void drawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row);
    virtual void drawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row);
};

struct PrintRunResult {
    // Sheets whose job was begun and ended.
    std::int32_t sheetsPrinted = 0;
    // Set when a job could not begin or end; the run stopped at that sheet. status.device names what refused.
    JobStatus status;
    // The target's fallbackFile() after the run: where the sheets went when there was no printer.
    std::string fallbackFile;
};

// "Quorvel worksheet 2 of 3": the ASCII document name of a sheet's job.
std::string worksheetJobName(std::int32_t sheet, std::int32_t sheetCount);

// The body of Button1Click between filling the glyph tables and covering the busy dot: computes the
// layout from target.pageSize(), sets ProblemIndex to 0 and prints options.sheetCount() sheets from monai,
// one job per sheet, cells column by column, advancing the cursor and shuffling (shuffleValidRows) each
// time it reaches ValidCount. random is the generator of the run (for the shuffle). Leaves ProblemIndex at
// the row of the last problem printed. The cursor never passes the last row of monai: with ValidCount 0
// or 1 (which never wrap by themselves) it goes back to row 1 there.
PrintRunResult printSheets(
    ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options, RandomSource& random);
PrintRunResult printSheets(ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options,
    RandomSource& random, SheetPainter& painter);

} // namespace quorvel
