// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw.h"
#include "keylayout.h"
#include "printkit.h"
#include "recordingsurface.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace quorvel;
using test::contains;
using test::overlaps;
using test::readOp;
using test::RecordedOp;

namespace {

// Pages at 600 dpi.
constexpr PageSize A4 { 4961, 7016 };
constexpr PageSize A4Landscape { 7016, 4961 };
constexpr PageSize Letter { 5100, 6600 };
constexpr PageSize B5 { 4299, 6071 }; // JIS B5, the school size
constexpr PageSize A5 { 3496, 4961 };
constexpr PageSize A5Landscape { 4961, 3496 };

// The answers that reach furthest: four whole digits and a four-digit fraction (the bar overhangs the
// denominator), an improper 999/9 (its numerator starts left of the fraction), a whole number alone, and
// none at all (the circled number alone).
const Problem widest { .AnsWhole = 9999, .AnsNum = 9999, .AnsDen = 9999 };
const std::vector<Problem> farReaching { widest, { .AnsNum = 999, .AnsDen = 9 }, { .AnsWhole = 9999 },
    { .AnsWhole = 9999, .AnsNum = 1, .AnsDen = 9999 }, {}, widest };

std::vector<Problem> rowsOfASheet(std::int32_t count)
{
    std::vector<Problem> rows;
    for (std::int32_t i = 0; i < count; ++i)
        rows.push_back(farReaching[static_cast<std::size_t>(i) % farReaching.size()]);
    return rows;
}

struct KeyCase {
    const char* why;
    PageSize page;
    std::int32_t count, sheets;
    std::int32_t blocksPerPage, keyPages;
};

const KeyCase keyCases[] = {
    // A4 holds three rows of three blocks of 30: more than the five a teacher needs for a class set.
    { "A4, 30, one sheet", A4, 30, 1, 9, 1 },
    { "A4, 30, a page full", A4, 30, 9, 9, 1 },
    { "A4, 30, one more than a page", A4, 30, 10, 9, 2 },
    { "A4, 30, four-digit sheet numbers", A4, 30, 1000, 9, 112 },
    // Fewer columns make narrower blocks, five rows shorter ones.
    { "A4, 20", A4, 20, 12, 12, 1 },
    { "A4, 10", A4, 10, 22, 21, 2 },
    { "A4, 5", A4, 5, 35, 35, 1 },
    // Landscape keeps the glyph size: more blocks across, fewer down.
    { "A4 landscape, 30", A4Landscape, 30, 9, 8, 2 },
    { "A4 landscape, 20", A4Landscape, 20, 12, 12, 1 },
    { "A4 landscape, 5", A4Landscape, 5, 31, 30, 2 },
    // Letter is shorter than A4: two rows of blocks of ten lines.
    { "Letter, 30", Letter, 30, 7, 6, 2 },
    { "Letter, 10", Letter, 10, 14, 14, 1 },
    { "B5, 30", B5, 30, 9, 9, 1 },
    { "B5, 5", B5, 5, 36, 35, 2 },
    { "A5, 30", A5, 30, 10, 9, 2 },
    { "A5, 20", A5, 20, 12, 12, 1 },
    { "A5 landscape, 30", A5Landscape, 30, 8, 8, 1 },
    // A number wider than a one-column block widens every block of the run.
    { "A4, 10, ten-digit sheet numbers", A4, 10, 1000000000, 5 * 3, 66666667 },
    { "no sheets, no key", A4, 30, 0, 9, 0 },
};

// The operations of one block, each checked against the page and the blocks around it.
void checkBlock(const KeyLayout& key, std::int32_t sheet, const std::vector<PixelRect>& othersOnPage)
{
    const PixelRect page { 0, 0, key.PageWidth, key.PageHeight };
    const PixelRect block = key.block(sheet);
    RecordingSurface surface;
    const GlyphTables glyphs;
    const PageLayout layout {};
    const std::vector<Problem> rows = rowsOfASheet(key.ColumnCount * key.RowCount);
    DrawKeyBlock({ surface, layout, glyphs }, key, sheet, rows);

    int numbers = 0;
    for (const std::string& text : surface.operations()) {
        const RecordedOp op = readOp(text);
        if (op.kind == "pen")
            continue;
        numbers += op.kind == "number" ? 1 : 0;
        ASSERT_TRUE(contains(page, op.box)) << "sheet " << sheet << " outside the page: " << text;
        ASSERT_TRUE(contains(block, op.box)) << "sheet " << sheet << " outside its block: " << text;
        for (const PixelRect& other : othersOnPage)
            ASSERT_FALSE(overlaps(other, op.box)) << "sheet " << sheet << " across another block: " << text;
    }
    EXPECT_EQ(numbers, key.ColumnCount * key.RowCount) << "sheet " << sheet;
}

TEST(KeyLayout, BlocksPerPagePagesAndNothingOutsideItsBlock)
{
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.why);
        const KeyLayout key = ComputeKeyLayout(c.page.width, c.page.height, c.count, c.sheets);
        EXPECT_EQ(key.blocksPerPage(), c.blocksPerPage);
        EXPECT_EQ(key.PageCount, c.keyPages);
        if (c.sheets == 0)
            continue;
        EXPECT_EQ(key.pageOf(c.sheets), c.keyPages);
        EXPECT_EQ(key.lastSheetOn(c.keyPages), c.sheets);

        // The first page and the last, which has the widest numbers.
        for (const std::int32_t keyPage : std::set { 1, key.PageCount }) {
            const PixelRect content { key.Margin, key.BlockTop, key.PageWidth - key.Margin, key.BlockBottom };
            std::vector<PixelRect> blocks;
            for (std::int32_t sheet = key.firstSheetOn(keyPage); sheet <= key.lastSheetOn(keyPage); ++sheet) {
                ASSERT_EQ(key.pageOf(sheet), keyPage);
                blocks.push_back(key.block(sheet));
                EXPECT_TRUE(contains(content, blocks.back())) << "sheet " << sheet;
                EXPECT_FALSE(overlaps(key.Title, blocks.back())) << "sheet " << sheet;
            }
            for (std::int32_t sheet = key.firstSheetOn(keyPage); sheet <= key.lastSheetOn(keyPage); ++sheet) {
                std::vector<PixelRect> others = blocks;
                others.erase(others.begin() + (sheet - key.firstSheetOn(keyPage)));
                checkBlock(key, sheet, others);
            }
        }
        EXPECT_TRUE(contains({ 0, 0, key.PageWidth, key.BlockTop }, key.Title));
    }
}

// A teacher holds a block beside the pupil's sheet: answer n stands in the column and row where the sheet
// has problem n, and the blocks follow one another in sheet order, across and then down.
TEST(KeyLayout, ABlockHasTheSheetsColumnsAndBlocksGoInSheetOrder)
{
    const KeyLayout key = ComputeKeyLayout(A4.width, A4.height, 30, 9);
    RecordingSurface surface;
    const GlyphTables glyphs;
    const PageLayout layout {};
    DrawKeyBlock({ surface, layout, glyphs }, key, 5, rowsOfASheet(30));

    std::vector<PixelRect> numberAt(31);
    for (const std::string& text : surface.operations()) {
        const RecordedOp op = readOp(text);
        if (op.kind == "number")
            numberAt.at(static_cast<std::size_t>(op.index)) = op.box;
    }
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        const std::size_t i = static_cast<std::size_t>(n);
        const int k = (n - 1) / 10 + 1;
        const int r = (n - 1) % 10 + 1;
        EXPECT_EQ(numberAt[i].left, key.block(5).left + (k - 1) * key.ColumnPitch);
        if (r > 1) {
            EXPECT_EQ(numberAt[i].left, numberAt[i - 1].left);
            EXPECT_EQ(numberAt[i].top - numberAt[i - 1].top, key.RowPitch);
        }
    }
    // Sheet 5 is the middle block of a page of three by three.
    EXPECT_EQ(key.block(4).top, key.block(5).top);
    EXPECT_LT(key.block(4).right, key.block(5).left);
    EXPECT_LT(key.block(5).right, key.block(6).left);
    EXPECT_LT(key.block(2).bottom, key.block(5).top);
    EXPECT_EQ(key.block(5).left, key.block(2).left);
}

} // namespace
