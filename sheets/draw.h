// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "glyphtables.h"
#include "keylayout.h"
#include "pagelayout.h"
#include "problem.h"
#include "schoolheader.h"
#include "surface.h"

#include <span>

namespace quorvel {

// What every drawing routine of a sheet needs.
struct DrawContext {
    DrawingSurface& surface;
    const PageLayout& layout;
    const GlyphTables& glyphs;
};

struct OperandEnd {
    std::int32_t DrawX = 0;
    std::int32_t SignTop = 0;
};

// Draws one operand from DrawX in the cell whose top is CellTop; returns where a following sign goes.
OperandEnd DrawOperand(const DrawContext& ctx, std::int32_t whole, std::int32_t numerator, std::int32_t denominator,
    std::int32_t DrawX, std::int32_t CellTop);

// Problem cell (k, r), both 1-based: circled number, operands and signs.
void DrawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row);

// The answer of cell (k, r) in the answer strip.
void DrawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row);

// The header of one sheet: the name label ending at the middle of the page, and two tall brackets
// enclosing the right half where the pupil writes.
void DrawHeader(const DrawContext& ctx);

// The number of a sheet whose answers are on a key, in the header band left of the name label: its
// digits at the left margin, level with the label, in problem glyph boxes. sheet is 1-based.
void DrawSheetNumber(const DrawContext& ctx, std::int32_t sheet);

// The header in the school's form, instead of DrawHeader's (see SchoolHeaderGlyphs).
void DrawSchoolHeader(const DrawContext& ctx, const SchoolHeader& header);

// 「こたえ」 at the top of a key page.
void DrawKeyTitle(const DrawContext& ctx, const KeyLayout& key);

// Sheet's block of a key page: its number over a rule, then the answer of each of rows (the sheet's
// cells in the order they were filled, column by column) beside its circled number, as the strip
// draws it. Rows beyond the sheet's cells are not drawn.
void DrawKeyBlock(const DrawContext& ctx, const KeyLayout& key, std::int32_t sheet, std::span<const Problem> rows);

} // namespace quorvel
