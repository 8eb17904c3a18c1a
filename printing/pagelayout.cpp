// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagelayout.h"

namespace quorvel {

PageLayout ComputePageLayout(
    std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t countPerSheet, bool withAnswers)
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
    return l;
}

} // namespace quorvel
