// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw.h"
#include "recordingsurface.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

using Ops = std::vector<std::string>;

// The A4 page at 600 dpi: U 134, V 95 (V2 47, V4 23, U2 67, U4 33, U6 22); cell (1, 1) at (248, 701).
const PageLayout a4Five = ComputePageLayout(4961, 7016, 5, false);
// The same page with answers and 30 problems: U 119, V 84, AU 71, AV 50.
const PageLayout a4Answers = ComputePageLayout(4961, 7016, 30, true);

Ops recordProblem(const PageLayout& layout, std::int32_t k, std::int32_t r, const Problem& row)
{
    RecordingSurface surface;
    const GlyphTables glyphs;
    DrawProblem({ surface, layout, glyphs }, k, r, row);
    return surface.operations();
}

Ops recordAnswer(const PageLayout& layout, std::int32_t k, std::int32_t r, const Problem& row)
{
    RecordingSurface surface;
    const GlyphTables glyphs;
    DrawAnswer({ surface, layout, glyphs }, k, r, row);
    return surface.operations();
}

std::string glyph(const char* table, int index, int left, int top, int right, int bottom)
{
    std::ostringstream s;
    s << "glyph " << table << ' ' << index << ' ' << left << ' ' << top << ' ' << right << ' ' << bottom;
    return s.str();
}

std::string bar(int x1, int x2, int y)
{
    std::ostringstream s;
    s << "line " << x1 << ' ' << y << ' ' << x2 << ' ' << y;
    return s.str();
}

TEST(DrawProblem, WorkedExamples)
{
    // One half times three quarters.
    EXPECT_EQ(recordProblem(a4Five, 1, 1, { .ANum = 1, .ADen = 2, .BNum = 3, .BDen = 4, .Op = 1 }),
        (Ops {
            "glyph number 1 248 813 343 947",
            "glyph digit 2 413 902 508 1036",
            "glyph digit 1 413 701 508 835",
            "pen 2",
            "line 389 868 533 868",
            "glyph symbol 2 579 801 674 935",
            "glyph digit 4 744 902 839 1036",
            "glyph digit 3 744 701 839 835",
            "pen 2",
            "line 720 868 864 868",
        }));
    // Thirty-seven halves times five: the improper numerator starts at s and the bar left of it.
    EXPECT_EQ(recordProblem(a4Five, 1, 1, { .ANum = 37, .ADen = 2, .BWhole = 5, .Op = 1 }),
        (Ops {
            "glyph number 1 248 813 343 947",
            "glyph digit 2 413 902 508 1036",
            "glyph digit 3 366 701 461 835",
            "glyph digit 7 461 701 556 835",
            "pen 2",
            "line 342 868 581 868",
            "glyph symbol 2 627 801 722 935",
            "glyph digit 5 745 813 840 947",
        }));
}

// On the A4 page: numerators at y 701, bar at 868, denominators at 902, whole parts at 813; a sign sits
// at 801 after a fraction and at 802 after a whole number. The first operand starts at 366.
struct ProblemCase {
    const char* why;
    Problem row;
    Ops expected;
};

const ProblemCase problemCases[] = {
    { "whole numbers: two digits side by side, the sign a quarter glyph after them",
        { .AWhole = 12, .BWhole = 5, .Op = 1 },
        { glyph("number", 1, 248, 813, 343, 947), glyph("digit", 1, 366, 813, 461, 947),
            glyph("digit", 2, 461, 813, 556, 947), glyph("symbol", 2, 579, 802, 674, 936),
            glyph("digit", 5, 697, 813, 792, 947) } },
    { "empty first operand: nothing drawn, but the sign still moves on by V4", { .BNum = 3, .BDen = 4, .Op = 1 },
        { glyph("number", 1, 248, 813, 343, 947), glyph("symbol", 2, 389, 802, 484, 936),
            glyph("digit", 4, 554, 902, 649, 1036), glyph("digit", 3, 554, 701, 649, 835), "pen 2",
            bar(530, 674, 868) } },
    { "mixed number: the fraction starts right after the whole part; division sign",
        { .AWhole = 2, .ANum = 1, .ADen = 3, .BWhole = 4, .Op = 2 },
        { glyph("number", 1, 248, 813, 343, 947), glyph("digit", 2, 366, 813, 461, 947),
            glyph("digit", 3, 508, 902, 603, 1036), glyph("digit", 1, 508, 701, 603, 835), "pen 2", bar(484, 628, 868),
            glyph("symbol", 3, 674, 801, 769, 935), glyph("digit", 4, 792, 813, 887, 947) } },
    { "two-digit denominator, one-digit numerator: numerator over the digit boundary",
        { .ANum = 5, .ADen = 12, .BWhole = 1, .Op = 1 },
        { glyph("number", 1, 248, 813, 343, 947), glyph("digit", 1, 413, 902, 508, 1036),
            glyph("digit", 2, 508, 902, 603, 1036), glyph("digit", 5, 461, 701, 556, 835), "pen 2", bar(389, 628, 868),
            glyph("symbol", 2, 674, 801, 769, 935), glyph("digit", 1, 792, 813, 887, 947) } },
    { "drawing order: whole tens, units, denominator tens, units, numerator tens, units, bar",
        { .AWhole = 12, .ANum = 34, .ADen = 56 },
        { glyph("number", 1, 248, 813, 343, 947), glyph("digit", 1, 366, 813, 461, 947),
            glyph("digit", 2, 461, 813, 556, 947), glyph("digit", 5, 603, 902, 698, 1036),
            glyph("digit", 6, 698, 902, 793, 1036), glyph("digit", 3, 603, 701, 698, 835),
            glyph("digit", 4, 698, 701, 793, 835), "pen 2", bar(579, 818, 868) } },
    { "three operands: second sign chosen by Op2, third operand after it",
        { .ANum = 1, .ADen = 2, .BNum = 3, .BDen = 4, .Op = 1, .CNum = 5, .CDen = 6, .Op2 = 2 },
        { glyph("number", 1, 248, 813, 343, 947), glyph("digit", 2, 413, 902, 508, 1036),
            glyph("digit", 1, 413, 701, 508, 835), "pen 2", bar(389, 533, 868), glyph("symbol", 2, 579, 801, 674, 935),
            glyph("digit", 4, 744, 902, 839, 1036), glyph("digit", 3, 744, 701, 839, 835), "pen 2", bar(720, 864, 868),
            glyph("symbol", 3, 910, 801, 1005, 935), glyph("digit", 6, 1075, 902, 1170, 1036),
            glyph("digit", 5, 1075, 701, 1170, 835), "pen 2", bar(1051, 1195, 868) } },
};

TEST(DrawProblem, OperandShapes)
{
    for (const ProblemCase& c : problemCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(recordProblem(a4Five, 1, 1, c.row), c.expected);
    }
}

TEST(DrawProblem, AnyOtherOpDrawsNoSignButKeepsItsGap)
{
    const Problem times { .ANum = 1, .ADen = 2, .BWhole = 3, .Op = 1 };
    Ops withoutSign = recordProblem(a4Five, 1, 1, times);
    std::erase_if(withoutSign, [](const std::string& op) { return op.starts_with("glyph symbol"); });
    ASSERT_EQ(withoutSign.size(), recordProblem(a4Five, 1, 1, times).size() - 1);
    for (const std::int32_t op : { 0, 3, -1 }) {
        Problem row = times;
        row.Op = op;
        EXPECT_EQ(recordProblem(a4Five, 1, 1, row), withoutSign) << "Op " << op;
    }
}

TEST(DrawProblem, ThirdOperandOnlyWithPositiveOp2)
{
    const Problem two { .ANum = 1, .ADen = 2, .BNum = 3, .BDen = 4, .Op = 2 };
    const Ops expected = recordProblem(a4Five, 1, 1, two);
    for (const std::int32_t op2 : { 0, -1 }) {
        Problem row = two;
        row.CWhole = 4;
        row.CNum = 5;
        row.CDen = 6;
        row.Op2 = op2;
        EXPECT_EQ(recordProblem(a4Five, 1, 1, row), expected) << "Op2 " << op2;
    }
}

TEST(DrawProblem, CircledNumberFollowsColumnAndRow)
{
    const PageLayout thirty = ComputePageLayout(4961, 7016, 30, false); // columns 1488 apart, rows 606
    EXPECT_EQ(recordProblem(thirty, 2, 3, {}), Ops { glyph("number", 13, 1736, 2025, 1831, 2159) });
    EXPECT_EQ(recordProblem(thirty, 3, 10, {}), Ops { glyph("number", 30, 3224, 6267, 3319, 6401) });
}

TEST(DrawAnswer, WorkedExamples)
{
    EXPECT_EQ(recordAnswer(a4Answers, 1, 1, { .AnsNum = 3, .AnsDen = 7 }),
        (Ops {
            "glyph number 1 248 6245 315 6340",
            "glyph digit 7 369 6315 419 6386",
            "glyph digit 3 369 6209 419 6280",
            "pen 2",
            "line 356 6297 432 6297",
        }));
    EXPECT_EQ(recordAnswer(a4Answers, 3, 10, { .AnsWhole = 12, .AnsNum = 3, .AnsDen = 7 }),
        (Ops {
            "glyph number 30 4487 6703 4554 6798",
            "glyph digit 1 4583 6727 4633 6798",
            "glyph digit 2 4633 6727 4683 6798",
            "glyph digit 7 4708 6773 4758 6844",
            "glyph digit 3 4708 6667 4758 6738",
            "pen 2",
            "line 4695 6755 4771 6755",
        }));
}

// A hand-made layout with an odd answer glyph width, so that AV, 2 x AV2 and 4 x AV4 all differ:
// AV 51 (AV2 25, AV4 12), AU 61 (AU2 30, AU4 15, AU6 10), V 70, U 100. Slot (1, 1): SlotLeft 100,
// LineTop 8000 - 1000 + 100 + 20 = 7120, first digit at 100 + 70 + 12 = 182. Numerators at y 7120,
// bar at 7196, denominators at 7211, whole parts at 7171.
PageLayout oddAnswerLayout()
{
    PageLayout l;
    l.PageWidth = 5100;
    l.PageHeight = 8000;
    l.Margin = 100;
    l.BottomBand = 1000;
    l.RowHeight = 700;
    l.GlyphHeight = 100;
    l.GlyphWidth = 70;
    l.AnswerGlyphHeight = 61;
    l.AnswerGlyphWidth = 51;
    return l;
}

struct AnswerShape {
    std::int32_t denominator;
    std::int32_t numerator;
    // Numerator start and bar ends for s = 182; a numerator start of 0 means only the denominator shows.
    int numeratorX, barFrom, barTo;
};

const AnswerShape answerShapes[] = {
    { 7, 3, 207, 194, 272 }, // s + AV2; bar s + AV4 .. s + 2AV - AV4
    { 12, 5, 233, 194, 323 }, // s + AV
    { 12, 11, 207, 194, 323 }, // s + AV2; bar to s + 3AV - AV4
    { 123, 4, 258, 194, 374 }, // s + AV + AV2
    { 123, 45, 233, 194, 374 }, // s + AV
    { 123, 100, 207, 194, 374 }, // s + AV2; bar to s + 4AV - AV4
    { 8633, 1, 284, 194, 425 }, // s + 2AV; bar spans the four-digit denominator
    { 1386, 12, 258, 194, 425 }, // s + AV + AV2
    { 1000, 999, 233, 194, 425 }, // s + AV
    { 1386, 1261, 207, 194, 425 }, // s + AV2; bar to s + 5AV - AV4
    { 7, 12, 182, 169, 298 }, // improper: numerator at s, bar s - AV2 + AV4 .. s + 3AV - AV2 - AV4
    { 12, 143, 182, 168, 349 }, // improper: bar s - AV + AV2 + AV4 .. s + 4AV - AV2 - AV4
    { 2, 125, 156, 168, 297 }, // improper: numerator at s - AV + AV2, bar inside it
    { 7, 1234, 0, 0, 0 }, // four digits over fewer: denominator alone
    { 99, 9999, 0, 0, 0 },
    { 999, 1000, 0, 0, 0 },
};

std::vector<int> digitsOf(std::int32_t v)
{
    std::vector<int> d;
    for (const char c : std::to_string(v))
        d.push_back(c - '0');
    return d;
}

TEST(DrawAnswer, FractionShapesByDigitCounts)
{
    const PageLayout layout = oddAnswerLayout();
    for (const AnswerShape& c : answerShapes) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        Ops expected { glyph("number", 1, 100, 7151, 156, 7231) };
        int x = 182 + 25;
        for (const int d : digitsOf(c.denominator)) {
            expected.push_back(glyph("digit", d, x, 7211, x + 51, 7272));
            x += 51;
        }
        if (c.numeratorX != 0) {
            x = c.numeratorX;
            for (const int d : digitsOf(c.numerator)) {
                expected.push_back(glyph("digit", d, x, 7120, x + 51, 7181));
                x += 51;
            }
            expected.push_back("pen 2");
            expected.push_back(bar(c.barFrom, c.barTo, 7196));
        }
        EXPECT_EQ(recordAnswer(layout, 1, 1, { .AnsNum = c.numerator, .AnsDen = c.denominator }), expected);
    }
}

TEST(DrawAnswer, WholeParts)
{
    const PageLayout layout = oddAnswerLayout();
    const std::string circled = glyph("number", 1, 100, 7151, 156, 7231);
    // A whole-number answer never shows its stored denominator.
    EXPECT_EQ(recordAnswer(layout, 1, 1, { .AnsWhole = 7, .AnsNum = 0, .AnsDen = 5 }),
        (Ops { circled, glyph("digit", 7, 182, 7171, 233, 7232) }));
    // Four whole digits move the fraction four answer glyphs right: s = 182 + 4 x 51 = 386.
    EXPECT_EQ(recordAnswer(layout, 1, 1, { .AnsWhole = 1055, .AnsNum = 1, .AnsDen = 8 }),
        (Ops { circled, glyph("digit", 1, 182, 7171, 233, 7232), glyph("digit", 0, 233, 7171, 284, 7232),
            glyph("digit", 5, 284, 7171, 335, 7232), glyph("digit", 5, 335, 7171, 386, 7232),
            glyph("digit", 8, 411, 7211, 462, 7272), glyph("digit", 1, 411, 7120, 462, 7181), "pen 2",
            bar(398, 476, 7196) }));
    // An empty row shows its circled number alone.
    EXPECT_EQ(recordAnswer(layout, 1, 1, {}), Ops { circled });
}

TEST(DrawAnswer, SlotsAndLines)
{
    // Slots (PageWidth - Margin) / 10 = 500 apart whatever the count; lines 3 x 700 / 7 = 300 apart.
    const PageLayout layout = oddAnswerLayout();
    EXPECT_EQ(recordAnswer(layout, 2, 4, {}), Ops { glyph("number", 14, 1600, 7451, 1656, 7531) });
}

TEST(DrawHeader, LabelAndBracketsOfTheA4Page)
{
    RecordingSurface surface;
    const GlyphTables glyphs;
    DrawHeader({ surface, ComputePageLayout(4961, 7016, 30, false), glyphs });
    EXPECT_EQ(surface.operations(),
        (Ops {
            "glyph symbol 7 2145 248 2480 382",
            "glyph symbol 5 2547 181 2591 449",
            "glyph symbol 6 4646 181 4690 449",
        }));
}

TEST(DrawSheetNumber, DigitsAtTheLeftMarginLevelWithTheLabel)
{
    RecordingSurface surface;
    const GlyphTables glyphs;
    DrawSheetNumber({ surface, ComputePageLayout(4961, 7016, 30, false), glyphs }, 12);
    // A4: problem glyph boxes of 95 x 134 from the margin, 248, where the label's top is.
    EXPECT_EQ(
        surface.operations(), (Ops { glyph("digit", 1, 248, 248, 343, 382), glyph("digit", 2, 343, 248, 438, 382) }));
}

// The number keeps at least a glyph box clear of the name label, on every paper and for any number of
// sheets, and stays in the header band.
TEST(DrawSheetNumber, NeverCrowdsTheNameField)
{
    const struct {
        std::int32_t width, height;
    } pages[] = { { 4961, 7016 }, { 7016, 4961 }, { 5100, 6600 }, { 4299, 6071 }, { 3496, 4961 }, { 4900, 8300 } };
    for (const auto& page : pages) {
        for (std::int32_t count : { 5, 30 }) {
            const PageLayout layout = ComputePageLayout(page.width, page.height, count, false);
            const std::int32_t labelLeft = layout.PageWidth / 2 - layout.LabelWidth;
            for (std::int32_t sheet : { 1, 99, std::numeric_limits<std::int32_t>::max() }) {
                SCOPED_TRACE(std::to_string(page.width) + "x" + std::to_string(page.height) + ", sheet "
                    + std::to_string(sheet));
                RecordingSurface surface;
                const GlyphTables glyphs;
                DrawSheetNumber({ surface, layout, glyphs }, sheet);
                EXPECT_EQ(surface.operations().size(), std::to_string(sheet).size());
                for (const std::string& op : surface.operations()) {
                    std::istringstream in(op.substr(std::string("glyph digit ").size()));
                    int digit = 0, left = 0, top = 0, right = 0, bottom = 0;
                    in >> digit >> left >> top >> right >> bottom;
                    EXPECT_LE(right + layout.GlyphHeight, labelLeft) << op;
                    EXPECT_EQ(top, layout.Margin) << op;
                    EXPECT_LE(bottom, layout.TopBand) << op;
                }
            }
        }
    }
}

// On A4 at 600 dpi the key's glyph boxes are U 99, V 70, AU 59, AV 42 (AV2 21, AV4 10, AU2 29, AU4 14,
// AU6 9); sheet 12's block is the third of the first row: left 248 + 2 x 1592, top 701, 1280 wide.
TEST(DrawKeyBlock, TheNumberOverARuleThenTheAnswersAsTheStripDrawsThem)
{
    const KeyLayout key = ComputeKeyLayout(4961, 7016, 30, 12);
    RecordingSurface surface;
    const GlyphTables glyphs;
    const std::vector<Problem> rows { { .AnsNum = 3, .AnsDen = 7 }, { .AnsWhole = 12, .AnsNum = 3, .AnsDen = 7 } };
    DrawKeyBlock({ surface, a4Five, glyphs }, key, 12, rows);
    EXPECT_EQ(surface.operations(),
        (Ops {
            // The number in whole glyph boxes, and a rule across the block a quarter box below it.
            glyph("digit", 1, 3432, 701, 3502, 800),
            glyph("digit", 2, 3502, 701, 3572, 800),
            "pen 2",
            bar(3432, 4712, 824),
            // 3/7 on the first line, at 701 + 99 + 49: the strip's 3/7 at the key's size, s = 3432 + 70 + 10.
            glyph("number", 1, 3432, 879, 3488, 958),
            glyph("digit", 7, 3533, 937, 3575, 996),
            glyph("digit", 3, 3533, 849, 3575, 908),
            "pen 2",
            bar(3522, 3586, 922),
            // 12 3/7 on the next line, 147 + 29 lower; the fraction starts two digits further right.
            glyph("number", 2, 3432, 1055, 3488, 1134),
            glyph("digit", 1, 3512, 1075, 3554, 1134),
            glyph("digit", 2, 3554, 1075, 3596, 1134),
            glyph("digit", 7, 3617, 1113, 3659, 1172),
            glyph("digit", 3, 3617, 1025, 3659, 1084),
            "pen 2",
            bar(3606, 3670, 1098),
        }));
}

// Values no problem type produces must still pick digit glyphs 0..9 and circled numbers 1..30.
TEST(Drawing, OutOfRangeValuesStayInsideTheTables)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    const Problem wild { .AWhole = 123,
        .ANum = -5,
        .ADen = 7,
        .BWhole = -7,
        .BNum = 345,
        .BDen = -1234,
        .Op = 1,
        .AnsWhole = least,
        .AnsNum = most,
        .AnsDen = -3,
        .CWhole = least,
        .CNum = 100,
        .CDen = 0,
        .Op2 = 2 };

    RecordingSurface surface;
    const GlyphTables glyphs;
    const DrawContext ctx { surface, a4Answers, glyphs };
    for (const auto& [k, r] : { std::pair { 1, 1 }, { 3, 10 }, { 4, 1 }, { 1, 0 }, { 0, 0 }, { -5, 3 } }) {
        DrawProblem(ctx, k, r, wild);
        DrawAnswer(ctx, k, r, wild);
    }
    for (const std::string& op : surface.operations()) {
        std::istringstream in(op);
        std::string kind, table;
        int index = -1;
        in >> kind;
        if (kind != "glyph")
            continue;
        in >> table >> index;
        if (table == "digit")
            EXPECT_TRUE(index >= 0 && index <= 9) << op;
        else if (table == "number")
            EXPECT_TRUE(index >= 1 && index <= 30) << op;
        else
            EXPECT_TRUE(index == 2 || index == 3) << op;
    }

    // The rightmost digits of the magnitude are what shows: 123 as 23, -7 as 7, the most negative
    // value as 48 in a problem and 3648 in an answer; a negative numerator means no fraction part.
    surface.clear();
    DrawProblem(ctx, 1, 1, { .AWhole = 123, .ANum = -5, .ADen = 7, .BWhole = -7, .Op = 1, .CWhole = least, .Op2 = 1 });
    std::string digits;
    for (const std::string& op : surface.operations())
        if (op.starts_with("glyph digit "))
            digits += op.substr(12, 1);
    EXPECT_EQ(digits, "23748");

    surface.clear();
    DrawAnswer(ctx, 1, 1, { .AnsWhole = least, .AnsNum = 10007, .AnsDen = 100003 });
    digits.clear();
    for (const std::string& op : surface.operations())
        if (op.starts_with("glyph digit "))
            digits += op.substr(12, 1);
    EXPECT_EQ(digits, "364800030007");
}

} // namespace
