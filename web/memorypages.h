// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runhooks.h"
#include "surface.h"
#include "webrun.h"

#include <vector>

namespace quorvel {

// A print target that keeps each page of a run as a DrawnPage, as the web page shows and prints it; which
// sheet or key page each is comes from the run, through pageBegun (PrintRunHooks::pageBegun).
class MemoryPages final : public PrintTarget, private DrawingSurface {
public:
    MemoryPages(PageSize page, std::vector<DrawnPage>& pages)
        : m_page(page)
        , m_pages(pages)
    {
    }

    void pageBegun(const RunPage& page) { m_next = { page.sheet, page.keyPage, {} }; }

    PageSize pageSize() override { return m_page; }
    JobStatus beginJob(const PrintJob&) override { return JobStatus::success(); }
    DrawingSurface& surface() override { return *this; }
    JobStatus endJob() override
    {
        m_pages.push_back(std::move(m_next));
        m_next = {};
        return JobStatus::success();
    }

private:
    void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override
    {
        m_next.ops.insert(m_next.ops.end(),
            { DrawnPage::Glyph, static_cast<std::int32_t>(glyph.table), glyph.index, rect.left, rect.top,
                rect.right, rect.bottom });
    }
    void setPenWidth(std::int32_t width) override { m_next.ops.insert(m_next.ops.end(), { DrawnPage::Pen, width }); }
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
    {
        m_next.ops.insert(m_next.ops.end(), { DrawnPage::Line, x1, y1, x2, y2 });
    }

    PageSize m_page;
    std::vector<DrawnPage>& m_pages;
    DrawnPage m_next;
};

} // namespace quorvel
