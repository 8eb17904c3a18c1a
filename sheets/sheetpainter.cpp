// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetpainter.h"

namespace quorvel {

// Forwards each virtual drawing step, arguments unchanged, to the free function of the same name
// with a capital D, so the default painter adds no state and no order of its own. An override
// replaces just its own step, and draws nothing unless it also calls the base method.
void SheetPainter::drawHeader(const DrawContext& ctx) { DrawHeader(ctx); }

void SheetPainter::drawSchoolHeader(const DrawContext& ctx, const SchoolHeader& header)
{
    DrawSchoolHeader(ctx, header);
}

void SheetPainter::drawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row)
{
    DrawProblem(ctx, k, r, row);
}

void SheetPainter::drawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row)
{
    DrawAnswer(ctx, k, r, row);
}

void SheetPainter::drawSheetNumber(const DrawContext& ctx, std::int32_t sheet) { DrawSheetNumber(ctx, sheet); }

void SheetPainter::drawKeyTitle(const DrawContext& ctx, const KeyLayout& key) { DrawKeyTitle(ctx, key); }

void SheetPainter::drawKeyBlock(
    const DrawContext& ctx, const KeyLayout& key, std::int32_t sheet, std::span<const Problem> rows)
{
    DrawKeyBlock(ctx, key, sheet, rows);
}

} // namespace quorvel
