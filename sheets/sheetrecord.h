// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface.h"

#include <vector>

namespace quorvel {

// One sheet's drawing, kept so that it can be played again: onto the printer's page, and, should the
// printer refuse the job, onto a page of the PDF that keeps the sheet instead. Its storage is kept
// across clear(), so a run allocates only while its first sheet is drawn.
class SheetRecord final : public DrawingSurface {
public:
    void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override;
    void setPenWidth(std::int32_t width) override;
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

    // Draws everything recorded, in the order it was drawn.
    void replay(DrawingSurface& surface) const;
    void clear() { m_operations.clear(); }
    bool isEmpty() const { return m_operations.empty(); }

private:
    struct Operation {
        enum class Kind { Glyph, PenWidth, Line } kind;
        GlyphRef glyph; // Glyph
        PixelRect rect; // Glyph: the box; Line: the two ends as (left, top) and (right, bottom); PenWidth: left
    };
    std::vector<Operation> m_operations;
};

} // namespace quorvel
