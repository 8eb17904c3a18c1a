// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw.h"
#include "glyphset.h"
#include "printkit.h"
#include "qtsurface.h"
#include "recordingsurface.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace quorvel;

namespace {

using test::inkCount;

// Where the recorder says marks go: glyph boxes and the pixel rows a 2-pixel bar covers.
struct Marks {
    std::vector<QRect> glyphBoxes;
    std::vector<QRect> bars;
};

Marks marksOf(const RecordingSurface& recorder)
{
    Marks marks;
    for (const std::string& op : recorder.operations()) {
        std::istringstream in(op);
        std::string kind, table;
        int index = 0, a = 0, b = 0, c = 0, d = 0;
        in >> kind;
        if (kind == "glyph") {
            in >> table >> index >> a >> b >> c >> d;
            marks.glyphBoxes.push_back(QRect(QPoint(a, b), QPoint(c - 1, d - 1)));
        } else if (kind == "line") {
            in >> a >> b >> c >> d;
            marks.bars.push_back(QRect(QPoint(a, b - 1), QPoint(c, d)));
        }
    }
    return marks;
}

class QtSurfaceRendering : public ::testing::Test {
protected:
    QtSurfaceRendering() { fillGlyphTables(m_glyphs, m_set); }

    GlyphSet m_set;
    GlyphTables m_glyphs;
};

// A problem and its answer drawn on an A4 page at 150 dpi: every glyph box gets ink, every bar is
// drawn, and nothing lands outside the boxes and bars the recording surface reports.
TEST_F(QtSurfaceRendering, InkStaysInsideGlyphBoxesAndBars)
{
    const PageLayout layout = ComputePageLayout(1240, 1754, 30, true);
    const Problem row { .AWhole = 2,
        .ANum = 1,
        .ADen = 3,
        .BNum = 37,
        .BDen = 4,
        .Op = 2,
        .AnsWhole = 12,
        .AnsNum = 3,
        .AnsDen = 17,
        .CNum = 9,
        .CDen = 10,
        .Op2 = 1 };

    QImage image(layout.PageWidth, layout.PageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    RecordingSurface recorder;
    {
        QPainter painter(&image);
        QtSurface surface(painter);
        for (DrawingSurface* s : { static_cast<DrawingSurface*>(&surface), static_cast<DrawingSurface*>(&recorder) }) {
            const DrawContext ctx { *s, layout, m_glyphs };
            DrawHeader(ctx);
            DrawProblem(ctx, 2, 3, row);
            DrawAnswer(ctx, 2, 3, row);
        }
    }
    const Marks marks = marksOf(recorder);
    ASSERT_EQ(marks.glyphBoxes.size(), 21u);
    ASSERT_EQ(marks.bars.size(), 4u);

    for (const QRect& box : marks.glyphBoxes)
        EXPECT_GT(inkCount(image, box), box.width() * box.height() / 40) << box.x() << ',' << box.y();
    for (const QRect& bar : marks.bars) {
        // Bars run between numerator and denominator, where no glyph reaches: exactly two rows of ink.
        const int midX = (bar.left() + bar.right()) / 2;
        EXPECT_EQ(inkCount(image, QRect(midX, bar.top() - 3, 1, 8)), 2) << bar.x() << ',' << bar.y();
    }

    // Allow one pixel of rounding where a stretched stroke meets its box edge.
    std::vector<QRect> allowed;
    for (const QRect& box : marks.glyphBoxes)
        allowed.push_back(box.adjusted(-1, -1, 1, 1));
    allowed.insert(allowed.end(), marks.bars.begin(), marks.bars.end());
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test::isInk(image.pixel(x, y))
                && std::none_of(allowed.begin(), allowed.end(), [&](const QRect& r) { return r.contains(x, y); }))
                ++stray;
    EXPECT_EQ(stray, 0);
}

TEST(QtSurface, NullPictureDrawsNothingAndPenWidthHolds)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtSurface surface(painter);
    surface.stretchDraw(GlyphRef { GlyphTable::Digit, 3, nullptr }, { 0, 0, 100, 100 });
    painter.end();
    EXPECT_EQ(inkCount(image, image.rect()), 0);

    // Solid black, 1 pixel until set, then as wide as set.
    image.fill(Qt::white);
    painter.begin(&image);
    QtSurface lines(painter);
    lines.line(10, 20, 90, 20);
    lines.setPenWidth(2);
    lines.line(10, 50, 90, 50);
    lines.setPenWidth(5);
    lines.line(10, 80, 90, 80);
    painter.end();
    EXPECT_EQ(image.pixel(50, 20), qRgb(0, 0, 0));
    EXPECT_EQ(inkCount(image, QRect(50, 10, 1, 20)), 1);
    EXPECT_EQ(inkCount(image, QRect(50, 40, 1, 20)), 2);
    EXPECT_EQ(inkCount(image, QRect(50, 70, 1, 20)), 5);
    EXPECT_EQ(inkCount(image, QRect(0, 0, 9, 100)), 0);
}

} // namespace
