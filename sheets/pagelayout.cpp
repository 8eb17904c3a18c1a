// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagelayout.h"

namespace quorvel {

namespace {
    // Large print for 5 and 10 problems. A row is 3.5 glyph heights from the next (2.5 drawn, one
    // apart), and the widest problem fits a column: with two-digit wholes and fractions throughout, two
    // operands take 12.75 glyph widths and three 19.5, so columns hold 14 or 21. 10 problems stand in one column of ten
    // or two of five, whichever gives the larger glyphs: one on a portrait page, two on a landscape one. The header and
    // its bands stay as they were.
    //
    // With answers, the strip holds lines of five answers a fifth of the page apart, each line a band
    // of TopBand: large answers need the room.
    void enlarge(PageLayout& l, std::int32_t countPerSheet, bool withAnswers, std::int32_t widest)
    {
        const std::int32_t lines = countPerSheet / 5;
        l.BottomBand = withAnswers ? l.Margin + lines * l.TopBand : l.Margin;
        l.ProblemArea = l.PageHeight - l.TopBand - l.BottomBand;

        struct Grid {
            std::int32_t rows = 0;
            std::int32_t columns = 0;
            std::int32_t U = 0;
            std::int32_t V = 0;
        };
        const auto sized = [&l, widest](std::int32_t rows, std::int32_t columns) {
            Grid g { rows, columns, 2 * (l.ProblemArea / rows) / 7, 0 };
            g.V = g.U * 101 / 142;
            const std::int32_t V = ((l.PageWidth - 2 * l.Margin) / columns) / widest;
            if (g.V > V) {
                // The height follows a capped width down, so that the large digits keep their shape.
                g.V = V;
                g.U = V * 142 / 101;
            }
            return g;
        };
        Grid grid = sized(countPerSheet, 1);
        if (countPerSheet == 10) {
            const Grid twoColumns = sized(5, 2);
            if (twoColumns.U > grid.U)
                grid = twoColumns;
        }
        l.RowCount = grid.rows;
        l.ColumnCount = grid.columns;
        l.RowHeight = l.ProblemArea / grid.rows;
        l.ColumnWidth = (l.PageWidth - 2 * l.Margin) / grid.columns;
        l.GlyphHeight = grid.U;
        l.GlyphWidth = grid.V;
        l.AnswerGlyphHeight = 3 * l.GlyphHeight / 5;
        l.AnswerGlyphWidth = 3 * l.GlyphWidth / 5;
        l.LargePrint = true;
    }
}

PageLayout ComputePageLayout(
    std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t countPerSheet, bool withAnswers, PrintSize size)
{
    // Every step truncates, so the order of operations is part of the result: keep it as it stands.
    PageLayout l;
    l.PageWidth = pageWidth;
    l.PageHeight = pageHeight;
    l.Margin = pageWidth / 20;
    l.TopBand = pageHeight / 10;
    l.BottomBand = withAnswers ? l.Margin + l.TopBand : l.Margin;
    l.ProblemArea = pageHeight - l.TopBand - l.BottomBand;

    // 5 and 10 problems stand in one column; 20 and 30 in two and three columns of ten. Any other count
    // (the controls allow none) is laid out as 30.
    struct Grid {
        std::int32_t rows;
        std::int32_t columns;
    };
    const Grid grid = countPerSheet == 5 ? Grid { 5, 1 }
        : countPerSheet == 10           ? Grid { 10, 1 }
        : countPerSheet == 20           ? Grid { 10, 2 }
                                        : Grid { 10, 3 };
    l.RowCount = grid.rows;
    l.ColumnCount = grid.columns;
    l.RowHeight = l.ProblemArea / grid.rows;
    l.ColumnWidth = (pageWidth - 2 * l.Margin) / grid.columns;

    l.GlyphHeight = l.ProblemArea / 45;
    l.GlyphWidth = l.GlyphHeight * 101 / 142;
    if (15 * l.GlyphWidth > l.ColumnWidth)
        l.GlyphWidth = l.ColumnWidth / 15;
    l.LabelWidth = 2 * l.GlyphHeight + l.GlyphHeight / 2;
    l.AnswerGlyphHeight = 3 * l.GlyphHeight / 5;
    l.AnswerGlyphWidth = 3 * l.GlyphWidth / 5;
    l.HeaderGlyphHeight = l.GlyphHeight;
    l.HeaderGlyphWidth = l.GlyphWidth;
    if (size != PrintSize::Normal && (countPerSheet == 5 || countPerSheet == 10))
        enlarge(l, countPerSheet, withAnswers, size == PrintSize::LargeThreeOperands ? 21 : 14);
    return l;
}

} // namespace quorvel
