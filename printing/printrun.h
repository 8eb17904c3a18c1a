#pragma once

#include "draw.h"
#include "glyphtables.h"
#include "printtarget.h"
#include "random.h"
#include "tables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace quorvel {

// Where a run prints the answers: nowhere, in the strip at the bottom of each sheet, or on key pages of
// their own after the sheets, which are then numbered and laid out as without answers.
enum class AnswerPlacement { Off, Strip, Key };

// The window's options as the print run reads them, each at the moment it is needed (the controls
// are the only store of these values).
class PrintOptions {
public:
    virtual ~PrintOptions() = default;
    // SpinEdit1: the number of sheets, read once per run. 0 or less prints nothing.
    virtual std::int32_t sheetCount() = 0;
    // SpinEdit2: problems per sheet, 5, 10, 20 or 30; read once per run, for the layout.
    virtual std::int32_t countPerSheet() = 0;
    // CheckBox1: read for the layout and, in the strip, again before the answer of every problem.
    virtual bool withAnswers() = 0;
    // Read once per run, for the layout: where the answers go. A key takes the answers of every problem
    // of the sheets printed, without reading withAnswers() again.
    virtual AnswerPlacement answerPlacement() { return withAnswers() ? AnswerPlacement::Strip : AnswerPlacement::Off; }
};

// Options fixed for a whole run: for tools, tests and benchmarks.
class FixedPrintOptions : public PrintOptions {
public:
    FixedPrintOptions(std::int32_t sheets, std::int32_t perSheet, bool answers)
        : FixedPrintOptions(sheets, perSheet, answers ? AnswerPlacement::Strip : AnswerPlacement::Off)
    {
    }
    FixedPrintOptions(std::int32_t sheets, std::int32_t perSheet, AnswerPlacement placement)
        : m_sheets(sheets)
        , m_perSheet(perSheet)
        , m_placement(placement)
    {
    }
    std::int32_t sheetCount() override { return m_sheets; }
    std::int32_t countPerSheet() override { return m_perSheet; }
    bool withAnswers() override { return m_placement != AnswerPlacement::Off; }
    // As the window has it: the answers box decides whether there are answers, the placement where.
    AnswerPlacement answerPlacement() override
    {
        return !withAnswers()                     ? AnswerPlacement::Off
            : m_placement == AnswerPlacement::Key ? AnswerPlacement::Key
                                                  : AnswerPlacement::Strip;
    }

private:
    std::int32_t m_sheets;
    std::int32_t m_perSheet;
    AnswerPlacement m_placement;
};

// What a sheet is drawn with: the header (and a keyed sheet's number), then each cell's problem row and
// its answer; and what a key page is drawn with: its title and the blocks of its sheets. The default draws
// the glyphs; tests and tools substitute recorders to see which rows landed in which cells and blocks.
class SheetPainter {
public:
    virtual ~SheetPainter() = default;
    virtual void drawHeader(const DrawContext& ctx);
    virtual void drawSheetNumber(const DrawContext& ctx, std::int32_t sheet);
    virtual void drawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row);
    virtual void drawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row);
    virtual void drawKeyTitle(const DrawContext& ctx, const KeyLayout& key);
    virtual void drawKeyBlock(
        const DrawContext& ctx, const KeyLayout& key, std::int32_t sheet, std::span<const Problem> rows);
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
    // The answer key's pages, printed after the sheets when the answers go on a key. Requested: the pages
    // of the key of every sheet asked for, or, after 中止, of the sheets printed before it. Printed and
    // saved: as for sheets, by the target and by the fallback.
    std::int32_t keyPagesRequested = 0;
    std::int32_t keyPagesPrinted = 0;
    std::int32_t keyPagesSaved = 0;
};

// "Quorvel worksheet 2 of 3": the ASCII document name of a sheet's job.
std::string worksheetJobName(std::int32_t sheet, std::int32_t sheetCount);
// "Quorvel answer key 1 of 2": the document name of a key page's job.
std::string keyJobName(std::int32_t page, std::int32_t pageCount);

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
// With the answers on a key, the rows of every sheet are kept, and after the last sheet (or the last
// before 中止) the key pages follow as jobs of their own, the same way. A run stopped by a failure prints
// no key.
PrintRunResult printSheets(ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options,
    RandomSource& random, SheetPainter& painter, const PrintRunHooks& hooks);

} // namespace quorvel
