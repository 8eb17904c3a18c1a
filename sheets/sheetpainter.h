// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "draw.h"
#include "keylayout.h"
#include "problem.h"

#include <cstdint>
#include <span>

namespace quorvel {

// What a sheet is drawn with: the header (and a keyed sheet's number), then each cell's problem row and
// its answer; and what a key page is drawn with: its title and the blocks of its sheets. The default draws
// the glyphs; tests and tools substitute recorders to see which rows landed in which cells and blocks.
class SheetPainter {
public:
    virtual ~SheetPainter() = default;
    virtual void drawHeader(const DrawContext& ctx);
    // Instead of drawHeader, on a run in the school's form.
    virtual void drawSchoolHeader(const DrawContext& ctx, const SchoolHeader& header);
    virtual void drawSheetNumber(const DrawContext& ctx, std::int32_t sheet);
    virtual void drawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row);
    virtual void drawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row);
    virtual void drawKeyTitle(const DrawContext& ctx, const KeyLayout& key);
    virtual void drawKeyBlock(
        const DrawContext& ctx, const KeyLayout& key, std::int32_t sheet, std::span<const Problem> rows);
};

} // namespace quorvel
