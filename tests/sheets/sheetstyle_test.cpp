// SPDX-License-Identifier: GPL-3.0-or-later
// The header in the school's form and large print: drawn through the print run on every paper the
// program offers, and checked as records.
#include "keylayout.h"
#include "pagelayout.h"
#include "printkit.h"
#include "printrun.h"
#include "schoolheader.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quorvel;
using test::contains;
using test::overlaps;
using test::PrintLog;
using test::readOp;
using test::RecordedOp;
using test::RecordingTarget;

namespace {

// Pages at 600 dpi, both ways round.
struct Paper {
    const char* name;
    PageSize page;
};
const Paper papers[] = {
    { "A4", { 4961, 7016 } },
    { "A4 landscape", { 7016, 4961 } },
    { "A3", { 7016, 9921 } },
    { "A3 landscape", { 9921, 7016 } },
    { "B5", { 4299, 6071 } },
    { "B5 landscape", { 6071, 4299 } },
    { "A5", { 3496, 4961 } },
    { "A5 landscape", { 4961, 3496 } },
    { "Letter", { 5100, 6600 } },
    { "Letter landscape", { 6600, 5100 } },
};
const std::int32_t counts[] = { 5, 10, 20, 30 };
const AnswerPlacement placements[] = { AnswerPlacement::Off, AnswerPlacement::Strip, AnswerPlacement::Key };

// The widest problems of the types: three operands of two-digit wholes and denominators, and an improper
// first operand; answers with two whole digits and a two-digit fraction, and a four-digit fraction.
const std::vector<Problem> widestRows {
    { .AWhole = 99,
        .ANum = 98,
        .ADen = 99,
        .BWhole = 99,
        .BNum = 98,
        .BDen = 99,
        .Op = 2,
        .AnsWhole = 99,
        .AnsNum = 98,
        .AnsDen = 99,
        .CWhole = 99,
        .CNum = 98,
        .CDen = 99,
        .Op2 = 1 },
    { .ANum = 99, .ADen = 2, .BWhole = 99, .BNum = 98, .BDen = 99, .Op = 1, .AnsNum = 9998, .AnsDen = 9999 },
};
// The widest two-operand problems, which large print draws larger.
const std::vector<Problem> widestTwoOperandRows {
    { .AWhole = 99,
        .ANum = 98,
        .ADen = 99,
        .BWhole = 99,
        .BNum = 98,
        .BDen = 99,
        .Op = 2,
        .AnsWhole = 99,
        .AnsNum = 98,
        .AnsDen = 99 },
    { .ANum = 99, .ADen = 2, .BWhole = 99, .BNum = 98, .BDen = 99, .Op = 1, .AnsNum = 9998, .AnsDen = 9999 },
};

ProblemTables& tablesOf(const std::vector<Problem>& rows)
{
    static ProblemTables three;
    static ProblemTables two;
    static const bool filled = (test::fillMonaiCycling(three, widestRows, 100),
        test::fillMonaiCycling(two, widestTwoOperandRows, 100), true);
    (void)filled;
    return &rows == &widestRows ? three : two;
}
ProblemTables& filledTables() { return tablesOf(widestRows); }

// The first sheet of a run of sheets, drawn as the program draws it.
RecordingSurface firstSheet(PageSize page, std::int32_t count, AnswerPlacement placement, const SheetStyle& style,
    std::int32_t sheets = 1, ProblemTables& tables = filledTables())
{
    PrintLog log;
    RecordingTarget target(log, {}, page);
    FixedPrintOptions options(sheets, count, placement);
    options.setSheetStyle(style);
    test::CountingRandom random(1);
    const GlyphTables glyphs;
    printSheets(tables, target, glyphs, options, random);
    return log.sheets.empty() ? RecordingSurface {} : log.sheets.front();
}

std::vector<RecordedOp> glyphsOf(const RecordingSurface& sheet)
{
    std::vector<RecordedOp> glyphs;
    for (const std::string& op : sheet.operations()) {
        const RecordedOp r = readOp(op);
        if (r.kind != "pen")
            glyphs.push_back(r);
    }
    return glyphs;
}

std::string describe(const RecordedOp& op)
{
    return op.kind + " " + std::to_string(op.index) + " (" + std::to_string(op.box.left) + ", "
        + std::to_string(op.box.top) + ")-(" + std::to_string(op.box.right) + ", " + std::to_string(op.box.bottom)
        + ")";
}

TEST(SchoolHeader, NothingOverlapsOnAnyPaperEitherWayRoundAtAnyCount)
{
    // Two-digit grade and class, and on a keyed run of 9999 sheets the widest sheet number, drawn on
    // the sheet that carries it.
    const SheetStyle school { .schoolForm = true, .grade = 12, .classNumber = 34 };
    for (const Paper& paper : papers) {
        for (const std::int32_t count : counts) {
            for (const AnswerPlacement placement : placements) {
                for (const bool large : { false, true }) {
                    SheetStyle style = school;
                    style.largePrint = large;
                    SCOPED_TRACE(std::string(paper.name) + ", " + std::to_string(count) + " problems, answers "
                        + std::to_string(static_cast<int>(placement)) + (large ? ", large print" : ""));
                    const PageLayout layout = ComputePageLayout(paper.page.width, paper.page.height, count,
                        placement == AnswerPlacement::Strip, large ? PrintSize::LargeThreeOperands : PrintSize::Normal);
                    const std::vector<RecordedOp> drawn = glyphsOf(firstSheet(paper.page, count, placement, style));
                    // The problems are those of any run; the header is that of a run of 9999 sheets.
                    const SchoolHeader header { 12, 34, count, placement == AnswerPlacement::Key ? 4 : 0 };
                    std::vector<PlacedGlyph> headerGlyphs = SchoolHeaderGlyphs(layout, header);
                    const PixelRect band { 0, 0, layout.PageWidth, layout.TopBand };
                    std::vector<RecordedOp> others;
                    for (const RecordedOp& op : drawn)
                        if (op.box.top >= layout.TopBand)
                            others.push_back(op);
                    if (placement == AnswerPlacement::Key) {
                        // Sheet 9999's number at the margin.
                        for (std::int32_t i = 0; i < 4; ++i) {
                            const std::int32_t left = layout.Margin + i * layout.HeaderGlyphWidth;
                            others.push_back({ "digit", 9,
                                { left, layout.Margin, left + layout.HeaderGlyphWidth,
                                    layout.Margin + layout.HeaderGlyphHeight } });
                        }
                    }
                    for (std::size_t i = 0; i < headerGlyphs.size(); ++i) {
                        const PlacedGlyph& a = headerGlyphs[i];
                        const RecordedOp asOp { a.table == GlyphTable::Digit ? "digit" : "symbol", a.index, a.rect };
                        // Inside the header band, so off every problem, and on the page.
                        EXPECT_TRUE(contains(band, a.rect)) << describe(asOp);
                        EXPECT_GT(a.rect.right - a.rect.left, 0) << describe(asOp);
                        for (std::size_t j = i + 1; j < headerGlyphs.size(); ++j)
                            EXPECT_FALSE(overlaps(a.rect, headerGlyphs[j].rect))
                                << describe(asOp) << " and " << headerGlyphs[j].index;
                        for (const RecordedOp& other : others)
                            EXPECT_FALSE(overlaps(a.rect, other.box)) << describe(asOp) << " and " << describe(other);
                    }
                    // The sheet drew this header and no other.
                    std::vector<RecordedOp> drawnHeader;
                    for (const RecordedOp& op : drawn)
                        if (op.box.top < layout.TopBand)
                            drawnHeader.push_back(op);
                    if (placement != AnswerPlacement::Key) {
                        EXPECT_EQ(drawnHeader.size(), headerGlyphs.size());
                    }
                    // Room for a name: three name labels at least between the brackets.
                    const auto bracket = [&](std::int32_t index) {
                        return std::find_if(headerGlyphs.begin(), headerGlyphs.end(), [index](const PlacedGlyph& g) {
                            return g.table == GlyphTable::Symbol && g.index == index;
                        })->rect;
                    };
                    EXPECT_GE(bracket(6).left - bracket(5).right, 3 * layout.LabelWidth);
                }
            }
        }
    }
}

// The header's glyphs left to right, as "d6" for a digit and "s11" for a symbol.
std::vector<std::string> readingOrder(const SchoolHeader& header)
{
    std::vector<PlacedGlyph> glyphs = SchoolHeaderGlyphs(ComputePageLayout(4961, 7016, 30, false), header);
    std::stable_sort(glyphs.begin(), glyphs.end(),
        [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.rect.left < b.rect.left; });
    std::vector<std::string> words;
    for (const PlacedGlyph& g : glyphs)
        words.push_back((g.table == GlyphTable::Digit ? "d" : "s") + std::to_string(g.index));
    return words;
}

TEST(SchoolHeader, ReadsClassNumberNameAndScoreOutOfTheCount)
{
    using Words = std::vector<std::string>;
    // 6 年 2 組 番 名前（ ）／30: 年 11, 組 12, 番 13, the label 7, brackets 5 and 6, ／ 14.
    EXPECT_EQ(readingOrder({ 6, 2, 30, 0 }),
        (Words { "d6", "s11", "d2", "s12", "s13", "s7", "s5", "s6", "s14", "d3", "d0" }));
    // Blank grade and class are left for the pupil; a two-digit class, and ／5.
    EXPECT_EQ(
        readingOrder({ 0, 12, 5, 0 }), (Words { "s11", "d1", "d2", "s12", "s13", "s7", "s5", "s6", "s14", "d5" }));
    // Values the fields cannot hold are left blank rather than cut to two digits.
    EXPECT_EQ(readingOrder({ 123, -1, 10, 0 }), (Words { "s11", "s12", "s13", "s7", "s5", "s6", "s14", "d1", "d0" }));
}

TEST(SchoolHeader, AKeyedSheetKeepsItsNumberAtTheMarginAndTheHeaderMovesRight)
{
    const PageLayout layout = ComputePageLayout(4961, 7016, 20, false);
    const SheetStyle style { .schoolForm = true, .grade = 3 };
    const RecordingSurface keyed = firstSheet(test::A4, 20, AnswerPlacement::Key, style, 12);
    // Sheet 1 of 12: its number where it always stands, the grade after room for two digits and a gap.
    const std::int32_t U = layout.HeaderGlyphHeight;
    const std::int32_t V = layout.HeaderGlyphWidth;
    const std::vector<std::string>& ops = keyed.operations();
    const std::string number = "glyph digit 1 " + std::to_string(layout.Margin) + " " + std::to_string(layout.Margin)
        + " " + std::to_string(layout.Margin + V) + " " + std::to_string(layout.Margin + U);
    EXPECT_NE(std::find(ops.begin(), ops.end(), number), ops.end());
    const std::vector<PlacedGlyph> header = SchoolHeaderGlyphs(layout, { 3, 0, 20, 2 });
    EXPECT_EQ(header.front().rect.left, layout.Margin + 3 * V + V / 2); // the 3 centred in two widths
    // The usual header is not drawn as well: one name label.
    EXPECT_EQ(
        std::count_if(ops.begin(), ops.end(), [](const std::string& op) { return op.starts_with("glyph symbol 7 "); }),
        1);
}

TEST(SheetStyle, AllOffIsTheSheetAsItWas)
{
    for (const Paper& paper : papers) {
        for (const std::int32_t count : counts) {
            for (const AnswerPlacement placement : placements) {
                SCOPED_TRACE(std::string(paper.name) + ", " + std::to_string(count));
                PrintLog plain;
                RecordingTarget target(plain, {}, paper.page);
                FixedPrintOptions options(2, count, placement);
                test::CountingRandom random(1);
                const GlyphTables glyphs;
                printSheets(filledTables(), target, glyphs, options, random);
                // Large print leaves 20 and 30 as they are.
                const RecordingSurface large
                    = firstSheet(paper.page, count, placement, { .largePrint = count >= 20 }, 2);
                EXPECT_EQ(large.operations(), plain.sheets.front().operations());
            }
        }
    }
}

TEST(LargePrint, FillsThePageInOneOrTwoColumnsWithEveryProblemInsideItsCell)
{
    for (const auto& [rows, size] : { std::pair { &widestRows, PrintSize::LargeThreeOperands },
             std::pair { &widestTwoOperandRows, PrintSize::Large } }) {
        for (const Paper& paper : papers) {
            for (const std::int32_t count : { 5, 10 }) {
                for (const bool answers : { false, true }) {
                    SCOPED_TRACE(std::string(paper.name) + ", " + std::to_string(count) + (answers ? ", answers" : "")
                        + (size == PrintSize::Large ? ", two operands" : ", three operands"));
                    const PageLayout normal = ComputePageLayout(paper.page.width, paper.page.height, count, answers);
                    const PageLayout l = ComputePageLayout(paper.page.width, paper.page.height, count, answers, size);
                    EXPECT_TRUE(l.LargePrint);
                    EXPECT_EQ(l.ColumnCount * l.RowCount, count);
                    // A fifth larger at least, undistorted; the header keeps the size it had.
                    EXPECT_GE(5 * l.GlyphHeight, 6 * normal.GlyphHeight);
                    EXPECT_NEAR(l.GlyphWidth * 142, l.GlyphHeight * 101, 142);
                    EXPECT_EQ(l.HeaderGlyphHeight, normal.GlyphHeight);
                    EXPECT_EQ(l.LabelWidth, normal.LabelWidth);

                    const RecordingSurface sheet
                        = firstSheet(paper.page, count, answers ? AnswerPlacement::Strip : AnswerPlacement::Off,
                            { .largePrint = true }, 1, tablesOf(*rows));
                    // The run took the size its problems need: circled numbers are problem glyph boxes.
                    const std::vector<RecordedOp> drawn = glyphsOf(sheet);
                    const auto circled = std::find_if(drawn.begin(), drawn.end(),
                        [&](const RecordedOp& op) { return op.kind == "number" && op.box.top >= l.TopBand; });
                    ASSERT_NE(circled, drawn.end());
                    EXPECT_EQ(circled->box.bottom - circled->box.top, l.GlyphHeight);
                    // Cell n's problem, from its circled number to the next one, stays in its cell: the widest
                    // three-operand problem in its column, every fraction above the next row.
                    std::vector<RecordedOp> ops = glyphsOf(sheet);
                    std::int32_t cell = -1;
                    std::vector<int> numbers;
                    const std::int32_t problemBottom = l.PageHeight - l.BottomBand;
                    for (const RecordedOp& op : ops) {
                        if (op.box.top < l.TopBand)
                            continue; // the header
                        if (op.kind == "number" && op.box.top < problemBottom) {
                            cell = op.index - 1;
                            numbers.push_back(op.index);
                        }
                        const PixelRect page { 0, 0, l.PageWidth, l.PageHeight };
                        EXPECT_TRUE(contains(page, op.box)) << describe(op);
                        if (op.box.top >= problemBottom)
                            continue; // the strip
                        const std::int32_t k = cell / l.RowCount;
                        const std::int32_t r = cell % l.RowCount;
                        const PixelRect area { l.Margin + k * l.ColumnWidth, l.TopBand + r * l.RowHeight,
                            l.Margin + (k + 1) * l.ColumnWidth, l.TopBand + (r + 1) * l.RowHeight };
                        EXPECT_TRUE(contains(area, op.box)) << describe(op) << " in cell " << cell + 1;
                    }
                    // Numbered down each column in turn.
                    std::vector<int> inOrder(static_cast<std::size_t>(count));
                    for (std::size_t i = 0; i < inOrder.size(); ++i)
                        inOrder[i] = static_cast<int>(i) + 1;
                    EXPECT_EQ(numbers, inOrder);
                    if (!answers)
                        continue;
                    // The strip's answers, five to a line, keep apart from each other and from the problems.
                    const std::vector<int> all = test::circledNumbers(sheet);
                    EXPECT_EQ(all.size(), 2 * inOrder.size());
                    std::vector<PixelRect> answerBoxes;
                    for (const RecordedOp& op : ops)
                        if (op.box.top >= problemBottom && op.kind != "line")
                            answerBoxes.push_back(op.box);
                    for (const RecordedOp& op : ops) {
                        if (op.box.top < l.TopBand || op.box.top >= problemBottom)
                            continue;
                        for (const PixelRect& a : answerBoxes)
                            EXPECT_FALSE(overlaps(a, op.box)) << describe(op);
                    }
                }
            }
        }
    }
}

TEST(LargePrint, TwoOperandsAreDrawnLargerThanThree)
{
    // Ten problems on A4: two columns of five either way, 14 or 21 glyph widths to a column.
    const PageLayout two = ComputePageLayout(4961, 7016, 10, false, PrintSize::Large);
    const PageLayout three = ComputePageLayout(4961, 7016, 10, false, PrintSize::LargeThreeOperands);
    EXPECT_EQ(two.GlyphWidth, two.ColumnWidth / 14);
    EXPECT_GT(two.GlyphHeight, three.GlyphHeight);
}

TEST(LargePrint, AKeyBlockKeepsItsSizeAndTakesTheSheetsColumns)
{
    // A4 landscape sets ten large problems in two columns of five.
    const PageLayout sheet = ComputePageLayout(7016, 4961, 10, false, PrintSize::LargeThreeOperands);
    ASSERT_EQ(sheet.ColumnCount, 2);
    const KeyLayout normal = ComputeKeyLayout(7016, 4961, 10, 3);
    const KeyLayout key = ComputeKeyLayout(7016, 4961, 10, 3, PrintSize::LargeThreeOperands);
    EXPECT_EQ(key.ColumnCount, 2);
    EXPECT_EQ(key.RowCount, 5);
    EXPECT_EQ(key.GlyphHeight, normal.GlyphHeight);
    EXPECT_EQ(key.AnswerGlyphHeight, normal.AnswerGlyphHeight);
    EXPECT_EQ(key.Title, normal.Title);

    // The block numbers its answers as the sheet does: 6 heads the second column.
    PrintLog log;
    RecordingTarget target(log, {}, { 7016, 4961 });
    FixedPrintOptions options(1, 10, AnswerPlacement::Key);
    options.setSheetStyle({ .largePrint = true });
    test::CountingRandom random(1);
    const GlyphTables glyphs;
    printSheets(filledTables(), target, glyphs, options, random);
    ASSERT_EQ(log.sheets.size(), 2u);
    EXPECT_EQ(test::circledNumbers(log.sheets[1]), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
}

} // namespace

namespace {

// A sheet printed again comes out as it first did, in its style: the school's header with its place after
// the number, and large print sized for the run's three-operand problems.
TEST(SheetStyle, AReprintKeepsTheRunsStyle)
{
    PrintLog first;
    RecordingTarget target(first);
    FixedPrintOptions options(12, 10, AnswerPlacement::Key);
    options.setSheetStyle({ .schoolForm = true, .largePrint = true, .grade = 6, .classNumber = 2 });
    test::CountingRandom random(1);
    const GlyphTables glyphs;
    const RunRecord record = printSheets(filledTables(), target, glyphs, options, random).record;
    ASSERT_TRUE(record.threeOperands);

    PrintLog again;
    RecordingTarget reprintTarget(again);
    SheetPainter painter;
    const std::vector<std::int32_t> sheets { 7 };
    reprintSheets(record, sheets, reprintTarget, glyphs, painter, {});
    ASSERT_EQ(again.sheets.size(), 2u); // the sheet and its key
    EXPECT_EQ(again.sheets[0].operations(), first.sheets[6].operations());
}

} // namespace
