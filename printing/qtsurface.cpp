// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtsurface.h"

#include "glyphset.h"

#include <QPainter>
#include <QPen>

namespace quorvel {

QtSurface::QtSurface(QPainter& painter)
    : m_painter(painter)
{
    m_painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
}

void QtSurface::stretchDraw(const GlyphRef& glyph, const PixelRect& rect)
{
    if (!glyph.picture)
        return;
    glyph.picture->draw(m_painter, QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void QtSurface::setPenWidth(std::int32_t width)
{
    QPen pen = m_painter.pen();
    pen.setWidth(width);
    m_painter.setPen(pen);
}

void QtSurface::line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    m_painter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

} // namespace quorvel
