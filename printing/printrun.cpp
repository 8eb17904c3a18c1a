/*
 * Drives a run from the problem table to the print target. The shorter printSheets overloads fill
 * in a default painter and empty hooks, and the longest one does the work. Each page is drawn
 * through SheetPainter into a record obtained from SheetRouter, which then delivers it, and a
 * failed delivery ends the loop. The cursor in ProblemTables is shared by all sheets, so each
 * sheet goes on from the row where the one before stopped. On a keyed run the rows are copied as
 * they are drawn and laid out again on the key pages.
 */
#include "printrun.h"

#include "keylayout.h"
#include "pagelayout.h"
#include "sheetrecord.h"
#include "sheetrouter.h"
#include "shuffle.h"

#include <algorithm>
#include <vector>

namespace quorvel {

void SheetPainter::drawHeader(const DrawContext& ctx) { DrawHeader(ctx); }

void SheetPainter::drawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row)
{
    DrawProblem(ctx, k, r, row);
}

void SheetPainter::drawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row)
{
    DrawAnswer(ctx, k, r, row);
}

void SheetPainter::drawSheetNumber(const DrawContext& ctx, std::int32_t sheet) { DrawSheetNumber(ctx, sheet); }

void SheetPainter::drawKeyTitle(const DrawContext& ctx, const KeyLayout& key) { DrawKeyTitle(ctx, key); }

void SheetPainter::drawKeyBlock(
    const DrawContext& ctx, const KeyLayout& key, std::int32_t sheet, std::span<const Problem> rows)
{
    DrawKeyBlock(ctx, key, sheet, rows);
}

std::string worksheetJobName(std::int32_t sheet, std::int32_t sheetCount)
{
    return "Quorvel worksheet " + std::to_string(sheet) + " of " + std::to_string(sheetCount);
}

std::string keyJobName(std::int32_t page, std::int32_t pageCount)
{
    return "Quorvel answer key " + std::to_string(page) + " of " + std::to_string(pageCount);
}

namespace {
    // Moves the cursor to the next cell's row and returns that row.
    const Problem& advanceCursor(ProblemTables& tables, RandomSource& random)
    {
        std::int32_t& cursor = tables.ProblemIndex;
        ++cursor;
        // With ValidCount 0 or 1 the cursor never meets ValidCount again and would run off the table.
        if (cursor > TableRows)
            cursor = 1;
        // With ValidCount 4 the calls return rows 1, 2 and 3; the next step reaches 4, shuffles
        // and starts again at row 1.
        if (cursor == tables.ValidCount) {
            shuffleValidRows(tables, random);
            cursor = 1;
        }
        return row(tables.monai, cursor);
    }
}

PrintRunResult printSheets(
    ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options, RandomSource& random)
{
    SheetPainter painter;
    return printSheets(tables, target, glyphs, options, random, painter);
}

PrintRunResult printSheets(ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options,
    RandomSource& random, SheetPainter& painter)
{
    return printSheets(tables, target, glyphs, options, random, painter, {});
}

PrintRunResult printSheets(ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options,
    RandomSource& random, SheetPainter& painter, const PrintRunHooks& hooks)
{
    const PageSize page = target.pageSize();
    const std::int32_t perSheet = options.countPerSheet();
    const AnswerPlacement placement = options.answerPlacement();
    const bool keyed = placement == AnswerPlacement::Key;
    const PageLayout layout = ComputePageLayout(page.width, page.height, perSheet, placement == AnswerPlacement::Strip);
    // advanceCursor steps before it reads, so starting at 0 makes row 1 the first one used.
    tables.ProblemIndex = 0;

    PrintRunResult result;
    const std::int32_t sheetCount = options.sheetCount();
    result.sheetsRequested = std::max(sheetCount, 0);
    // The key is planned for the full run before any sheet is drawn, since the router is given the
    // page totals at the start. Without a key it is computed for 0 sheets.
    KeyLayout key = ComputeKeyLayout(page.width, page.height, perSheet, keyed ? result.sheetsRequested : 0);
    result.keyPagesRequested = key.PageCount;
    SheetRouter router(target, hooks, result, sheetCount, { result.sheetsRequested, key.PageCount });
    // The rows themselves, not their places in monai: the shuffle moves rows while the sheets are printed.
    std::vector<Problem> keyRows;
    const std::int32_t cells = layout.ColumnCount * layout.RowCount;
    target.watchProgress(hooks.progress);

    bool stopped = false; // by a failure, or by 中止 while a job waited for room
    for (std::int32_t sheet = 1; sheet <= sheetCount; ++sheet) {
        // Asked before a sheet is begun, so none is left half drawn. stopped stays false, which
        // lets the key of the sheets already delivered follow.
        if (hooks.progress && hooks.progress->cancelRequested()) {
            result.cancelled = true;
            break;
        }
        SheetRecord& record = router.recordFor(sheet);
        const DrawContext ctx { record, layout, glyphs };
        painter.drawHeader(ctx);
        if (keyed)
            painter.drawSheetNumber(ctx, sheet);
        for (std::int32_t k = 1; k <= layout.ColumnCount; ++k) {
            for (std::int32_t r = 1; r <= layout.RowCount; ++r) {
                const Problem& row = advanceCursor(tables, random);
                painter.drawProblem(ctx, k, r, row);
                if (keyed)
                    keyRows.push_back(row);
                else if (placement == AnswerPlacement::Strip && options.withAnswers())
                    painter.drawAnswer(ctx, k, r, row);
            }
        }
        // The rows of an undelivered sheet are already in keyRows, which is why the key below goes
        // by sheetsDelivered() and not by the length of that list.
        if (!router.deliver(sheet)) {
            stopped = true;
            break;
        }
        if (hooks.progress)
            hooks.progress->sheetDone(sheet, router.pages().count());
    }

    // A failure leaves nothing to print the key on; after 中止 the key is that of the sheets printed.
    if (keyed && (!stopped || result.cancelled)) {
        // If 10 sheets were asked for and 4 delivered, the key is laid out again for 4 and the
        // router gets the new totals before the first key page.
        const std::int32_t sheetsMade = router.sheetsDelivered();
        if (sheetsMade != result.sheetsRequested) {
            key = ComputeKeyLayout(page.width, page.height, perSheet, sheetsMade);
            result.keyPagesRequested = key.PageCount;
            router.replan({ sheetsMade, key.PageCount });
        }
        for (std::int32_t keyPage = 1; keyPage <= key.PageCount; ++keyPage) {
            // Key pages number on from the sheets: after 4 sheets, key page 1 is page 5 of the
            // run.
            const std::int32_t runPage = sheetsMade + keyPage;
            SheetRecord& record = router.recordFor(runPage);
            const DrawContext ctx { record, layout, glyphs };
            painter.drawKeyTitle(ctx, key);
            for (std::int32_t sheet = key.firstSheetOn(keyPage); sheet <= key.lastSheetOn(keyPage); ++sheet) {
                // Each sheet added exactly cells rows, in drawing order, so its block is found by
                // offset. With 20 cells, sheet 3 takes the rows from index 40 up to, but not
                // including, 60.
                const auto first = keyRows.begin() + static_cast<std::ptrdiff_t>(sheet - 1) * cells;
                painter.drawKeyBlock(ctx, key, sheet, std::span<const Problem>(first, first + cells));
            }
            // This loop does not test cancelRequested() itself, as a run stopped by 中止 still has
            // its key to print.
            if (!router.deliver(runPage))
                break;
            if (hooks.progress)
                hooks.progress->sheetDone(runPage, router.pages().count());
        }
    }
    // Reached after failures and cancelling too. The router fills in result, whose printed counts
    // and status are not set in this function, so it has to finish before result is returned.
    router.finish();
    return result;
}

} // namespace quorvel
