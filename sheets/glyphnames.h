// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface.h"

#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

// Which picture file of glyphs/ each slot of the glyph tables shows, shared by the desktop, which loads
// the pictures through Qt, and the web edition, which inlines the same files as SVG symbols. Plain data:
// no Qt.

// One filled slot of a glyph table.
struct GlyphSlot {
    GlyphTable table;
    std::int32_t index;
};

// Every slot that holds a picture, table by table in index order: DigitGlyphs 0..10, SymbolGlyphs
// 0..14, NumberGlyphs 1..30 (slot 0 stays empty).
std::span<const GlyphSlot> glyphSlots();

// The table's name in drawing records and the web page's glyph ids: "digit", "symbol", "number".
const char* tableName(GlyphTable table);

// The id the web page knows a slot's picture by: "digit-7", "number-30".
std::string glyphId(GlyphTable table, std::int32_t index);

// The file name without ".svg": "digit-7", "comma", "plus", "circled-12"; empty for a slot that holds
// no picture.
std::string glyphFileName(GlyphTable table, std::int32_t index);

} // namespace quorvel
