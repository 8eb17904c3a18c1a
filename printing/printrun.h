#pragma once

#include "draw.h"
#include "glyphtables.h"
#include "printtarget.h"
#include "random.h"
#include "tables.h"

#include <cstdint>
#include <functional>
#include <memory>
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

// Told after every sheet, and asked before every sheet whether the run goes on.
class RunProgress {
public:
    virtual ~RunProgress() = default;
    virtual void sheetDone(std::int32_t sheet, std::int32_t sheetCount) = 0;
    virtual bool cancelRequested() = 0;
    // The print service's queue is full: the run waits for room, with sheets printed of sheetCount so
    // far, until the next sheetDone.
    virtual void waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount)
    {
        (void)sheets;
        (void)sheetCount;
    }
};

// What a run may lean on besides its target.
struct PrintRunHooks {
    // Where the sheets go from the first one the target refuses: made when first needed. Without it a
    // refused sheet ends the run.
    std::function<std::unique_ptr<PrintTarget>()> fallback;
    RunProgress* progress = nullptr;
};

struct PrintRunResult {
    // options.sheetCount() as read, 0 for a count of 0 or less.
    std::int32_t sheetsRequested = 0;
    // Sheets the target took: accepted by the printer, or written into the target's document.
    std::int32_t sheetsPrinted = 0;
    // Set when the target refused a job or could not save its document. status.device names it.
    JobStatus status;
    // Sheets the fallback took after the target refused one, and how the fallback fared.
    std::int32_t sheetsSaved = 0;
    JobStatus fallbackStatus;
    bool usedFallback = false;
    // The complete file the sheets were saved in: the target's document or the fallback's; empty when
    // nothing was saved, or the save failed.
    std::string savedFile;
    // Stopped on request before the last sheet.
    bool cancelled = false;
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
// The same, with a fallback for refused sheets and a progress report. Each sheet is drawn once into a
// record, then played onto the target's job; a sheet the target refuses is played onto the fallback,
// and so is every sheet after it: nothing more goes to a target that has refused once.
PrintRunResult printSheets(ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options,
    RandomSource& random, SheetPainter& painter, const PrintRunHooks& hooks);

} // namespace quorvel
