// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphset.h"

#include "glyphs.h"

#include <QFile>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

#include <climits>
#include <cmath>

namespace quorvel {

namespace {

    // Catches what the SVG renderer paints as paths in picture coordinates. Replaying a recorded
    // QPicture instead is not resolution-proof: printer and PDF painters rescale it by their dpi.
    class PathRecorder final : public QPaintEngine {
    public:
        // Claiming all features keeps QPainter from transforming shapes itself, so drawPath gets
        // each path untransformed and must map it. The engine only refers to strokes, which has to
        // outlive it.
        explicit PathRecorder(std::vector<GlyphPicture::Stroke>& strokes)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_strokes(strokes)
        {
        }

        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // State changes need no tracking: drawPath asks the painter for its pen, brush and
        // transform at the moment it draws.
        void updateState(const QPaintEngineState&) override { }
        Type type() const override { return QPaintEngine::User; }

        void drawPath(const QPainterPath& path) override
        {
            const QPainter* p = painter();
            const QTransform transform = p->combinedTransform();
            QPen pen = p->pen();
            // The path is mapped into picture coordinates below, so a pen that scales with the
            // drawing must grow alike; the square root of the determinant is the mean scale of the
            // two axes. Scaled by 2 across and 8 down, the determinant is 16 and a pen 3 wide
            // becomes 12 wide. A cosmetic pen keeps its width under any transform.
            if (pen.style() != Qt::NoPen && !pen.isCosmetic())
                pen.setWidthF(pen.widthF() * std::sqrt(std::abs(transform.determinant())));
            const QBrush brush = p->brush();
            if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush)
                return;
            const QPainterPath mapped = transform.map(path);

            // Strokes with one pen and no fill stroke the same as one path, and one path is one
            // PDF operator instead of several: merge them.
            if (!m_strokes.empty() && brush.style() == Qt::NoBrush && m_strokes.back().brush.style() == Qt::NoBrush
                && m_strokes.back().pen == pen) {
                // Only the last stroke can take the new path, so the painting order stays as it
                // was. The pens were compared after scaling: equal pens used under different
                // scales do not merge.
                m_strokes.back().path.addPath(mapped);
                return;
            }
            m_strokes.push_back({ mapped, pen, brush });
        }

        void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override
        {
            QPainterPath path;
            path.addPolygon(QPolygonF(QList<QPointF>(points, points + pointCount)));
            // Closing joins the last point to the first, so a polygon's outline has no gap there;
            // a polyline stays open.
            if (mode != PolylineMode)
                path.closeSubpath();
            path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            if (mode == PolylineMode) {
                // A polyline is never filled, whatever the brush.
                QPainter* p = painter();
                // drawPath reads the brush from the painter, so it is taken away there for this
                // one call and put back afterwards.
                const QBrush brush = p->brush();
                p->setBrush(Qt::NoBrush);
                drawPath(path);
                p->setBrush(brush);
                return;
            }
            drawPath(path);
        }

        // The glyphs are pure vector drawings; embedded bitmaps are not part of them.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }

    private:
        std::vector<GlyphPicture::Stroke>& m_strokes;
    };

    class PathRecordingDevice final : public QPaintDevice {
    public:
        PathRecordingDevice(QSize size, std::vector<GlyphPicture::Stroke>& strokes)
            : m_size(size)
            , m_engine(strokes)
        {
        }
        ~PathRecordingDevice() override = default;

        QPaintEngine* paintEngine() const override { return &m_engine; }

    protected:
        // The picture's default size stands for a device of 96 dpi, and the sizes in pixels, in
        // millimetres and the dpi have to agree with each other.
        int metric(PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            // An inch is 25.4 mm, so a pixel is 25.4 / 96 = 254 / 960 mm. Multiplying first keeps
            // the fraction from truncating to 0: 96 pixels give 24384 / 960 = 25 mm.
            case PdmWidthMM:
                return m_size.width() * 254 / 960;
            case PdmHeightMM:
                return m_size.height() * 254 / 960;
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            // Qt expects the ratio times a fixed scale here; with a ratio of 1 that is the scale
            // itself.
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            }
            return 0;
        }

    private:
        QSize m_size;
        // Mutable because paintEngine is const but must hand out an engine that can be painted on.
        mutable PathRecorder m_engine;
    };

} // namespace

GlyphPicture GlyphPicture::load(const QString& path)
{
    GlyphPicture glyph;
    if (!QFile::exists(path))
        return glyph;
    QSvgRenderer renderer(path);
    const QSize size = renderer.defaultSize();
    // draw divides by this size, so a picture with a side of zero is turned away here.
    if (!renderer.isValid() || size.isEmpty())
        return glyph;

    // What is painted on the device lands directly in glyph's strokes. Rendering into a rectangle
    // of the default size makes one stroke unit one picture pixel, which draw relies on when it
    // scales.
    PathRecordingDevice device(size, glyph.m_strokes);
    QPainter recorder(&device);
    renderer.render(&recorder, QRectF(QPointF(0, 0), QSizeF(size)));
    recorder.end();
    // isEmpty tests the size alone, so a valid SVG that painted nothing has to keep its empty
    // size.
    if (!glyph.m_strokes.empty())
        glyph.m_size = size;
    return glyph;
}

void GlyphPicture::draw(QPainter& painter, const QRectF& target) const
{
    if (isEmpty() || target.isEmpty())
        return;
    painter.save();
    // The translation comes first so that the offset is not scaled. A picture of 100 by 200 drawn
    // into a target of 50 by 50 is scaled by 0.5 across and 0.25 down, and its non-cosmetic pens
    // stretch with it.
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    for (const Stroke& stroke : m_strokes) {
        painter.setPen(stroke.pen);
        painter.setBrush(stroke.brush);
        painter.drawPath(stroke.path);
    }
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
    m_keyTitle = load(QStringLiteral("key-title"));
    m_year = load(QStringLiteral("class-year"));
    m_classGroup = load(QStringLiteral("class-group"));
    m_pupilNumber = load(QStringLiteral("pupil-number"));
    m_slash = load(QStringLiteral("slash"));
    for (int n = 1; n <= 30; ++n)
        m_circled[static_cast<std::size_t>(n - 1)] = load(QStringLiteral("circled-%1").arg(n));
}

// The tables receive plain pointers into set, so set must outlive their use.
void fillGlyphTables(GlyphTables& tables, const GlyphSet& set)
{
    for (std::size_t d = 0; d < 10; ++d)
        tables.DigitGlyphs[d] = &set.digit(static_cast<int>(d));
    tables.DigitGlyphs[10] = &set.comma();

    // The position in this list is the slot number and must match the indexes in GlyphSet's
    // accessors: minus is 1, cup is 9. The comma has slot 8 here besides its digit slot 10.
    tables.SymbolGlyphs = { &set.plus(), &set.minus(), &set.times(), &set.divide(), &set.equals(), &set.parenOpen(),
        &set.parenClose(), &set.nameLabel(), &set.comma(), &set.cup(), &set.keyTitle(), &set.year(), &set.classGroup(),
        &set.pupilNumber(), &set.slash() };

    tables.NumberGlyphs[0] = nullptr;
    for (std::size_t n = 1; n <= 30; ++n)
        tables.NumberGlyphs[n] = &set.circled(static_cast<int>(n));
}

} // namespace quorvel
