#include "glyphset.h"

#include "glyphs.h"

#include <QFile>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

namespace quorvel {

GlyphPicture GlyphPicture::load(const QString& path)
{
    GlyphPicture glyph;
    if (!QFile::exists(path))
        return glyph;
    QSvgRenderer renderer(path);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        return glyph;

    // Recording the renderer's output once turns the SVG into plain path drawing: every later draw
    // replays those paths under a transform, and a PDF page gets the same path text for every copy
    // of a glyph, which its stream compression folds away.
    QPainter recorder(&glyph.m_picture);
    renderer.render(&recorder, QRectF(QPointF(0, 0), QSizeF(size)));
    recorder.end();
    glyph.m_size = size;
    return glyph;
}

void GlyphPicture::draw(QPainter& painter, const QRectF& target) const
{
    if (isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    painter.drawPicture(QPointF(0, 0), m_picture);
    painter.restore();
}

GlyphSet::GlyphSet()
{
    const auto load = [](const QString& name) { return GlyphPicture::load(glyphPath(name)); };
    for (int d = 0; d < 10; ++d)
        m_digits[static_cast<std::size_t>(d)] = load(QStringLiteral("digit-%1").arg(d));
    m_comma = load(QStringLiteral("comma"));
    m_plus = load(QStringLiteral("plus"));
    m_minus = load(QStringLiteral("minus"));
    m_times = load(QStringLiteral("times"));
    m_divide = load(QStringLiteral("divide"));
    m_equals = load(QStringLiteral("equals"));
    m_parenOpen = load(QStringLiteral("paren-open"));
    m_parenClose = load(QStringLiteral("paren-close"));
    m_nameLabel = load(QStringLiteral("name-label"));
    m_cup = load(QStringLiteral("cup"));
    for (int n = 1; n <= 30; ++n)
        m_circled[static_cast<std::size_t>(n - 1)] = load(QStringLiteral("circled-%1").arg(n));
}

void fillGlyphTables(GlyphTables& tables, const GlyphSet& set)
{
    for (std::size_t d = 0; d < 10; ++d)
        tables.DigitGlyphs[d] = &set.digit(static_cast<int>(d));
    tables.DigitGlyphs[10] = &set.comma();

    tables.SymbolGlyphs = { &set.plus(), &set.minus(), &set.times(), &set.divide(), &set.equals(),
        &set.parenOpen(), &set.parenClose(), &set.nameLabel(), &set.comma(), &set.cup() };

    tables.NumberGlyphs[0] = nullptr;
    for (std::size_t n = 1; n <= 30; ++n)
        tables.NumberGlyphs[n] = &set.circled(static_cast<int>(n));
}

} // namespace quorvel
