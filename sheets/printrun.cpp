// SPDX-License-Identifier: GPL-3.0-or-later
#include "printrun.h"

#include "keylayout.h"
#include "pagelayout.h"
#include "sheetrecord.h"
#include "sheetrouter.h"
#include "shuffle.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace quorvel {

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

    // Moves everything drawn by (dx, dy): a key block drawn where its sheet's own block stands on the key
    // of a whole run lands where it stands on the key of a reprint.
    class ShiftedSurface final : public DrawingSurface {
    public:
        ShiftedSurface(DrawingSurface& surface, std::int32_t dx, std::int32_t dy)
            : m_surface(surface)
            , m_dx(dx)
            , m_dy(dy)
        {
        }
        void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override
        {
            m_surface.stretchDraw(glyph, { rect.left + m_dx, rect.top + m_dy, rect.right + m_dx, rect.bottom + m_dy });
        }
        void setPenWidth(std::int32_t width) override { m_surface.setPenWidth(width); }
        void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
        {
            m_surface.line(x1 + m_dx, y1 + m_dy, x2 + m_dx, y2 + m_dy);
        }

    private:
        DrawingSurface& m_surface;
        std::int32_t m_dx;
        std::int32_t m_dy;
    };

    std::int32_t digitCount(std::int32_t number)
    {
        std::int32_t digits = 1;
        for (std::int32_t rest = number / 10; rest > 0; rest /= 10)
            ++digits;
        return digits;
    }

    PrintSize printSize(const RunRecord& record)
    {
        return !record.style.largePrint ? PrintSize::Normal
            : record.threeOperands      ? PrintSize::LargeThreeOperands
                                        : PrintSize::Large;
    }

    // Whether any row a run can print has a third operand.
    bool holdsThreeOperands(const ProblemTables& tables)
    {
        const std::int32_t rows = std::clamp(tables.ValidCount, 0, TableRows);
        for (std::int32_t i = 1; i <= rows; ++i)
            if (row(tables.monai, i).Op2 > 0)
                return true;
        return false;
    }

    // A run's header in the school's form. A keyed run's sheets all start it after the room the run's
    // highest number takes, so that it stands alike on every sheet; a reprint keeps the first run's.
    SchoolHeader schoolHeaderOf(const RunRecord& record)
    {
        return { record.style.grade, record.style.classNumber, record.countPerSheet,
            record.placement == AnswerPlacement::Key ? digitCount(record.sheetCount) : 0 };
    }

    // One sheet: its header, its number on a keyed run, then its cells column by column, the row of the
    // n-th cell (0-based) from rowOf(n) and, with the strip, its answer where answered(n) says.
    template <typename RowOf, typename Answered>
    void drawSheet(const DrawContext& ctx, SheetPainter& painter, const RunRecord& record, std::int32_t sheet,
        RowOf rowOf, Answered answered)
    {
        const AnswerPlacement placement = record.placement;
        if (record.style.schoolForm)
            painter.drawSchoolHeader(ctx, schoolHeaderOf(record));
        else
            painter.drawHeader(ctx);
        if (placement == AnswerPlacement::Key)
            painter.drawSheetNumber(ctx, sheet);
        std::size_t cell = 0;
        for (std::int32_t k = 1; k <= ctx.layout.ColumnCount; ++k) {
            for (std::int32_t r = 1; r <= ctx.layout.RowCount; ++r, ++cell) {
                const Problem& row = rowOf(cell);
                painter.drawProblem(ctx, k, r, row);
                if (placement == AnswerPlacement::Strip && answered(cell))
                    painter.drawAnswer(ctx, k, r, row);
            }
        }
    }

    // What a first print and a reprint share: the page, its layouts, and where the pages go.
    struct PageRun {
        SheetRouter& router;
        const PrintRunHooks& hooks;
        PrintRunResult& result;
        const PageSize page;
        const PageLayout& layout;
        const GlyphTables& glyphs;
        SheetPainter& painter;
    };

    // Page keyPage of key: its title, and the blocks of the sheets in its slots, numbers[slot - 1] in each,
    // drawn where that sheet's block stands on the key of the whole run and moved into the slot.
    void drawKeyPage(const DrawContext& ctx, SheetPainter& painter, const RunRecord& record, const KeyLayout& key,
        std::int32_t keyPage, std::span<const std::int32_t> numbers)
    {
        painter.drawKeyTitle(ctx, key);
        for (std::int32_t slot = key.firstSheetOn(keyPage); slot <= key.lastSheetOn(keyPage); ++slot) {
            const std::int32_t sheet = numbers[static_cast<std::size_t>(slot - 1)];
            const PixelRect to = key.block(slot);
            const PixelRect from = key.block(sheet);
            ShiftedSurface shifted(ctx.surface, to.left - from.left, to.top - from.top);
            painter.drawKeyBlock({ shifted, ctx.layout, ctx.glyphs }, key, sheet, record.rowsOf(sheet));
        }
    }

    // The key of the sheets delivered, numbers[0 .. sheets delivered), on the pages after them: in
    // block order, each block headed by its sheet's number and holding its rows from record.
    // alone: the key of all numbers, on pages of its own with no sheets before them.
    void printKey(
        const PageRun& run, const RunRecord& record, std::span<const std::int32_t> numbers, bool alone = false)
    {
        SheetRouter& router = run.router;
        const std::int32_t sheetsMade = router.sheetsDelivered();
        // A stop that ended the sheets asked for the key of those delivered; one asked for during the key
        // ends the key as well.
        const bool stoppedBefore = run.result.cancelled;
        const std::int32_t inKey = alone ? static_cast<std::int32_t>(numbers.size()) : sheetsMade;
        const KeyLayout key
            = ComputeKeyLayout(run.page.width, run.page.height, record.countPerSheet, inKey, printSize(record));
        if (!alone && sheetsMade != router.pages().sheets) {
            run.result.keyPagesRequested = key.PageCount;
            router.replan({ sheetsMade, key.PageCount });
        }
        for (std::int32_t keyPage = 1; keyPage <= key.PageCount; ++keyPage) {
            if (!stoppedBefore && run.hooks.progress && run.hooks.progress->cancelRequested()) {
                run.result.cancelled = true;
                break;
            }
            const std::int32_t runPage = sheetsMade + keyPage;
            drawKeyPage({ router.recordFor(runPage), run.layout, run.glyphs }, run.painter, record, key, keyPage, numbers);
            if (!router.deliver(runPage))
                break;
            if (run.hooks.progress)
                run.hooks.progress->sheetDone(runPage, router.pages().count());
        }
    }

    // Sheets 1..count of the router's run, each drawn by drawOne(page, drawing), then, on a keyed run,
    // the key of those delivered, numbered by numbers (page n: sheet n when empty).
    template <typename DrawOne>
    void printPages(const PageRun& run, const RunRecord& record, std::int32_t count,
        std::span<const std::int32_t> numbers, DrawOne drawOne)
    {
        const PrintRunHooks& hooks = run.hooks;
        bool stopped = false; // by a failure, or by 中止 while a job waited for room
        for (std::int32_t page = 1; page <= count; ++page) {
            if (hooks.progress && hooks.progress->cancelRequested()) {
                run.result.cancelled = true;
                break;
            }
            SheetRecord& drawing = run.router.recordFor(page);
            drawOne(page, DrawContext { drawing, run.layout, run.glyphs });
            if (!run.router.deliver(page)) {
                stopped = true;
                break;
            }
            if (hooks.progress)
                hooks.progress->sheetDone(page, run.router.pages().count());
        }

        // A failure leaves nothing to print the key on; after 中止 the key is that of the sheets delivered.
        if (record.placement == AnswerPlacement::Key && (!stopped || run.result.cancelled)) {
            std::vector<std::int32_t> inOrder;
            if (numbers.empty()) {
                inOrder.resize(static_cast<std::size_t>(run.router.sheetsDelivered()));
                std::iota(inOrder.begin(), inOrder.end(), 1);
                numbers = inOrder;
            }
            printKey(run, record, numbers);
        }
        run.router.finish();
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
    PrintRunResult result;
    // The rows themselves, not their places in monai: the shuffle moves rows while the sheets are printed.
    RunRecord& record = result.record;
    record.countPerSheet = perSheet;
    record.placement = placement;
    record.style = options.sheetStyle();
    record.threeOperands = record.style.largePrint && holdsThreeOperands(tables);
    const PageLayout layout
        = ComputePageLayout(page.width, page.height, perSheet, placement == AnswerPlacement::Strip, printSize(record));
    tables.ProblemIndex = 0;

    const std::int32_t sheetCount = options.sheetCount();
    result.sheetsRequested = std::max(sheetCount, 0);
    const KeyLayout key
        = ComputeKeyLayout(page.width, page.height, perSheet, keyed ? result.sheetsRequested : 0, printSize(record));
    result.keyPagesRequested = key.PageCount;
    record.sheetCount = result.sheetsRequested;
    record.cellsPerSheet = layout.ColumnCount * layout.RowCount;
    // A long run's rows are most of its memory: held once, not grown by doubling.
    record.rows.reserve(static_cast<std::size_t>(result.sheetsRequested) * static_cast<std::size_t>(record.cellsPerSheet));
    SheetRouter router(target, hooks, result, sheetCount, { result.sheetsRequested, key.PageCount });
    target.watchProgress(hooks.progress);

    const PageRun run { router, hooks, result, page, layout, glyphs, painter };
    printPages(run, record, sheetCount, {}, [&](std::int32_t sheet, const DrawContext& ctx) {
        const auto rowOf = [&](std::size_t) -> const Problem& {
            const Problem& row = advanceCursor(tables, random);
            record.rows.push_back(row);
            return row;
        };
        const auto answered = [&](std::size_t) {
            const bool answer = options.withAnswers();
            record.answered.push_back(answer);
            return answer;
        };
        drawSheet(ctx, painter, record, sheet, rowOf, answered);
    });
    return result;
}

namespace {
    // Sheet of record, 1..sheetsDrawn(), as it first came out.
    void drawRecordedSheet(const DrawContext& ctx, SheetPainter& painter, const RunRecord& record, std::int32_t sheet)
    {
        const std::span<const Problem> rows = record.rowsOf(sheet);
        const std::size_t first = static_cast<std::size_t>(sheet - 1) * static_cast<std::size_t>(record.cellsPerSheet);
        const auto rowOf = [&](std::size_t cell) -> const Problem& { return rows[cell]; };
        const auto answered = [&](std::size_t cell) { return record.answered[first + cell]; };
        drawSheet(ctx, painter, record, sheet, rowOf, answered);
    }

    KeyLayout keyOf(const RunRecord& record, PageSize page)
    {
        return ComputeKeyLayout(page.width, page.height, record.countPerSheet,
            record.placement == AnswerPlacement::Key ? record.sheetsDrawn() : 0, printSize(record));
    }

    // The sheets of sheets that record can give, each once, in the order given; none when record is not
    // one printSheets made on a page of layout (its cells not those of the layout).
    std::vector<std::int32_t> sheetsToReprint(
        const RunRecord& record, std::span<const std::int32_t> sheets, const PageLayout& layout)
    {
        std::vector<std::int32_t> chosen;
        if (layout.ColumnCount * layout.RowCount != record.cellsPerSheet)
            return chosen;
        std::vector<bool> seen(static_cast<std::size_t>(record.sheetsDrawn()) + 1);
        for (const std::int32_t sheet : sheets) {
            if (sheet < 1 || sheet > record.sheetsDrawn() || seen[static_cast<std::size_t>(sheet)])
                continue;
            seen[static_cast<std::size_t>(sheet)] = true;
            chosen.push_back(sheet);
        }
        return chosen;
    }
}

PrintRunResult reprintSheets(const RunRecord& record, std::span<const std::int32_t> sheets, PrintTarget& target,
    const GlyphTables& glyphs, SheetPainter& painter, const PrintRunHooks& hooks)
{
    const PageSize page = target.pageSize();
    const AnswerPlacement placement = record.placement;
    const PageLayout layout = ComputePageLayout(
        page.width, page.height, record.countPerSheet, placement == AnswerPlacement::Strip, printSize(record));
    const std::vector<std::int32_t> chosen = sheetsToReprint(record, sheets, layout);

    PrintRunResult result;
    const std::int32_t count = static_cast<std::int32_t>(chosen.size());
    result.sheetsRequested = count;
    const KeyLayout key = ComputeKeyLayout(page.width, page.height, record.countPerSheet,
        placement == AnswerPlacement::Key ? count : 0, printSize(record));
    result.keyPagesRequested = key.PageCount;
    SheetRouter router(target, hooks, result, record.sheetCount, { count, key.PageCount }, chosen);
    target.watchProgress(hooks.progress);

    const PageRun run { router, hooks, result, page, layout, glyphs, painter };
    printPages(run, record, count, chosen, [&](std::int32_t runPage, const DrawContext& ctx) {
        drawRecordedSheet(ctx, painter, record, chosen[static_cast<std::size_t>(runPage - 1)]);
    });
    return result;
}

PrintRunResult reprintKey(const RunRecord& record, std::span<const std::int32_t> sheets, PrintTarget& target,
    const GlyphTables& glyphs, SheetPainter& painter, const PrintRunHooks& hooks)
{
    const PageSize page = target.pageSize();
    const PageLayout layout = ComputePageLayout(page.width, page.height, record.countPerSheet,
        record.placement == AnswerPlacement::Strip, printSize(record));
    const std::vector<std::int32_t> chosen = sheetsToReprint(record, sheets, layout);

    PrintRunResult result;
    const KeyLayout key = ComputeKeyLayout(
        page.width, page.height, record.countPerSheet, static_cast<std::int32_t>(chosen.size()), printSize(record));
    result.keyPagesRequested = key.PageCount;
    SheetRouter router(target, hooks, result, record.sheetCount, { 0, key.PageCount }, chosen);
    target.watchProgress(hooks.progress);
    const PageRun run { router, hooks, result, page, layout, glyphs, painter };
    if (!chosen.empty())
        printKey(run, record, chosen, true);
    router.finish();
    return result;
}

std::int32_t keyPagesOf(const RunRecord& record, PageSize page) { return keyOf(record, page).PageCount; }

void drawRunPages(const RunRecord& record, std::int32_t first, std::int32_t last, PrintTarget& target,
    const GlyphTables& glyphs, SheetPainter& painter, const PrintRunHooks& hooks)
{
    const PageSize page = target.pageSize();
    const PageLayout layout = ComputePageLayout(page.width, page.height, record.countPerSheet,
        record.placement == AnswerPlacement::Strip, printSize(record));
    const KeyLayout key = keyOf(record, page);
    const std::int32_t sheets = record.sheetsDrawn();
    const std::int32_t pages = sheets + key.PageCount;
    // The key of the whole run: every sheet's block in its own slot.
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(sheets));
    std::iota(numbers.begin(), numbers.end(), 1);
    for (std::int32_t p = std::max(first, 1); p <= std::min(last, pages); ++p) {
        const bool keyPage = p > sheets;
        const RunPage content { p, keyPage ? 0 : p, keyPage ? p - sheets : 0 };
        if (hooks.pageBegun)
            hooks.pageBegun(content);
        const std::string name = keyPage ? keyJobName(content.keyPage, key.PageCount)
                                         : worksheetJobName(content.sheet, record.sheetCount);
        if (!target.beginJob({ name, p, pages, content.sheet }))
            return;
        const DrawContext ctx { target.surface(), layout, glyphs };
        if (keyPage)
            drawKeyPage(ctx, painter, record, key, content.keyPage, numbers);
        else
            drawRecordedSheet(ctx, painter, record, p);
        if (!target.endJob())
            return;
    }
}

} // namespace quorvel
