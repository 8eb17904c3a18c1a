#include "printrun.h"

#include "pagelayout.h"
#include "tables.h"

#include <utility>

namespace quorvel {

void SheetPainter::drawHeader(const DrawContext& ctx) { DrawHeader(ctx); }

void SheetPainter::drawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, std::int32_t rowNumber)
{
    DrawProblem(ctx, k, r, row(monai, rowNumber));
}

void SheetPainter::drawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, std::int32_t rowNumber)
{
    DrawAnswer(ctx, k, r, row(monai, rowNumber));
}

std::string worksheetJobName(std::int32_t sheet, std::int32_t sheetCount)
{
    return "Quorvel worksheet " + std::to_string(sheet) + " of " + std::to_string(sheetCount);
}

void Button7Click(RandomSource& random)
{
    const std::int32_t n = ValidCount;
    if (n <= 1)
        return;
    if (n == 2) {
        // R(n - 2) has no values here; leaving both rows in place would print row 1 in every cell.
        if (random.R(2) == 1)
            std::swap(row(monai, 1), row(monai, 2));
        return;
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t p = 1 + random.R(n - 2);
        if (p != i)
            std::swap(row(monai, i), row(monai, p));
    }
}

namespace {
    void advanceCursor(RandomSource& random)
    {
        ++ProblemIndex;
        // With ValidCount 0 or 1 the cursor never meets ValidCount again and would run off the table.
        if (ProblemIndex > TableRows)
            ProblemIndex = 1;
        if (ProblemIndex == ValidCount) {
            Button7Click(random);
            ProblemIndex = 1;
        }
    }
}

PrintRunResult printSheets(PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options, RandomSource& random)
{
    SheetPainter painter;
    return printSheets(target, glyphs, options, random, painter);
}

PrintRunResult printSheets(
    PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options, RandomSource& random, SheetPainter& painter)
{
    const PageSize page = target.pageSize();
    const PageLayout layout
        = ComputePageLayout(page.width, page.height, options.countPerSheet(), options.withAnswers());
    ProblemIndex = 0;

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
                advanceCursor(random);
                painter.drawProblem(ctx, k, r, ProblemIndex);
                if (options.withAnswers())
                    painter.drawAnswer(ctx, k, r, ProblemIndex);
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
