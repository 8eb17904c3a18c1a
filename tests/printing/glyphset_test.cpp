// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphs.h"
#include "glyphset.h"
#include "printkit.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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
        { "key-title", set.keyTitle(), { 396, 106 } },
        { "class-year", set.year(), { 132, 106 } },
        { "class-group", set.classGroup(), { 132, 106 } },
        { "pupil-number", set.pupilNumber(), { 132, 106 } },
        { "slash", set.slash(), digitFrame },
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
        &set.parenOpen(), &set.parenClose(), &set.nameLabel(), &set.comma(), &set.cup(), &set.keyTitle(), &set.year(),
        &set.classGroup(), &set.pupilNumber(), &set.slash() };
    for (std::size_t i = 0; i < std::size(symbols); ++i)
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

// Which picture each slot of the three tables draws. The pointer check above cannot see a set that loads
// the wrong file (digit 4's picture as digit 3) or brackets swapped at the source, so every slot is drawn
// as a coarse ASCII picture and compared with the reviewed pictures in glyph-pictures.txt beside this
// file, one block per slot under the name of what the slot must show. After changing a picture or a slot
// on purpose, rewrite the file and review its diff block by block (a 3 still looks like a 3):
//   QUORVEL_WRITE_GLYPH_PICTURES=1 build/default/tests/glyphset_test --gtest_filter='GlyphTables.*'

struct TableSlot {
    std::string name;
    const GlyphPicture* picture;
    double cellSize; // picture pixels per cell side
};

std::vector<TableSlot> tableSlots(const GlyphTables& tables)
{
    // A digit is 10 x 14 cells. The narrow comma and brackets, the characters of the name label and the key
    // title, and the two digits inside a circled number's ring need a finer grid to be read.
    constexpr double Coarse = 10;
    constexpr double Fine = 4;
    const struct {
        const char* name;
        double cellSize;
    } symbols[] = { { "plus", Coarse }, { "minus", Coarse }, { "times", Coarse }, { "divide", Coarse },
        { "equals", Coarse }, { "opening bracket", Fine }, { "closing bracket", Fine }, { "name label", Fine },
        { "comma", Fine }, { "cup", Coarse }, { "key title", Fine }, { "year", Fine }, { "class", Fine },
        { "pupil number", Fine }, { "slash", Coarse } };
    static_assert(std::size(symbols) == std::tuple_size_v<decltype(tables.SymbolGlyphs)>);

    std::vector<TableSlot> result;
    for (std::size_t d = 0; d < 10; ++d)
        result.push_back({ "digit " + std::to_string(d), tables.DigitGlyphs[d], Coarse });
    result.push_back({ "digit 10 comma", tables.DigitGlyphs[10], Fine });
    for (std::size_t i = 0; i < std::size(symbols); ++i)
        result.push_back(
            { "symbol " + std::to_string(i) + " " + symbols[i].name, tables.SymbolGlyphs[i], symbols[i].cellSize });
    for (std::size_t n = 1; n <= 30; ++n)
        result.push_back({ "circled " + std::to_string(n), tables.NumberGlyphs[n], Fine });
    return result;
}

constexpr int PixelsPerCell = 8; // per side
constexpr double InkThreshold = 0.5; // share of dark pixels from which a cell is '#'
// Cells inked this close to the threshold may tip either way with any small change in rasterising; only a
// cell clearly on the other side counts as a difference.
constexpr double BoundaryMargin = 0.25;

// The picture stretched over its natural size in cells, each cell's share of dark pixels, row by row.
struct InkGrid {
    int columns = 0;
    int rows = 0;
    std::vector<double> ink;

    double at(int column, int row) const { return ink[static_cast<std::size_t>(row * columns + column)]; }

    std::vector<std::string> picture() const
    {
        std::vector<std::string> lines;
        for (int row = 0; row < rows; ++row) {
            std::string line;
            for (int column = 0; column < columns; ++column)
                line += at(column, row) >= InkThreshold ? '#' : '.';
            lines.push_back(line);
        }
        return lines;
    }
};

InkGrid inkGrid(const GlyphPicture& picture, double cellSize)
{
    InkGrid grid;
    grid.columns = std::max(1, qRound(picture.naturalSize().width() / cellSize));
    grid.rows = std::max(1, qRound(picture.naturalSize().height() / cellSize));
    QImage image(grid.columns * PixelsPerCell, grid.rows * PixelsPerCell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Without antialiasing a pixel is inked or not, and the same pixels on every run.
    painter.setRenderHint(QPainter::Antialiasing, false);
    picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();

    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            int dark = 0;
            for (int y = row * PixelsPerCell; y < (row + 1) * PixelsPerCell; ++y)
                for (int x = column * PixelsPerCell; x < (column + 1) * PixelsPerCell; ++x)
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            grid.ink.push_back(static_cast<double>(dark) / (PixelsPerCell * PixelsPerCell));
        }
    }
    return grid;
}

std::string glyphPicturesPath() { return QUORVEL_TEST_SOURCE_DIR "/glyph-pictures.txt"; }

// Blocks of a heading line and the picture's rows, separated by blank lines.
std::map<std::string, std::vector<std::string>> readGlyphPictures(std::istream& in)
{
    std::map<std::string, std::vector<std::string>> blocks;
    std::string line;
    std::vector<std::string>* block = nullptr;
    while (std::getline(in, line)) {
        if (line.empty())
            block = nullptr;
        else if (!block)
            block = &blocks[line];
        else
            block->push_back(line);
    }
    return blocks;
}

// Expected and actual side by side, with a third column marking the cells that differ: 'x' a difference
// that fails, '?' a boundary cell that may tip either way.
std::string sideBySide(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
    const std::vector<std::string>& marks)
{
    std::size_t width = std::string("expected").size();
    for (const auto& line : expected)
        width = std::max(width, line.size());
    for (const auto& line : actual)
        width = std::max(width, line.size());
    const auto cell = [&](const std::vector<std::string>& lines, std::size_t i, std::size_t padTo) {
        std::string text = i < lines.size() ? lines[i] : "";
        text.resize(std::max(text.size(), padTo), ' ');
        return text;
    };
    std::string text = cell({ "expected" }, 0, width + 2) + cell({ "actual" }, 0, width + 2) + "diff\n";
    const std::size_t height = std::max({ expected.size(), actual.size(), marks.size() });
    for (std::size_t i = 0; i < height; ++i)
        text += cell(expected, i, width + 2) + cell(actual, i, width + 2) + cell(marks, i, 0) + "\n";
    return text;
}

TEST(GlyphTables, EverySlotDrawsTheReviewedPicture)
{
    const GlyphSet set;
    GlyphTables tables;
    fillGlyphTables(tables, set);
    const std::vector<TableSlot> slotList = tableSlots(tables);
    for (const TableSlot& slot : slotList)
        ASSERT_NE(slot.picture, nullptr) << slot.name;

    if (qEnvironmentVariable("QUORVEL_WRITE_GLYPH_PICTURES") == QStringLiteral("1")) {
        std::ofstream out(glyphPicturesPath());
        for (const TableSlot& slot : slotList) {
            out << (&slot == &slotList.front() ? "" : "\n") << slot.name << "\n";
            for (const std::string& line : inkGrid(*slot.picture, slot.cellSize).picture())
                out << line << "\n";
        }
        ASSERT_TRUE(out.flush()) << glyphPicturesPath();
        GTEST_SKIP() << "wrote " << glyphPicturesPath() << "; review its diff";
    }

    std::ifstream in(glyphPicturesPath());
    ASSERT_TRUE(in) << glyphPicturesPath();
    std::map<std::string, std::vector<std::string>> reviewed = readGlyphPictures(in);
    for (const TableSlot& slot : slotList) {
        const auto found = reviewed.find(slot.name);
        if (found == reviewed.end()) {
            ADD_FAILURE() << "no reviewed picture for " << slot.name;
            continue;
        }
        const std::vector<std::string> expected = found->second;
        reviewed.erase(found);
        const InkGrid grid = inkGrid(*slot.picture, slot.cellSize);
        const std::vector<std::string> actual = grid.picture();

        const bool sameSize = expected.size() == actual.size()
            && std::all_of(expected.begin(), expected.end(),
                [&](const std::string& line) { return line.size() == actual.front().size(); });
        if (!sameSize) {
            ADD_FAILURE() << slot.name << ": drawn as " << grid.columns << " x " << grid.rows
                          << " cells, not the size of the reviewed picture\n"
                          << sideBySide(expected, actual, {});
            continue;
        }
        int differences = 0;
        std::vector<std::string> marks = actual;
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                char& mark = marks[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                const char want = expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                const bool boundary = std::abs(grid.at(column, row) - InkThreshold) < BoundaryMargin;
                mark = want == mark ? '.' : boundary ? '?' : 'x';
                differences += mark == 'x' ? 1 : 0;
            }
        }
        if (differences > 0)
            ADD_FAILURE() << slot.name << " is not the reviewed picture in " << glyphPicturesPath() << ", "
                          << "cells clearly differing " << differences << "\n"
                          << sideBySide(expected, actual, marks);
    }
    for (const auto& [name, picture] : reviewed)
        ADD_FAILURE() << "reviewed picture for no slot: " << name;
}

} // namespace
