// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagelayout.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct LayoutCase {
    const char* why;
    std::int32_t width, height, count;
    bool answers;
    // Expected: Margin, TopBand, BottomBand, RowHeight, ColumnWidth, GlyphHeight, GlyphWidth, LabelWidth,
    // AnswerGlyphHeight, AnswerGlyphWidth.
    std::int32_t margin, topBand, bottomBand, rowHeight, columnWidth, glyphHeight, glyphWidth, labelWidth,
        answerGlyphHeight, answerGlyphWidth;
};

const LayoutCase layoutCases[] = {
    // A4 at 600 dpi. The count changes only row spacing and column width, never the glyph size.
    { "A4, 5 problems", 4961, 7016, 5, false, 248, 701, 248, 1213, 4465, 134, 95, 335, 80, 57 },
    { "A4, 10 problems", 4961, 7016, 10, false, 248, 701, 248, 606, 4465, 134, 95, 335, 80, 57 },
    { "A4, 20 problems: two columns", 4961, 7016, 20, false, 248, 701, 248, 606, 2232, 134, 95, 335, 80, 57 },
    { "A4, 30 problems: three columns", 4961, 7016, 30, false, 248, 701, 248, 606, 1488, 134, 95, 335, 80, 57 },
    // The answer strip takes TopBand more from the problem area, so every glyph shrinks.
    { "A4, answers, 5", 4961, 7016, 5, true, 248, 701, 949, 1073, 4465, 119, 84, 297, 71, 50 },
    { "A4, answers, 10", 4961, 7016, 10, true, 248, 701, 949, 536, 4465, 119, 84, 297, 71, 50 },
    { "A4, answers, 20", 4961, 7016, 20, true, 248, 701, 949, 536, 2232, 119, 84, 297, 71, 50 },
    { "A4, answers, 30", 4961, 7016, 30, true, 248, 701, 949, 536, 1488, 119, 84, 297, 71, 50 },
    // Narrow page: 15 glyph widths (15 x 113) exceed a third column of 1470, so the width is capped
    // to 1470 / 15 = 98 while the height stays 160; the answer width follows the capped width.
    { "narrow, 30: width capped", 4900, 8300, 30, false, 245, 830, 245, 722, 1470, 160, 98, 400, 96, 58 },
    { "narrow, 20: two columns fit", 4900, 8300, 20, false, 245, 830, 245, 722, 2205, 160, 113, 400, 96, 67 },
    // Too small a page gives zero-sized boxes, not a failure.
    { "tiny page", 19, 9, 30, true, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0 },
};

TEST(PageLayout, BandsCellsAndGlyphSizesFollowThePageTheCountAndTheAnswerStrip)
{
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.why);
        const PageLayout l = ComputePageLayout(c.width, c.height, c.count, c.answers);
        EXPECT_EQ(l.PageWidth, c.width);
        EXPECT_EQ(l.PageHeight, c.height);
        EXPECT_EQ(l.Margin, c.margin);
        EXPECT_EQ(l.TopBand, c.topBand);
        EXPECT_EQ(l.BottomBand, c.bottomBand);
        EXPECT_EQ(l.ProblemArea, c.height - c.topBand - c.bottomBand);
        EXPECT_EQ(l.RowHeight, c.rowHeight);
        EXPECT_EQ(l.ColumnWidth, c.columnWidth);
        EXPECT_EQ(l.GlyphHeight, c.glyphHeight);
        EXPECT_EQ(l.GlyphWidth, c.glyphWidth);
        EXPECT_EQ(l.LabelWidth, c.labelWidth);
        EXPECT_EQ(l.AnswerGlyphHeight, c.answerGlyphHeight);
        EXPECT_EQ(l.AnswerGlyphWidth, c.answerGlyphWidth);
        EXPECT_EQ(l.RowCount, c.count == 5 ? 5 : 10);
        EXPECT_EQ(l.ColumnCount, c.count <= 10 ? 1 : c.count / 10);
    }
}

} // namespace
