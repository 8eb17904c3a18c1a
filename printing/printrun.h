// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <vector>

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

// What a page of a run holds: a sheet, by the number printed on it (or that would be, on a keyed run;
// a reprinted sheet keeps its number from its first run), or a page of the key.
struct RunPage {
    std::int32_t page = 0; // PrintJob::sheet: its place in this run, 1-based
    std::int32_t sheet = 0; // 0 on a key page
    std::int32_t keyPage = 0; // 0 on a sheet
    friend bool operator==(const RunPage&, const RunPage&) = default;
};

// What a run may lean on besides its target.
struct PrintRunHooks {
    // Where the sheets go from the first one the target refuses: made when first needed. Without it a
    // refused sheet ends the run.
    std::function<std::unique_ptr<PrintTarget>()> fallback;
    RunProgress* progress = nullptr;
    // Told, on the run's thread, just before a page's job begins on the target (never the fallback's):
    // what the PrintJob::sheet the target reports a job under stands for.
    std::function<void(const RunPage&)> pageBegun = nullptr;
};

// A run's sheets as they came out, enough to print any of them again exactly: the rows themselves (the
// shuffle moves rows in monai while a run goes on), each sheet's cells column by column, sheet after
// sheet, for every sheet drawn, printed or not.
struct RunRecord {
    std::int32_t countPerSheet = 0; // as read for the layout
    AnswerPlacement placement = AnswerPlacement::Off;
    std::int32_t sheetCount = 0; // the sheets asked for, as the jobs were named: "2 of sheetCount"
    std::int32_t cellsPerSheet = 0;
    std::vector<Problem> rows;
    // With the strip, whether each cell's answer was drawn (the box is read again before every answer);
    // empty otherwise.
    std::vector<bool> answered;

    // Sheets 1..sheetsDrawn() can be printed again.
    std::int32_t sheetsDrawn() const
    {
        return cellsPerSheet > 0 ? static_cast<std::int32_t>(rows.size()) / cellsPerSheet : 0;
    }
    // Sheet's rows, in the order its cells were filled; sheet in 1..sheetsDrawn().
    std::span<const Problem> rowsOf(std::int32_t sheet) const
    {
        return std::span<const Problem>(rows).subspan(
            static_cast<std::size_t>(sheet - 1) * static_cast<std::size_t>(cellsPerSheet),
            static_cast<std::size_t>(cellsPerSheet));
    }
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
    // The sheets drawn, to print any of them again; a reprint leaves it empty, as the run it reprints
    // stays the one to reprint from.
    RunRecord record;
    // Every page begun on the target (not the fallback), in order. After 中止 the key's pages number on
    // from the sheets delivered, so a page number given up may come again: the later page is the one
    // the target can have taken.
    std::vector<RunPage> pagesBegun;

    // The sheet the target's job for page holds, by its number as printed; 0 for a key page or a page
    // not begun on the target.
    std::int32_t sheetOnPage(std::int32_t page) const;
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

// Prints sheets of a run again, each drawn exactly as it first came out on a page of the same size: the
// same rows and, on a keyed run, the same number, followed by a key of these sheets alone, whose blocks
// are headed by the same numbers. sheets are 1-based numbers of the recorded run, printed in the order
// given; a number seen before, or outside 1..record.sheetsDrawn(), is passed over. Pages go as in
// printSheets (one job per page, named as in the first run, the fallback from the first refusal, 中止
// through hooks.progress); the result counts them as for a run, sheetsRequested being the sheets kept.
PrintRunResult reprintSheets(const RunRecord& record, std::span<const std::int32_t> sheets, PrintTarget& target,
    const GlyphTables& glyphs, SheetPainter& painter, const PrintRunHooks& hooks);

// The key pages alone of sheets of a run, chosen as in reprintSheets: the answers of those sheets as they
// first came out, whatever the run's answer placement, each block headed by its sheet's number. One job
// per key page, as for a keyed run's key; sheetsRequested stays 0.
PrintRunResult reprintKey(const RunRecord& record, std::span<const std::int32_t> sheets, PrintTarget& target,
    const GlyphTables& glyphs, SheetPainter& painter, const PrintRunHooks& hooks);

} // namespace quorvel
