// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordingsurface.h"

#include "glyphnames.h"

namespace quorvel {

// Turns each drawing call into one line of text appended to a shared list, so the list keeps the
// order of the calls. Nothing is drawn, and pen widths stand as lines of their own, not attached
// to the lines that follow.
void RecordingSurface::stretchDraw(const GlyphRef& glyph, const PixelRect& rect)
{
    m_operations.push_back(std::string("glyph ") + tableName(glyph.table) + ' ' + std::to_string(glyph.index) + ' '
        + std::to_string(rect.left) + ' ' + std::to_string(rect.top) + ' ' + std::to_string(rect.right) + ' '
        + std::to_string(rect.bottom));
}

void RecordingSurface::setPenWidth(std::int32_t width) { m_operations.push_back("pen " + std::to_string(width)); }

void RecordingSurface::line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    m_operations.push_back("line " + std::to_string(x1) + ' ' + std::to_string(y1) + ' ' + std::to_string(x2) + ' '
        + std::to_string(y2));
}

} // namespace quorvel
