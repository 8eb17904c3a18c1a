#include "printrun.h"

#include "pagelayout.h"
#include "shuffle.h"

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
    const PageSize page = target.pageSize();
    const PageLayout layout
        = ComputePageLayout(page.width, page.height, options.countPerSheet(), options.withAnswers());
    tables.ProblemIndex = 0;

    PrintRunResult result;
    const std::int32_t sheetCount = options.sheetCount();
    for (std::int32_t sheet = 1; sheet <= sheetCount; ++sheet) {
        result.status = target.beginJob({ worksheetJobName(sheet, sheetCount), sheet, sheetCount });
        if (!result.status)
            break;

        const DrawContext ctx { target.surface(), layout, glyphs };
        painter.drawHeader(ctx);
        for (std::int32_t k = 1; k <= layout.ColumnCount; ++k) {
            for (std::int32_t r = 1; r <= layout.RowCount; ++r) {
                const Problem& row = advanceCursor(tables, random);
                painter.drawProblem(ctx, k, r, row);
                if (options.withAnswers())
                    painter.drawAnswer(ctx, k, r, row);
            }
        }

        result.status = target.endJob();
        if (!result.status)
            break;
        ++result.sheetsPrinted;
    }
    result.fallbackFile = target.fallbackFile();
    return result;
}

} // namespace quorvel
