// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pagelayout.h"
#include "printrun.h"
#include "printtarget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// What one click of the web page asks for. New choices (a school header, large print) go here as fields
// with the desktop's default, so that existing callers keep working.
struct WebRunOptions {
    std::string handler = "Image9Click"; // the type, by its panel handler
    std::int32_t countPerSheet = 30; // 5, 10, 20 or 30
    std::int32_t sheetCount = 1; // 作成枚数
    std::int32_t denominatorLimit = 36; // 答え最大分母
    std::int32_t wholeLimit = 25; // 答え最大整数
    AnswerPlacement answers = AnswerPlacement::Off;
    PageSize page { 4961, 7016 }; // device pixels: A4 upright at 600 dpi
    std::uint64_t seed = 0;
    SheetStyle style; // 「学校の形式」 with its 学年 and 組, 「大きな字」; all off by default
};

// One page as the core drew it, each operation as integers, in drawing order:
//   Glyph TABLE INDEX LEFT TOP RIGHT BOTTOM   (TABLE as GlyphTable: 0 digit, 1 symbol, 2 number)
//   Pen WIDTH
//   Line X1 Y1 X2 Y2
struct DrawnPage {
    enum Op : std::int32_t { Glyph = 0, Pen = 1, Line = 2 };
    std::int32_t sheet = 0; // the sheet's number, 0 on a key page
    std::int32_t keyPage = 0; // the key page's number, 0 on a sheet
    std::vector<std::int32_t> ops;
};

struct WebRunResult {
    std::string error; // empty when the run was made; else why not (an unknown handler, a bad count)
    PageSize page;
    std::int32_t validCount = 0; // problems the generation kept
    std::vector<DrawnPage> pages; // the sheets, then the key pages
};

// A generation run of the type alone: the rows monai holds after it, 16 slots each, ValidCount rows;
// empty when the handler is unknown. For tests and tools that compare the rows with the desktop's.
std::vector<std::int32_t> generateRows(const WebRunOptions& options);

// A generation run of the type and the print run of its sheets onto pages kept in memory, exactly as
// the desktop draws them onto a printer of options.page. Uses the program's one set of problem tables.
WebRunResult runWorksheet(const WebRunOptions& options);

} // namespace quorvel
