// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "glyphtables.h"
#include "jobnames.h"
#include "printoptions.h"
#include "printrunresult.h"
#include "printtarget.h"
#include "random.h"
#include "runhooks.h"
#include "runrecord.h"
#include "sheetpainter.h"
#include "tables.h"

#include <cstdint>
#include <span>

namespace quorvel {

// The body of Button1Click between filling the glyph tables and covering the busy dot: computes the
// layout from target.pageSize(), sets ProblemIndex to 0 and prints options.sheetCount() sheets from monai,
// one job per sheet, cells column by column, advancing the cursor and shuffling (shuffleValidRows) each
// time it reaches ValidCount. random is the generator of the run (for the shuffle). Leaves ProblemIndex at
// the row of the last problem printed. The cursor never passes the last row of monai: with ValidCount 0
// or 1 (which never wrap by themselves) it goes back to row 1 there.
PrintRunResult printSheets(
    ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options, RandomSource& random);
PrintRunResult printSheets(ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options,
    RandomSource& random, SheetPainter& painter);
// The same, with a fallback for refused sheets and a progress report. Each sheet is drawn once into a
// record, then played onto the target's job; a sheet the target refuses is played onto the fallback,
// and so is every sheet after it: nothing more goes to a target that has refused once.
// With the answers on a key, the rows of every sheet are kept, and after the last sheet (or the last
// before 中止) the key pages follow as jobs of their own, the same way; a 中止 asked for during the key
// ends the key there. A run stopped by a failure prints no key.
PrintRunResult printSheets(ProblemTables& tables, PrintTarget& target, const GlyphTables& glyphs, PrintOptions& options,
    RandomSource& random, SheetPainter& painter, const PrintRunHooks& hooks);

// Prints sheets of a run again, each drawn exactly as it first came out on a page of the same size: the
// same rows and, on a keyed run, the same number, followed by a key of these sheets alone, whose blocks
// are headed by the same numbers. sheets are 1-based numbers of the recorded run, printed in the order
// given; a number seen before, or outside 1..record.sheetsDrawn(), is passed over. Pages go as in
// printSheets (one job per page, named as in the first run, the fallback from the first refusal, 中止
// through hooks.progress); the result counts them as for a run, sheetsRequested being the sheets kept.
PrintRunResult reprintSheets(const RunRecord& record, std::span<const std::int32_t> sheets, PrintTarget& target,
    const GlyphTables& glyphs, SheetPainter& painter, const PrintRunHooks& hooks);

// The key pages alone of sheets of a run, chosen as in reprintSheets: the answers of those sheets as they
// first came out, whatever the run's answer placement, each block headed by its sheet's number. One job
// per key page, as for a keyed run's key; sheetsRequested stays 0.
PrintRunResult reprintKey(const RunRecord& record, std::span<const std::int32_t> sheets, PrintTarget& target,
    const GlyphTables& glyphs, SheetPainter& painter, const PrintRunHooks& hooks);

// How many pages the key of a recorded run takes on a page of size page, as printSheets printed it: 0 when
// the run's answers do not go on a key.
std::int32_t keyPagesOf(const RunRecord& record, PageSize page);

// Pages first..last of a recorded run drawn again exactly as printSheets drew them onto a target of the
// same page size, one job per page: pages numbered through the run as it printed them, its sheets
// 1..record.sheetsDrawn() and then its key's pages (keyPagesOf). Pages outside the run are passed over.
// hooks.pageBegun hears what each page holds before its job begins; the rest of hooks is not used. A
// job the target refuses ends the drawing there. For a front end that holds a few pages of a long run
// at a time.
void drawRunPages(const RunRecord& record, std::int32_t first, std::int32_t last, PrintTarget& target,
    const GlyphTables& glyphs, SheetPainter& painter, const PrintRunHooks& hooks);

} // namespace quorvel
