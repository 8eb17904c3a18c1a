// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fieldrules.h"
#include "generation.h"
#include "pagelayout.h"
#include "paneltable.h"
#include "printrun.h"
#include "printtarget.h"
#include "runfilenames.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// What one click of the web page asks for: the controls as they stand, each with the window's default.
// New choices go here as fields with the desktop's default, so that existing callers keep working.
struct WebRunOptions {
    std::string handler = "Image9Click"; // the type, by its panel handler
    std::int32_t countPerSheet = DefaultCountPerSheet; // 5, 10, 20 or 30
    std::int32_t sheetCount = DefaultSheetCount; // 作成枚数
    std::int32_t denominatorLimit = DefaultDenominatorLimit; // 答え最大分母
    std::int32_t wholeLimit = DefaultWholeLimit; // 答え最大整数
    bool withAnswers = false; // 「答えつき」
    bool answersOnKey = false; // 「答えは別紙」
    PageSize page { 4961, 7016 }; // device pixels: A4 upright at 600 dpi
    std::uint64_t seed = 0;
    bool schoolForm = false; // 「学校の形式」
    std::int32_t grade = DefaultSchoolNumber; // 学年 as typed
    std::int32_t classNumber = DefaultSchoolNumber; // 組 as typed
    bool largePrint = false; // 「大きな字」
};

// One page as the core drew it, each operation as integers, in drawing order:
//   Glyph TABLE INDEX LEFT TOP RIGHT BOTTOM   (TABLE as GlyphTable: 0 digit, 1 symbol, 2 number)
//   Pen WIDTH
//   Line X1 Y1 X2 Y2
// Rectangles are right and bottom exclusive.
struct DrawnPage {
    enum Op : std::int32_t { Glyph = 0, Pen = 1, Line = 2 };
    std::int32_t sheet = 0; // the sheet's number, 0 on a key page
    std::int32_t keyPage = 0; // the key page's number, 0 on a sheet
    std::vector<std::int32_t> ops;
};

// Each operation of a DrawnPage by code: its name and how many integers follow the code. The one
// description every reader of the pages decodes them by.
struct DrawnOpShape {
    DrawnPage::Op code;
    const char* name;
    std::int32_t operands;
};
inline constexpr std::array<DrawnOpShape, 3> DrawnOps { {
    { DrawnPage::Glyph, "glyph", 6 },
    { DrawnPage::Pen, "pen", 1 },
    { DrawnPage::Line, "line", 4 },
} };

// A generation run of the type alone: the rows monai holds after it, 16 slots each, ValidCount rows;
// empty when the handler is unknown. For tests and tools that compare the rows with the desktop's.
std::vector<std::int32_t> generateRows(const WebRunOptions& options);

// One click's run, as the page makes it: the generation of its type and the record of its sheets, from
// which its pages are drawn a few at a time as the page shows, prints or writes them, so that a long run
// is never held as pages. The same options, seed included, make the same run. Uses the program's one set
// of problem tables while it is made, and none after. 学年 and 組 are held to their fields' bounds, as the
// window's fields hold them.
class WebRun {
public:
    explicit WebRun(const WebRunOptions& options);
    WebRun(const WebRun&) = delete;
    WebRun& operator=(const WebRun&) = delete;

    // Empty when the run was made; else why not, in the teacher's words, and no pages.
    const std::string& error() const { return m_error; }
    // What went wrong, for the browser's console.
    const std::string& detail() const { return m_detail; }
    PageSize page() const { return m_page; }
    // Pages 1..sheets() are the sheets, then come keyPages() pages of the key.
    std::int32_t sheets() const { return m_record.sheetsDrawn(); }
    std::int32_t keyPages() const { return m_keyPages; }
    std::int32_t pageCount() const { return sheets() + m_keyPages; }
    // The marks (glyphs and lines) each page draws, page 1 first: what a page costs to show or print.
    const std::vector<std::int32_t>& marks() const { return m_marks; }
    // The record its pages are drawn from, as a kept run holds it.
    const RunRecord& record() const { return m_record; }
    // Pages first..last of the run (1-based; those outside it are passed over), exactly as the desktop
    // draws them on a printer of options.page.
    std::vector<DrawnPage> pages(std::int32_t first, std::int32_t last) const;

private:
    std::string m_error;
    std::string m_detail;
    PageSize m_page;
    RunRecord m_record;
    std::int32_t m_keyPages = 0;
    std::vector<std::int32_t> m_marks;
};

// The files of a run saved one per sheet, downloaded as one ZIP: named as the desktop names a run's files
// in a folder, after the moment they were made.
struct WebRunFiles {
    std::string zip;
    std::vector<std::string> sheets; // in the order of the sheets given
    std::string key; // empty without key pages
};

WebRunFiles webRunFiles(const LocalTime& made, std::span<const std::int32_t> sheets, bool withKey);

} // namespace quorvel
