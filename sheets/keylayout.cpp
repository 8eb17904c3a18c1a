// SPDX-License-Identifier: GPL-3.0-or-later
#include "keylayout.h"

#include "pagelayout.h"

#include <algorithm>

namespace quorvel {

namespace {
    std::int32_t digitCount(std::int32_t number)
    {
        std::int32_t digits = 1;
        for (std::int32_t rest = number / 10; rest > 0; rest /= 10)
            ++digits;
        return digits;
    }
}

std::int32_t KeyLayout::lastSheetOn(std::int32_t page) const { return std::min(page * blocksPerPage(), SheetCount); }

PixelRect KeyLayout::block(std::int32_t sheet) const
{
    const std::int32_t slot = (sheet - 1) % blocksPerPage();
    const std::int32_t left = Margin + (slot % BlocksAcross) * BlockPitchX;
    const std::int32_t top = BlockTop + (slot / BlocksAcross) * BlockPitchY;
    return { left, top, left + BlockWidth, top + BlockHeight };
}

KeyLayout ComputeKeyLayout(std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t countPerSheet,
    std::int32_t sheetCount, PrintSize size)
{
    // The key's sheets are laid out without a strip; their bands and grid are the key's too.
    const PageLayout sheet = ComputePageLayout(pageWidth, pageHeight, countPerSheet, false, size);
    KeyLayout l;
    l.PageWidth = pageWidth;
    l.PageHeight = pageHeight;
    l.Margin = sheet.Margin;
    // The title stands where a sheet has its name label, as high, and 396 : 106 wide like its picture.
    const std::int32_t titleHeight = sheet.HeaderGlyphHeight;
    const std::int32_t titleWidth = 3 * titleHeight + (3 * titleHeight) / 4;
    const std::int32_t titleLeft = (pageWidth - titleWidth) / 2;
    l.Title = { titleLeft, sheet.Margin, titleLeft + titleWidth, sheet.Margin + titleHeight };
    l.BlockTop = sheet.TopBand;
    l.BlockBottom = pageHeight - sheet.Margin;

    // Sized from the shorter side, so that a landscape key is as legible as a portrait one: on A4 at 600
    // dpi the answer digits are 59 pixels (2.5 mm) high, against the strip's 71.
    const std::int32_t U = std::min(pageWidth, pageHeight) / 50;
    const std::int32_t V = U * 101 / 142;
    const std::int32_t AU = 3 * U / 5;
    const std::int32_t AV = 3 * V / 5;
    l.GlyphHeight = U;
    l.GlyphWidth = V;
    l.AnswerGlyphHeight = AU;
    l.AnswerGlyphWidth = AV;
    l.ColumnCount = sheet.ColumnCount;
    l.RowCount = sheet.RowCount;

    // The widest answer the strip's drawing can make: four whole digits from V + AV/4, then a
    // four-digit denominator from half a digit in, under a bar that overhangs it.
    const std::int32_t fractionLeft = V + AV / 4 + 4 * AV;
    l.AnswerWidth = fractionLeft + std::max(AV / 2 + 4 * AV, 5 * AV - AV / 4);
    // The lowest mark: the denominator, the circled number or a whole digit.
    l.AnswerHeight = std::max({ AU + AU / 2 + AU, AU - AU / 2 + (8 * U) / 10, AU - AU / 6 + AU });
    // Columns are as far apart as an answer of two whole digits and a four-digit fraction needs, like the
    // strip's slots; only a wider one runs into the next column.
    l.ColumnPitch = V + AV / 4 + 8 * AV;
    l.RowPitch = l.AnswerHeight + AU / 2;
    // The number, a glyph box high, with a rule a quarter box below it.
    l.HeadingHeight = U + U / 2;

    const std::int32_t sheets = std::max(sheetCount, 0);
    l.BlockWidth = std::max((l.ColumnCount - 1) * l.ColumnPitch + l.AnswerWidth, digitCount(sheets) * V);
    l.BlockHeight = l.HeadingHeight + (l.RowCount - 1) * l.RowPitch + l.AnswerHeight;

    // Blocks stand at least two glyph widths apart across and a glyph box apart down, which sets them off
    // more than the columns inside a block are. Across, they spread over the width between the margins.
    const std::int32_t contentWidth = pageWidth - 2 * l.Margin;
    const std::int32_t contentHeight = l.BlockBottom - l.BlockTop;
    const std::int32_t gapX = 2 * V;
    const std::int32_t gapY = U;
    l.BlocksAcross = std::max((contentWidth + gapX) / std::max(l.BlockWidth + gapX, 1), 1);
    l.BlocksDown = std::max((contentHeight + gapY) / std::max(l.BlockHeight + gapY, 1), 1);
    l.BlockPitchX = l.BlocksAcross > 1 ? (contentWidth - l.BlockWidth) / (l.BlocksAcross - 1) : 0;
    l.BlockPitchY = l.BlockHeight + gapY;

    l.SheetCount = sheets;
    l.PageCount = (sheets + l.blocksPerPage() - 1) / l.blocksPerPage();
    return l;
}

} // namespace quorvel
