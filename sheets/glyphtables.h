// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface.h"

#include <array>

namespace quorvel {

// SymbolGlyphs of the header in the school's form: 年, 組, 番 and the ／ of the score box.
inline constexpr std::int32_t YearSymbol = 11;
inline constexpr std::int32_t ClassSymbol = 12;
inline constexpr std::int32_t PupilNumberSymbol = 13;
inline constexpr std::int32_t SlashSymbol = 14;

// Non-owning lookups into the glyph container's pictures, filled by Button2Click at the start of every
// print run. DigitGlyphs 0..10, SymbolGlyphs 0..14, NumberGlyphs 1..30 (index 0 unused).
struct GlyphTables {
    std::array<const GlyphPicture*, 11> DigitGlyphs {};
    std::array<const GlyphPicture*, 15> SymbolGlyphs {};
    std::array<const GlyphPicture*, 31> NumberGlyphs {};

    GlyphRef digit(std::int32_t i) const { return { GlyphTable::Digit, i, DigitGlyphs[static_cast<std::size_t>(i)] }; }
    GlyphRef symbol(std::int32_t i) const { return { GlyphTable::Symbol, i, SymbolGlyphs[static_cast<std::size_t>(i)] }; }
    GlyphRef number(std::int32_t i) const { return { GlyphTable::Number, i, NumberGlyphs[static_cast<std::size_t>(i)] }; }
};

} // namespace quorvel
