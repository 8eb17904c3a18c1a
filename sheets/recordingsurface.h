// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface.h"

#include <string>
#include <vector>

namespace quorvel {

// Writes every drawing operation down, one line each, in drawing order:
//   glyph TABLE INDEX LEFT TOP RIGHT BOTTOM   (TABLE is digit, symbol or number)
//   pen WIDTH
//   line X1 Y1 X2 Y2
class RecordingSurface final : public DrawingSurface {
public:
    void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override;
    void setPenWidth(std::int32_t width) override;
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

    const std::vector<std::string>& operations() const { return m_operations; }
    void clear() { m_operations.clear(); }

private:
    std::vector<std::string> m_operations;
};

} // namespace quorvel
