#include "printrun.h"

#include "pagelayout.h"
#include "sheetrecord.h"
#include "shuffle.h"

#include <algorithm>
#include <array>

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
    // Plays one drawn sheet onto a job of target.
    JobStatus deliver(PrintTarget& target, const PrintJob& job, const SheetRecord& sheet)
    {
        JobStatus status = target.beginJob(job);
        if (!status)
            return status;
        sheet.replay(target.surface());
        return target.endJob();
    }

    // Where the sheets of a run go: the target until it refuses one, then the fallback. The last two
    // sheets drawn are kept, since a target that hands jobs over in the background hears of a refusal
    // only at the next job, and that sheet too must go to the fallback then.
    class SheetRouter {
    public:
        SheetRouter(PrintTarget& target, const PrintRunHooks& hooks, PrintRunResult& result, std::int32_t sheetCount)
            : m_target(target)
            , m_hooks(hooks)
            , m_result(result)
            , m_sheetCount(sheetCount)
        {
        }

        SheetRecord& recordFor(std::int32_t sheet)
        {
            SheetRecord& record = m_records[static_cast<std::size_t>(sheet % 2)];
            record.clear();
            return record;
        }

        // Hands sheet over; false when the run cannot go on.
        bool deliver(std::int32_t sheet)
        {
            if (!m_fallback) {
                const JobStatus status = quorvel::deliver(m_target, jobOf(sheet), recordOf(sheet));
                m_lastHandedOver = sheet;
                if (status) {
                    ++m_result.sheetsPrinted;
                    return true;
                }
                return refused(status, sheet - 1);
            }
            return toFallback(sheet);
        }

        // Completes the target, and the fallback if there is one; a refusal heard only now sends that
        // last sheet to the fallback too.
        void finish()
        {
            const JobStatus finished = m_target.finish();
            if (!finished && m_result.status) {
                if (finished.sheet != 0 && !m_fallback)
                    refused(finished, m_lastHandedOver);
                else
                    m_result.status = finished;
            }
            if (m_fallback) {
                const JobStatus saved = m_fallback->finish();
                if (m_result.fallbackStatus && !saved)
                    m_result.fallbackStatus = saved;
                if (m_result.fallbackStatus)
                    m_result.savedFile = m_fallback->savedFile();
            } else if (m_result.status) {
                m_result.savedFile = m_target.savedFile();
            }
        }

    private:
        PrintJob jobOf(std::int32_t sheet) const
        {
            return { worksheetJobName(sheet, m_sheetCount), sheet, m_sheetCount };
        }
        const SheetRecord& recordOf(std::int32_t sheet) const { return m_records[static_cast<std::size_t>(sheet % 2)]; }

        // The target refused the sheet named in status, or the last one handed over, and every sheet after
        // it; those up to counted had been counted as printed when they were handed over. A sheet the
        // teacher gave up on is not refused: the run is cancelled there.
        bool refused(const JobStatus& status, std::int32_t counted)
        {
            const std::int32_t first = status.sheet != 0 ? status.sheet : m_lastHandedOver;
            m_result.sheetsPrinted -= std::max(counted - first + 1, 0);
            if (status.reason == FailureReason::Cancelled) {
                // Given up while it waited for room in a full queue: the run stops there, as for any cancel.
                m_result.cancelled = true;
                return false;
            }
            m_result.status = status;
            if (!m_hooks.fallback)
                return false;
            m_fallback = m_hooks.fallback();
            m_result.usedFallback = true;
            if (!m_fallback)
                return false;
            for (std::int32_t s = first; s <= m_lastHandedOver; ++s) {
                if (!toFallback(s))
                    return false;
            }
            return true;
        }

        bool toFallback(std::int32_t sheet)
        {
            m_result.fallbackStatus = quorvel::deliver(*m_fallback, jobOf(sheet), recordOf(sheet));
            if (!m_result.fallbackStatus)
                return false;
            ++m_result.sheetsSaved;
            return true;
        }

        PrintTarget& m_target;
        const PrintRunHooks& m_hooks;
        PrintRunResult& m_result;
        std::int32_t m_sheetCount;
        std::array<SheetRecord, 2> m_records;
        std::int32_t m_lastHandedOver = 0;
        std::unique_ptr<PrintTarget> m_fallback;
    };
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
    SheetRouter router(target, hooks, result, sheetCount);
    target.watchProgress(hooks.progress);
    for (std::int32_t sheet = 1; sheet <= sheetCount; ++sheet) {
        if (hooks.progress && hooks.progress->cancelRequested()) {
            result.cancelled = true;
            break;
        }
        SheetRecord& record = router.recordFor(sheet);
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
        if (!router.deliver(sheet))
            break;
        if (hooks.progress)
            hooks.progress->sheetDone(sheet, sheetCount);
    }
    router.finish();
    return result;
}

} // namespace quorvel
