#include "glyphs.h"
#include "glyphset.h"
#include "printkit.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

TEST(GlyphSet, EveryGlyphLoadsWithItsNaturalSize)
{
    const GlyphSet set;
    const QSize digitFrame(101, 142);
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(set.digit(d).naturalSize(), digitFrame) << "digit " << d;
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(set.circled(n).naturalSize(), digitFrame) << "circled " << n;

    const struct {
        const char* name;
        const GlyphPicture& picture;
        QSize size;
    } others[] = {
        { "comma", set.comma(), { 34, 142 } },
        { "plus", set.plus(), digitFrame },
        { "minus", set.minus(), digitFrame },
        { "times", set.times(), digitFrame },
        { "divide", set.divide(), digitFrame },
        { "equals", set.equals(), digitFrame },
        { "paren-open", set.parenOpen(), { 35, 113 } },
        { "paren-close", set.parenClose(), { 35, 113 } },
        { "name-label", set.nameLabel(), { 264, 106 } },
        { "cup", set.cup(), { 319, 345 } },
    };
    for (const auto& glyph : others) {
        EXPECT_EQ(glyph.picture.naturalSize(), glyph.size) << glyph.name;
        EXPECT_FALSE(glyph.picture.isEmpty()) << glyph.name;
    }
}

TEST(GlyphSet, TablesPointIntoTheSetInSlotOrder)
{
    const GlyphSet set;
    GlyphTables tables;
    fillGlyphTables(tables, set);

    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(tables.DigitGlyphs[static_cast<std::size_t>(d)], &set.digit(d)) << d;
    EXPECT_EQ(tables.DigitGlyphs[10], &set.comma());
    const GlyphPicture* symbols[] = { &set.plus(), &set.minus(), &set.times(), &set.divide(), &set.equals(),
        &set.parenOpen(), &set.parenClose(), &set.nameLabel(), &set.comma(), &set.cup() };
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(tables.SymbolGlyphs[i], symbols[i]) << i;
    EXPECT_EQ(tables.NumberGlyphs[0], nullptr);
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(tables.NumberGlyphs[static_cast<std::size_t>(n)], &set.circled(n)) << n;
}

// Any pixel that is not white.
bool hasInk(const QImage& image)
{
    return test::countPixels(image, image.rect(), [](QRgb pixel) { return pixel != qRgb(255, 255, 255); }) > 0;
}

TEST(GlyphPicture, UnreadableFilesGiveEmptyPicturesThatDrawNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath(QStringLiteral("broken.svg"));
    const QString blank = dir.filePath(QStringLiteral("blank.svg"));
    for (const auto& [path, text] : { std::pair { broken, "<svg width=\"10\" height=\"10\"><path d=\"M0" },
             std::pair { blank, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>" } }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    for (const QString& path : { glyphPath(QStringLiteral("no-such-glyph")), broken, blank }) {
        const GlyphPicture picture = GlyphPicture::load(path);
        EXPECT_TRUE(picture.isEmpty()) << qPrintable(path);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.draw(painter, QRectF(0, 0, 40, 40));
        painter.end();
        EXPECT_FALSE(hasInk(image)) << qPrintable(path);
    }
}

} // namespace
