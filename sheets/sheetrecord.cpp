// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetrecord.h"

namespace quorvel {

// Turns each drawing call into one entry at the end of m_operations; replay walks that list and
// repeats the calls on another surface. A glyph's picture is kept as a bare pointer, so it must
// outlive the last replay.
void SheetRecord::stretchDraw(const GlyphRef& glyph, const PixelRect& rect)
{
    m_operations.push_back({ Operation::Kind::Glyph, glyph, rect });
}

void SheetRecord::setPenWidth(std::int32_t width)
{
    // Kept in sequence with the lines, so each is replayed under its own width.
    m_operations.push_back({ Operation::Kind::PenWidth, {}, { width, 0, 0, 0 } });
}

void SheetRecord::line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    m_operations.push_back({ Operation::Kind::Line, {}, { x1, y1, x2, y2 } });
}

void SheetRecord::replay(DrawingSurface& surface) const
{
    for (const Operation& op : m_operations) {
        switch (op.kind) {
        case Operation::Kind::Glyph:
            surface.stretchDraw(op.glyph, op.rect);
            break;
        case Operation::Kind::PenWidth:
            surface.setPenWidth(op.rect.left);
            break;
        case Operation::Kind::Line:
            surface.line(op.rect.left, op.rect.top, op.rect.right, op.rect.bottom);
            break;
        }
    }
}

} // namespace quorvel
