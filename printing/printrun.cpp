#include "printrun.h"

#include "pagelayout.h"
#include "sheetrecord.h"
#include "shuffle.h"

#include <algorithm>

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

std::string worksheetJobName(std::int32_t sheet, std::int32_t sheetCount)
{
    return "Quorvel worksheet " + std::to_string(sheet) + " of " + std::to_string(sheetCount);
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

namespace {
    JobStatus deliver(PrintTarget& target, const PrintJob& job, const SheetRecord& sheet)
    {
        JobStatus status = target.beginJob(job);
        if (!status)
            return status;
        sheet.replay(target.surface());
        return target.endJob();
    }
}

PrintRunResult printSheets(ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options,
    RandomSource& random, SheetPainter& painter, const PrintRunHooks& hooks)
{
    const PageSize page = target.pageSize();
    const PageLayout layout
        = ComputePageLayout(page.width, page.height, options.countPerSheet(), options.withAnswers());
    tables.ProblemIndex = 0;

    PrintRunResult result;
    const std::int32_t sheetCount = options.sheetCount();
    result.sheetsRequested = std::max(sheetCount, 0);
    std::unique_ptr<PrintTarget> fallback;
    SheetRecord record;
    for (std::int32_t sheet = 1; sheet <= sheetCount; ++sheet) {
        if (hooks.progress && hooks.progress->cancelRequested()) {
            result.cancelled = true;
            break;
        }
        record.clear();
        const DrawContext ctx { record, layout, glyphs };
        painter.drawHeader(ctx);
        for (std::int32_t k = 1; k <= layout.ColumnCount; ++k) {
            for (std::int32_t r = 1; r <= layout.RowCount; ++r) {
                const Problem& row = advanceCursor(tables, random);
                painter.drawProblem(ctx, k, r, row);
                if (options.withAnswers())
                    painter.drawAnswer(ctx, k, r, row);
            }
        }

        const PrintJob job { worksheetJobName(sheet, sheetCount), sheet, sheetCount };
        if (!fallback) {
            result.status = deliver(target, job, record);
            if (result.status) {
                ++result.sheetsPrinted;
            } else {
                if (!hooks.fallback)
                    break;
                fallback = hooks.fallback();
                result.usedFallback = true;
                if (!fallback)
                    break;
            }
        }
        if (fallback) {
            result.fallbackStatus = deliver(*fallback, job, record);
            if (!result.fallbackStatus)
                break;
            ++result.sheetsSaved;
        }
        if (hooks.progress)
            hooks.progress->sheetDone(sheet, sheetCount);
    }

    const JobStatus finished = target.finish();
    if (result.status && !finished)
        result.status = finished;
    if (fallback) {
        const JobStatus saved = fallback->finish();
        if (result.fallbackStatus && !saved)
            result.fallbackStatus = saved;
        if (result.fallbackStatus)
            result.savedFile = fallback->savedFile();
    } else if (result.status) {
        result.savedFile = target.savedFile();
    }
    return result;
}

} // namespace quorvel
