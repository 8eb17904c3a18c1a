// SPDX-License-Identifier: GPL-3.0-or-later
#include "schoolheader.h"

#include "glyphtables.h"

namespace quorvel {

namespace {
    // Only the values the fields can hold are printed (two digits at most); anything else stays blank
    // for the pupil to write, as 0 does.
    std::int32_t printable(std::int32_t value) { return value >= 1 && value <= 99 ? value : 0; }

    class Line {
    public:
        Line(std::vector<PlacedGlyph>& out, std::int32_t top, std::int32_t U, std::int32_t V)
            : m_out(out)
            , m_top(top)
            , m_U(U)
            , m_V(V)
        {
        }
        void symbol(std::int32_t index, std::int32_t x, std::int32_t width)
        {
            m_out.push_back({ GlyphTable::Symbol, index, { x, m_top, x + width, m_top + m_U } });
        }
        // value's digits centred in a space of width from x; nothing for 0.
        void digitsIn(std::int32_t value, std::int32_t x, std::int32_t width)
        {
            if (value == 0)
                return;
            const std::int32_t count = value > 9 ? 2 : 1;
            std::int32_t left = x + (width - count * m_V) / 2;
            if (value > 9) {
                m_out.push_back({ GlyphTable::Digit, value / 10, { left, m_top, left + m_V, m_top + m_U } });
                left += m_V;
            }
            m_out.push_back({ GlyphTable::Digit, value % 10, { left, m_top, left + m_V, m_top + m_U } });
        }

    private:
        std::vector<PlacedGlyph>& m_out;
        std::int32_t m_top;
        std::int32_t m_U;
        std::int32_t m_V;
    };
}

std::vector<PlacedGlyph> SchoolHeaderGlyphs(const PageLayout& l, const SchoolHeader& header)
{
    const std::int32_t U = l.HeaderGlyphHeight;
    const std::int32_t V = l.HeaderGlyphWidth;
    const std::int32_t kanji = U + U / 4; // each character of the 264 x 106 name label is 132 x 106
    const std::int32_t bracketTop = l.Margin - U / 2;
    std::vector<PlacedGlyph> glyphs;
    Line line(glyphs, l.Margin, U, V);

    // Left group: [number] grade 年 class 組 ___ 番 名前（
    // A keyed sheet's number keeps its place at the margin; a glyph width sets the header off from it.
    std::int32_t x = l.Margin + (header.numberDigits > 0 ? (header.numberDigits + 1) * V : 0);
    const std::int32_t written = 2 * V; // room for a pupil to write one or two digits
    line.digitsIn(printable(header.grade), x, written);
    x += written + V / 4;
    line.symbol(YearSymbol, x, kanji);
    x += kanji + V / 2;
    line.digitsIn(printable(header.classNumber), x, written);
    x += written + V / 4;
    line.symbol(ClassSymbol, x, kanji);
    x += kanji + V / 2;
    x += 3 * V + V / 4; // 番 is always written by hand
    line.symbol(PupilNumberSymbol, x, kanji);
    x += kanji + V;
    line.symbol(7, x, l.LabelWidth);
    x += l.LabelWidth + U / 2;
    glyphs.push_back({ GlyphTable::Symbol, 5, { x, bracketTop, x + U / 3, bracketTop + 2 * U } });

    // Right group, from the right margin leftwards: ）___ ／30
    const std::int32_t count = header.countPerSheet;
    const std::int32_t countDigits = count > 9 ? 2 : 1;
    const std::int32_t countLeft = l.PageWidth - l.Margin - countDigits * V;
    line.digitsIn(count, countLeft, countDigits * V);
    const std::int32_t slashLeft = countLeft - V;
    line.symbol(SlashSymbol, slashLeft, V);
    // The score is written in three glyph widths before the ／, set off from the name by the bracket.
    const std::int32_t closeLeft = slashLeft - 3 * V - U / 3;
    glyphs.push_back({ GlyphTable::Symbol, 6, { closeLeft, bracketTop, closeLeft + U / 3, bracketTop + 2 * U } });
    return glyphs;
}

} // namespace quorvel
