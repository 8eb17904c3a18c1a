// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace quorvel {

class GlyphPicture;

enum class GlyphTable { Digit, Symbol, Number };

// A glyph as looked up: which table and index (what tests record), and the picture it refers to
// (what a real surface draws; may be null in tests).
struct GlyphRef {
    GlyphTable table = GlyphTable::Digit;
    std::int32_t index = 0;
    const GlyphPicture* picture = nullptr;
};

// Device-pixel rectangle, right and bottom exclusive.
struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Everything a sheet is made of: pictures stretched into rectangles and pen lines.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) = 0;
    virtual void setPenWidth(std::int32_t width) = 0;
    virtual void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
};

} // namespace quorvel
