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

    const std::int32_t innerWidth = pageWidth - 2 * l.Margin;
    switch (countPerSheet) {
    case 5:
        l.RowCount = 5;
        l.ColumnCount = 1;
        l.RowHeight = l.ProblemArea / 5;
        l.ColumnWidth = innerWidth;
        break;
    case 10:
        l.RowCount = 10;
        l.ColumnCount = 1;
        l.RowHeight = l.ProblemArea / 10;
        l.ColumnWidth = innerWidth;
        break;
    case 20:
        l.RowCount = 10;
        l.ColumnCount = 2;
        l.RowHeight = l.ProblemArea / 10;
        l.ColumnWidth = innerWidth / 2;
        break;
    default: // 30, the only other count the controls allow
        l.RowCount = 10;
        l.ColumnCount = 3;
        l.RowHeight = l.ProblemArea / 10;
        l.ColumnWidth = innerWidth / 3;
        break;
    }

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
