// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pagelayout.h"
#include "surface.h"

#include <cstdint>
#include <vector>

namespace quorvel {

// What the header in the school's form (「学校の形式」) says beyond its fixed words.
struct SchoolHeader {
    std::int32_t grade = 0; // 学年, printed before 年; 0 leaves the space blank for the pupil
    std::int32_t classNumber = 0; // 組, printed before 組; 0 leaves it blank
    std::int32_t countPerSheet = 30; // the score box's ／30, ／20, ／10 or ／5
    // On a keyed run, the digits of the highest sheet number, which stands at the left margin as on
    // every keyed sheet; the header starts after it. 0 when the sheets are not numbered.
    std::int32_t numberDigits = 0;
    friend bool operator==(const SchoolHeader&, const SchoolHeader&) = default;
};

// One glyph of a header and where it is stretched: DigitGlyphs or SymbolGlyphs, by index.
struct PlacedGlyph {
    GlyphTable table = GlyphTable::Symbol;
    std::int32_t index = 0;
    PixelRect rect;
    friend bool operator==(const PlacedGlyph&, const PlacedGlyph&) = default;
};

// The header in the school's form, on the line of the usual name label and in the header glyph size U x V:
//
//     [12]  6 年 2 組 ___ 番  名前（                       ）___ ／30
//     ^Margin                    ^ brackets 2U high                ^ right margin
//
// Digits are digit glyph boxes, 年 組 番 a square-ish box (U + U/4) x U like each character of the
// name label, the brackets and the label as in the usual header. The name space takes what is left
// between the two groups. Pure integer arithmetic, like PageLayout.
std::vector<PlacedGlyph> SchoolHeaderGlyphs(const PageLayout& layout, const SchoolHeader& header);

} // namespace quorvel
