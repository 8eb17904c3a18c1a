// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface.h"

class QPainter;

namespace quorvel {

// The drawing surface over an active QPainter whose coordinates are device pixels (a printer, a PDF
// writer or an image). Lines use a solid black pen, 1 pixel wide until setPenWidth changes it.
// The painter must outlive the surface; its pen is set on construction.
class QtSurface final : public DrawingSurface {
public:
    explicit QtSurface(QPainter& painter);

    void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override;
    void setPenWidth(std::int32_t width) override;
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

private:
    QPainter& m_painter;
};

} // namespace quorvel
