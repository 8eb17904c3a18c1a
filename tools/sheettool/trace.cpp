// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace.h"

#include <cstdio>
#include <string>

using namespace quorvel;

namespace sheettool {

namespace {

    // Forwards to a surface and counts the operations, so a trace can say where a key block starts.
    class CountingSurface final : public DrawingSurface {
    public:
        // Both references must outlive this object. The count belongs to the caller, so it carries
        // on from one wrapper to the next.
        CountingSurface(DrawingSurface& surface, std::size_t& count)
            : m_surface(surface)
            , m_count(count)
        {
        }
        void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override
        {
            ++m_count;
            m_surface.stretchDraw(glyph, rect);
        }
        void setPenWidth(std::int32_t width) override
        {
            ++m_count;
            m_surface.setPenWidth(width);
        }
        void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
        {
            ++m_count;
            m_surface.line(x1, y1, x2, y2);
        }

    private:
        DrawingSurface& m_surface;
        std::size_t& m_count;
    };

} // namespace

// Runs draw with a copy of ctx whose surface is a CountingSurface over the real one. Layout and
// glyphs pass through unchanged, so the drawing is the same and only m_drawn grows. The wrapper
// lives for this one call, so draw must not keep its context.
template <typename Draw> void TracingPainter::counted(const DrawContext& ctx, Draw draw)
{
    CountingSurface counting(ctx.surface, m_drawn);
    draw(DrawContext { counting, ctx.layout, ctx.glyphs });
}

// Forgets the page before. drawHeader, drawSchoolHeader and drawKeyTitle call this ahead of their
// first operation; the other draw methods add to the page already begun.
void TracingPainter::startPage(bool key)
{
    keyPage = key;
    m_drawn = 0;
    blocks.clear();
}

void TracingPainter::drawHeader(const DrawContext& ctx)
{
    startPage(false);
    // The qualified call runs the base class's drawing; an unqualified one would come back to this
    // override and never end.
    counted(ctx, [&](const DrawContext& c) { SheetPainter::drawHeader(c); });
}

void TracingPainter::drawSchoolHeader(const DrawContext& ctx, const SchoolHeader& header)
{
    startPage(false);
    counted(ctx, [&](const DrawContext& c) { SheetPainter::drawSchoolHeader(c, header); });
}

void TracingPainter::drawSheetNumber(const DrawContext& ctx, std::int32_t sheet)
{
    counted(ctx, [&](const DrawContext& c) { SheetPainter::drawSheetNumber(c, sheet); });
}

void TracingPainter::drawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row)
{
    counted(ctx, [&](const DrawContext& c) { SheetPainter::drawProblem(c, k, r, row); });
}

void TracingPainter::drawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row)
{
    counted(ctx, [&](const DrawContext& c) { SheetPainter::drawAnswer(c, k, r, row); });
}

void TracingPainter::drawKeyTitle(const DrawContext& ctx, const KeyLayout& key)
{
    startPage(true);
    counted(ctx, [&](const DrawContext& c) { SheetPainter::drawKeyTitle(c, key); });
}

void TracingPainter::drawKeyBlock(
    const DrawContext& ctx, const KeyLayout& key, std::int32_t sheet, std::span<const Problem> rows)
{
    // Noted before the block draws, so the number is also the index of the block's first
    // operation: after a title of 3 operations the first block is noted at 3.
    blocks.emplace_back(m_drawn, sheet);
    counted(ctx, [&](const DrawContext& c) { SheetPainter::drawKeyBlock(c, key, sheet, rows); });
}

TraceTarget::TraceTarget(PageSize page, const TracingPainter& painter)
    : m_page(page)
    , m_painter(painter)
{
}

JobStatus TraceTarget::beginJob(const PrintJob& job)
{
    // Kept for endJob, which prints the job's sheet number. Clearing the surface makes its
    // operations count from 0 again, as m_drawn does after startPage.
    m_job = job;
    m_surface.clear();
    return JobStatus::success();
}

JobStatus TraceTarget::endJob()
{
    // The painter's notes describe the page drawn last, so this has to run before the next page is
    // started.
    if (m_painter.keyPage)
        std::printf("page %d key\n", m_job.sheet);
    else
        std::printf("page %d sheet %d\n", m_job.sheet, m_job.sheet);
    const std::vector<std::string>& ops = m_surface.operations();
    // One forward pass is enough: m_drawn only grows within a page, so the blocks stand in rising
    // order.
    auto block = m_painter.blocks.begin();
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // A loop and not a single test, because a block that drew nothing shares its index with
        // the next one, and both lines are due before the same operation.
        for (; block != m_painter.blocks.end() && block->first == i; ++block)
            std::printf("block %d\n", block->second);
        std::printf("%s\n", ops[i].c_str());
    }
    return JobStatus::success();
}

} // namespace sheettool
