// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorvel {

namespace {

    // The glyph box, U high and V wide, with the truncated fractions of it that positions are made
    // of: at problem size (GlyphHeight x GlyphWidth) or at answer size (AU x AV).
    struct GlyphBox {
        std::int32_t U = 0;
        std::int32_t V = 0;
        std::int32_t U2 = 0; // U div 2
        std::int32_t U4 = 0;
        std::int32_t U6 = 0;
        std::int32_t V2 = 0; // V div 2
        std::int32_t V4 = 0;
    };

    GlyphBox glyphBox(std::int32_t U, std::int32_t V) { return { U, V, U / 2, U / 4, U / 6, V / 2, V / 4 }; }

    // The digits of a value as drawn, highest first. Only the rightmost maxDigits digits of the
    // magnitude are kept, so a value outside the drawn range (too long, or negative) still picks
    // digits 0..9 and never leaves the digit table.
    struct Digits {
        std::array<std::int32_t, 10> digit {};
        int count = 0;
    };

    Digits digitsOf(std::int32_t value, int maxDigits)
    {
        // Unsigned so that the magnitude of the most negative value does not overflow.
        const std::uint32_t magnitude
            = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        Digits d;
        d.count = 1;
        for (std::uint32_t rest = magnitude / 10; rest > 0 && d.count < maxDigits; rest /= 10)
            ++d.count;
        std::uint32_t rest = magnitude;
        for (int i = d.count - 1; i >= 0; --i) {
            d.digit[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rest % 10);
            rest /= 10;
        }
        return d;
    }

    void drawBox(const DrawContext& ctx, const GlyphRef& glyph, std::int32_t x, std::int32_t y, const GlyphBox& box)
    {
        ctx.surface.stretchDraw(glyph, { x, y, x + box.V, y + box.U });
    }

    // Draws the digits left to right from x; returns the x after the last one.
    std::int32_t drawDigits(
        const DrawContext& ctx, const Digits& d, std::int32_t x, std::int32_t y, const GlyphBox& box)
    {
        for (int i = 0; i < d.count; ++i) {
            drawBox(ctx, ctx.glyphs.digit(d.digit[static_cast<std::size_t>(i)]), x, y, box);
            x += box.V;
        }
        return x;
    }

    // The number cell (k, r) carries: cells are numbered column by column. Columns count ten numbers
    // (a single column of five is numbered alike), but large print's columns of five count five.
    std::int32_t cellNumber(std::int32_t rowsPerColumn, std::int32_t k, std::int32_t r)
    {
        return rowsPerColumn * (k - 1) + r;
    }
    std::int32_t cellNumber(const PageLayout& l, std::int32_t k, std::int32_t r)
    {
        return cellNumber(l.LargePrint ? l.RowCount : 10, k, r);
    }

    void drawCircledNumber(const DrawContext& ctx, std::int32_t n, const PixelRect& rect)
    {
        // Only numbers 1..30 have a picture; any other cell gets none rather than a stray table slot.
        if (n >= 1 && n <= 30)
            ctx.surface.stretchDraw(ctx.glyphs.number(n), rect);
    }

    // An x offset from the left edge s of a fraction, as a sum of whole, half and quarter box widths.
    struct Offset {
        std::int8_t v = 0;
        std::int8_t v2 = 0;
        std::int8_t v4 = 0;
        std::int32_t at(std::int32_t s, const GlyphBox& box) const { return s + v * box.V + v2 * box.V2 + v4 * box.V4; }
    };

    struct FractionShape {
        int denominatorDigits;
        int numeratorDigits;
        Offset numerator;
        Offset barFrom;
        Offset barTo;
    };

    // The numerator is centred over the denominator in half-digit steps and the bar overhangs the
    // wider of the two by a quarter digit; a numerator wider than its denominator (improper forms)
    // starts at or left of s instead. Pairs not listed are shapes no problem produces: the
    // denominator is drawn alone.
    //
    //        [1][2]         numerator, from xN
    //     ----------        bar x1..x2 at top + U + U/4
    //       [3][4][5]       denominator, from s + V/2
    //     s
    //
    // Offsets are { whole, half, quarter } box widths from s.
    constexpr FractionShape fractionShapes[] = {
        // Problems use the first four rows (at most two digits each).
        { 1, 1, { 0, 1, 0 }, { 0, 0, 1 }, { 2, 0, -1 } },
        { 1, 2, { 0, 0, 0 }, { 0, -1, 1 }, { 3, -1, -1 } },
        { 2, 1, { 1, 0, 0 }, { 0, 0, 1 }, { 3, 0, -1 } },
        { 2, 2, { 0, 1, 0 }, { 0, 0, 1 }, { 3, 0, -1 } },
        { 3, 1, { 1, 1, 0 }, { 0, 0, 1 }, { 4, 0, -1 } },
        { 3, 2, { 1, 0, 0 }, { 0, 0, 1 }, { 4, 0, -1 } },
        { 3, 3, { 0, 1, 0 }, { 0, 0, 1 }, { 4, 0, -1 } },
        { 4, 1, { 2, 0, 0 }, { 0, 0, 1 }, { 5, 0, -1 } },
        { 4, 2, { 1, 1, 0 }, { 0, 0, 1 }, { 5, 0, -1 } },
        { 4, 3, { 1, 0, 0 }, { 0, 0, 1 }, { 5, 0, -1 } },
        { 4, 4, { 0, 1, 0 }, { 0, 0, 1 }, { 5, 0, -1 } },
        { 2, 3, { 0, 0, 0 }, { -1, 1, 1 }, { 4, -1, -1 } },
        { 1, 3, { -1, 1, 0 }, { -1, 1, 1 }, { 2, 1, -1 } },
    };

    const FractionShape* findShape(int denominatorDigits, int numeratorDigits)
    {
        for (const FractionShape& shape : fractionShapes)
            if (shape.denominatorDigits == denominatorDigits && shape.numeratorDigits == numeratorDigits)
                return &shape;
        return nullptr;
    }

    // Draws denominator, numerator and bar of a fraction whose left edge is s and whose numerator
    // top is top; returns the bar's right end, or nothing when only the denominator was drawn.
    std::optional<std::int32_t> drawFraction(const DrawContext& ctx, std::int32_t numerator, std::int32_t denominator,
        std::int32_t s, std::int32_t top, const GlyphBox& box, int maxDigits)
    {
        const Digits den = digitsOf(denominator, maxDigits);
        const Digits num = digitsOf(numerator, maxDigits);
        drawDigits(ctx, den, s + box.V2, top + box.U + box.U2, box);

        const FractionShape* shape = findShape(den.count, num.count);
        if (!shape)
            return std::nullopt;
        drawDigits(ctx, num, shape->numerator.at(s, box), top, box);
        const std::int32_t barY = top + box.U + box.U4;
        const std::int32_t x2 = shape->barTo.at(s, box);
        ctx.surface.setPenWidth(2);
        ctx.surface.line(shape->barFrom.at(s, box), barY, x2, barY);
        return x2;
    }

    void drawSign(const DrawContext& ctx, std::int32_t op, std::int32_t x, std::int32_t y, const GlyphBox& box)
    {
        if (op == 1)
            drawBox(ctx, ctx.glyphs.symbol(2), x, y, box);
        else if (op == 2)
            drawBox(ctx, ctx.glyphs.symbol(3), x, y, box);
    }

    // The glyph boxes an answer is drawn with: its circled number and indent follow the problem box
    // U x V, its digits the answer box AU x AV.
    struct AnswerBoxes {
        std::int32_t U = 0;
        std::int32_t V = 0;
        std::int32_t AU = 0;
        std::int32_t AV = 0;
    };

    // The answer of cell (k, r) from SlotLeft, on the line whose numerators stand at LineTop: in the
    // answer strip and on an answer key alike.
    void drawAnswerAt(const DrawContext& ctx, const AnswerBoxes& size, std::int32_t number, std::int32_t SlotLeft,
        std::int32_t LineTop, const Problem& row)
    {
        const GlyphBox a = glyphBox(size.AU, size.AV);

        // The circled number keeps to problem glyph proportions, at eight tenths of their size.
        const std::int32_t numberTop = LineTop + a.U - a.U2;
        drawCircledNumber(
            ctx, number, { SlotLeft, numberTop, SlotLeft + (8 * size.V) / 10, numberTop + (8 * size.U) / 10 });

        std::int32_t DrawX = SlotLeft + size.V + a.V4;
        if (row.AnsWhole != 0)
            DrawX = drawDigits(ctx, digitsOf(row.AnsWhole, 4), DrawX, LineTop + a.U - a.U6, a);
        if (row.AnsNum <= 0)
            return;
        drawFraction(ctx, row.AnsNum, row.AnsDen, DrawX, LineTop, a, 4);
    }

} // namespace

OperandEnd DrawOperand(const DrawContext& ctx, std::int32_t whole, std::int32_t numerator, std::int32_t denominator,
    std::int32_t DrawX, std::int32_t CellTop)
{
    const GlyphBox box = glyphBox(ctx.layout.GlyphHeight, ctx.layout.GlyphWidth);
    if (whole != 0)
        DrawX = drawDigits(ctx, digitsOf(whole, 2), DrawX, CellTop + box.U - box.U6, box);
    if (numerator <= 0)
        return { DrawX + box.V4, CellTop + box.U - box.U4 };

    // With at most two digits each, every shape has a bar, and the fraction ends a quarter digit after it.
    const std::int32_t barEnd = drawFraction(ctx, numerator, denominator, DrawX, CellTop, box, 2).value_or(DrawX);
    return { barEnd + box.V4 + box.V4, (CellTop + box.U + box.U4) - box.U2 };
}

void DrawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row)
{
    const PageLayout& l = ctx.layout;
    const GlyphBox box = glyphBox(l.GlyphHeight, l.GlyphWidth);
    const std::int32_t CellLeft = l.Margin + (k - 1) * l.ColumnWidth;
    const std::int32_t CellTop = l.TopBand + (r - 1) * l.RowHeight;

    drawCircledNumber(ctx, cellNumber(l, k, r),
        { CellLeft, CellTop + box.U - box.U6, CellLeft + box.V, CellTop + 2 * box.U - box.U6 });

    OperandEnd end = DrawOperand(ctx, row.AWhole, row.ANum, row.ADen, CellLeft + box.V + box.V4, CellTop);
    drawSign(ctx, row.Op, end.DrawX, end.SignTop, box);
    end = DrawOperand(ctx, row.BWhole, row.BNum, row.BDen, end.DrawX + box.V + box.V4, CellTop);
    if (row.Op2 > 0) {
        drawSign(ctx, row.Op2, end.DrawX, end.SignTop, box);
        DrawOperand(ctx, row.CWhole, row.CNum, row.CDen, end.DrawX + box.V + box.V4, CellTop);
    }
}

void DrawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row)
{
    const PageLayout& l = ctx.layout;
    const std::int32_t number = cellNumber(l, k, r);
    // A line per column of ten, slots a tenth of the page apart; large print's lines of five a fifth apart.
    const std::int32_t perLine = l.LargePrint ? 5 : 10;
    const std::int32_t slotPitch = (l.PageWidth - l.Margin) / perLine;
    const std::int32_t linePitch = l.LargePrint ? l.TopBand : (3 * l.RowHeight) / 7;
    const std::int32_t SlotLeft = slotPitch * ((number - 1) % perLine) + l.Margin;
    const std::int32_t LineTop
        = l.PageHeight - l.BottomBand + l.GlyphHeight + l.GlyphHeight / 5 + linePitch * ((number - 1) / perLine);
    drawAnswerAt(
        ctx, { l.GlyphHeight, l.GlyphWidth, l.AnswerGlyphHeight, l.AnswerGlyphWidth }, number, SlotLeft, LineTop, row);
}

void DrawHeader(const DrawContext& ctx)
{
    const PageLayout& l = ctx.layout;
    const std::int32_t U = l.HeaderGlyphHeight; // the label is one glyph box high, the brackets two
    const std::int32_t half = l.PageWidth / 2;
    const std::int32_t bracketTop = l.Margin - U / 2;

    ctx.surface.stretchDraw(ctx.glyphs.symbol(7), { half - l.LabelWidth, l.Margin, half, l.Margin + U });
    const std::int32_t openLeft = half + U / 2;
    ctx.surface.stretchDraw(ctx.glyphs.symbol(5), { openLeft, bracketTop, openLeft + U / 3, bracketTop + 2 * U });
    const std::int32_t closeLeft = l.PageWidth - l.Margin - U / 2;
    ctx.surface.stretchDraw(ctx.glyphs.symbol(6), { closeLeft, bracketTop, closeLeft + U / 3, bracketTop + 2 * U });
}

void DrawSheetNumber(const DrawContext& ctx, std::int32_t sheet)
{
    const PageLayout& l = ctx.layout;
    drawDigits(ctx, digitsOf(sheet, 10), l.Margin, l.Margin, glyphBox(l.HeaderGlyphHeight, l.HeaderGlyphWidth));
}

void DrawSchoolHeader(const DrawContext& ctx, const SchoolHeader& header)
{
    for (const PlacedGlyph& placed : SchoolHeaderGlyphs(ctx.layout, header)) {
        const GlyphRef glyph
            = placed.table == GlyphTable::Digit ? ctx.glyphs.digit(placed.index) : ctx.glyphs.symbol(placed.index);
        ctx.surface.stretchDraw(glyph, placed.rect);
    }
}

void DrawKeyTitle(const DrawContext& ctx, const KeyLayout& key)
{
    ctx.surface.stretchDraw(ctx.glyphs.symbol(10), key.Title);
}

void DrawKeyBlock(const DrawContext& ctx, const KeyLayout& key, std::int32_t sheet, std::span<const Problem> rows)
{
    const PixelRect block = key.block(sheet);
    const GlyphBox box = glyphBox(key.GlyphHeight, key.GlyphWidth);
    drawDigits(ctx, digitsOf(sheet, 10), block.left, block.top, box);
    const std::int32_t ruleY = block.top + box.U + box.U4;
    ctx.surface.setPenWidth(2);
    ctx.surface.line(block.left, ruleY, block.right, ruleY);

    const AnswerBoxes size { key.GlyphHeight, key.GlyphWidth, key.AnswerGlyphHeight, key.AnswerGlyphWidth };
    const std::size_t cells = std::min(rows.size(), static_cast<std::size_t>(key.ColumnCount * key.RowCount));
    for (std::size_t i = 0; i < cells; ++i) {
        // Column by column, as the sheet's cells were filled.
        const std::int32_t k = static_cast<std::int32_t>(i) / key.RowCount + 1;
        const std::int32_t r = static_cast<std::int32_t>(i) % key.RowCount + 1;
        drawAnswerAt(ctx, size, cellNumber(key.RowCount, k, r), key.slotLeft(sheet, k), key.lineTop(sheet, r), rows[i]);
    }
}

} // namespace quorvel
