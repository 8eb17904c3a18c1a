// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pagelayout.h"
#include "surface.h"

#include <cstdint>

namespace quorvel {

// The geometry of the answer key pages of one run, in printer device pixels (counts excepted): the
// 「こたえ」 title, then one block per sheet in a grid of blocks, filled row by row in sheet order. A block
// is its sheet's number over the answers in the sheet's own columns and rows, so that it can be held
// beside the sheet. Its answers are drawn as in the answer strip, at the key's own glyph size. As in the
// strip, a very wide answer may run into the next column of its block, but a block is wide and tall
// enough for any answer that can be drawn (four digits in each part) in its last column and line, so
// nothing runs into another block. Pure integer arithmetic, like PageLayout.
//
//     +---------------- page ----------------+
//     |              こたえ                   |  title at Margin, in the header band
//     |  12 ___________   13 ___________      |  BlockTop: the first row of blocks
//     |  (1) ..  (11) ..  (1) ..  (11) ..     |  heading, then RowCount answer lines
//     |  (2) ..  (12) ..  (2) ..  (12) ..     |
//
struct KeyLayout {
    std::int32_t PageWidth = 0;
    std::int32_t PageHeight = 0;
    std::int32_t Margin = 0;
    PixelRect Title; // 「こたえ」, as high as the sheet's glyphs, centred
    std::int32_t BlockTop = 0;
    std::int32_t BlockBottom = 0; // blocks end above the bottom margin

    // The key's glyph boxes, in the strip's proportions: a circled number is 8/10 of GlyphHeight x
    // GlyphWidth, answer digits AnswerGlyphHeight x AnswerGlyphWidth, the heading's digits a whole box.
    std::int32_t GlyphHeight = 0;
    std::int32_t GlyphWidth = 0;
    std::int32_t AnswerGlyphHeight = 0;
    std::int32_t AnswerGlyphWidth = 0;

    std::int32_t ColumnCount = 0; // as on the sheet: 1, 2 or 3
    std::int32_t RowCount = 0; // as on the sheet: 5 or 10
    std::int32_t AnswerWidth = 0; // from an answer's slot left to the rightmost mark any answer can make
    std::int32_t AnswerHeight = 0; // from an answer's line top to its lowest mark
    std::int32_t ColumnPitch = 0;
    std::int32_t RowPitch = 0;
    std::int32_t HeadingHeight = 0; // the sheet's number and its rule, above the first answer line

    std::int32_t BlockWidth = 0;
    std::int32_t BlockHeight = 0;
    std::int32_t BlocksAcross = 0;
    std::int32_t BlocksDown = 0;
    std::int32_t BlockPitchX = 0;
    std::int32_t BlockPitchY = 0;

    std::int32_t SheetCount = 0; // sheets with a block, numbered 1..SheetCount
    std::int32_t PageCount = 0;

    std::int32_t blocksPerPage() const { return BlocksAcross * BlocksDown; }
    // The key page (1-based) that holds sheet's block; sheet in 1..SheetCount.
    std::int32_t pageOf(std::int32_t sheet) const { return (sheet - 1) / blocksPerPage() + 1; }
    // The sheets whose blocks page holds, first and last.
    std::int32_t firstSheetOn(std::int32_t page) const { return (page - 1) * blocksPerPage() + 1; }
    std::int32_t lastSheetOn(std::int32_t page) const;
    // Sheet's block on its page.
    PixelRect block(std::int32_t sheet) const;
    // Where the answer of cell (k, r) of sheet stands, as the strip's SlotLeft and LineTop.
    std::int32_t slotLeft(std::int32_t sheet, std::int32_t k) const
    {
        return block(sheet).left + (k - 1) * ColumnPitch;
    }
    std::int32_t lineTop(std::int32_t sheet, std::int32_t r) const
    {
        return block(sheet).top + HeadingHeight + (r - 1) * RowPitch;
    }

    friend bool operator==(const KeyLayout&, const KeyLayout&) = default;
};

// countPerSheet is 5, 10, 20 or 30, as for ComputePageLayout; sheetCount 0 or more (0: no key pages). In
// large print the blocks take the large sheets' columns and rows, at the key's own glyph size.
KeyLayout ComputeKeyLayout(std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t countPerSheet,
    std::int32_t sheetCount, PrintSize size = PrintSize::Normal);

} // namespace quorvel
