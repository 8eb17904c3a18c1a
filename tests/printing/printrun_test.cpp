#include "printkit.h"
#include "printrun.h"
#include "recordingsurface.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

using namespace quorvel;
using test::A4;
using test::CountingRandom;
using test::fillMonaiTagged;
using test::PrintLog;
using test::RecordingTarget;

namespace {

// Fixed options that count their reads and can script the answer box read by read.
class WatchedOptions final : public FixedPrintOptions {
public:
    using FixedPrintOptions::FixedPrintOptions;
    // Scripted answers for successive withAnswers() reads; the fixed one once the script is used up.
    std::deque<bool> answerScript;
    int sheetReads = 0;
    int perSheetReads = 0;
    int answerReads = 0;

    std::int32_t sheetCount() override { return ++sheetReads, FixedPrintOptions::sheetCount(); }
    std::int32_t countPerSheet() override { return ++perSheetReads, FixedPrintOptions::countPerSheet(); }
    bool withAnswers() override
    {
        ++answerReads;
        if (answerScript.empty())
            return FixedPrintOptions::withAnswers();
        const bool value = answerScript.front();
        answerScript.pop_front();
        return value;
    }
};

struct Cell {
    std::size_t sheet; // 0-based index into the target's sheets
    std::int32_t k, r, rowNumber, tag;
    bool shuffledBefore;
};

class RecordingPainter final : public SheetPainter {
public:
    explicit RecordingPainter(const ProblemTables& tables, const CountingRandom* random = nullptr)
        : m_tables(tables)
        , m_random(random)
    {
    }
    std::vector<Cell> problems;
    std::vector<Cell> answers;
    int headers = 0;

    void drawHeader(const DrawContext& ctx) override
    {
        ++headers;
        m_layout = ctx.layout;
    }
    void drawProblem(const DrawContext&, std::int32_t k, std::int32_t r, const Problem& row) override
    {
        const std::int64_t draws = m_random ? m_random->draws : 0;
        problems.push_back({ sheetIndex(), k, r, rowNumberOf(row), row.Spare14, draws != m_lastDraws });
        m_lastDraws = draws;
    }
    void drawAnswer(const DrawContext&, std::int32_t k, std::int32_t r, const Problem& row) override
    {
        answers.push_back({ sheetIndex(), k, r, rowNumberOf(row), row.Spare14, false });
    }
    PageLayout layout() const { return m_layout; }

private:
    // Each sheet is drawn, header first, before its job begins.
    std::size_t sheetIndex() const { return static_cast<std::size_t>(headers - 1); }
    // The row is handed over in place, so its address in monai tells its row number.
    std::int32_t rowNumberOf(const Problem& row) const
    {
        return static_cast<std::int32_t>(&row - m_tables.monai.data()) + 1;
    }

    const ProblemTables& m_tables;
    const CountingRandom* m_random;
    std::int64_t m_lastDraws = 0;
    PageLayout m_layout;
};

// The cursor values of each sheet as "1 2 *1 2", where * marks a cell that shuffled monai first.
std::vector<std::string> cursorTrace(const std::vector<Cell>& cells)
{
    std::vector<std::string> sheets;
    for (const Cell& c : cells) {
        if (sheets.size() <= c.sheet)
            sheets.emplace_back();
        std::string& s = sheets[c.sheet];
        s += (s.empty() ? "" : " ") + std::string(c.shuffledBefore ? "*" : "") + std::to_string(c.rowNumber);
    }
    return sheets;
}

std::string run(std::int32_t first, std::int32_t last)
{
    std::string s;
    for (std::int32_t i = first; i <= last; ++i)
        s += (s.empty() ? "" : " ") + std::to_string(i);
    return s;
}

} // namespace

TEST(PrintRun, CursorWalksRowsAndShufflesWhenItReachesValidCount)
{
    test::OwnTables t;
    struct Case {
        const char* why;
        std::int32_t validCount, perSheet, sheets;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "31 rows: a full pass of 30, the second sheet starts with the shuffle", 31, 30, 2,
            { run(1, 30), "*1 " + run(2, 30) } },
        { "30 rows: the thirtieth cell shuffles and shows the new row 1; the cursor is not reset between sheets", 30,
            30, 2, { run(1, 29) + " *1", run(2, 29) + " *1 2" } },
        { "4 rows over two sheets of 5", 4, 5, 2, { "1 2 3 *1 2", "3 *1 2 3 *1" } },
        { "no valid rows: never wraps, runs through empty rows", 0, 5, 2, { run(1, 5), run(6, 10) } },
        { "1 row: nothing to shuffle, then runs past it like 0", 1, 5, 2, { run(1, 5), run(6, 10) } },
        { "2 rows: every cell after the first reaches ValidCount", 2, 5, 1, { "1 *1 *1 *1 *1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fillMonaiTagged(*t, c.validCount);
        t->ProblemIndex = 99;
        PrintLog printed;
        RecordingTarget target(printed);
        CountingRandom random(7);
        RecordingPainter painter(*t, &random);
        FixedPrintOptions options(c.sheets, c.perSheet, false);

        const PrintRunResult result = printSheets(*t, target, {}, options, random, painter);

        EXPECT_EQ(printed.faults, "");
        EXPECT_TRUE(result.status.ok);
        EXPECT_EQ(result.sheetsPrinted, c.sheets);
        EXPECT_EQ(cursorTrace(painter.problems), c.expected);
        EXPECT_EQ(t->ProblemIndex, painter.problems.back().rowNumber);
        EXPECT_EQ(t->ValidCount, c.validCount);
    }
}

TEST(PrintRun, CellsGoColumnByColumnAndEverySheetIsItsOwnJob)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 100);
    PrintLog printed;
    RecordingTarget target(printed);
    Rng random(1);
    RecordingPainter painter(*t);
    FixedPrintOptions options(3, 20, true);

    const PrintRunResult result = printSheets(*t, target, {}, options, random, painter);

    EXPECT_EQ(printed.faults, "");
    EXPECT_EQ(result.sheetsPrinted, 3);
    EXPECT_EQ(printed.jobNames,
        (std::vector<std::string> {
            "Quorvel worksheet 1 of 3", "Quorvel worksheet 2 of 3", "Quorvel worksheet 3 of 3" }));
    EXPECT_EQ(printed.ended, 3);
    EXPECT_EQ(painter.headers, 3);
    EXPECT_EQ(painter.layout(), ComputePageLayout(A4.width, A4.height, 20, true));
    ASSERT_EQ(painter.problems.size(), 60u);
    ASSERT_EQ(painter.answers.size(), 60u);
    for (std::size_t i = 0; i < 60; ++i) {
        const Cell& p = painter.problems[i];
        EXPECT_EQ(p.sheet, i / 20);
        EXPECT_EQ(p.k, static_cast<std::int32_t>(i % 20 / 10 + 1)) << i;
        EXPECT_EQ(p.r, static_cast<std::int32_t>(i % 10 + 1)) << i;
        const Cell& a = painter.answers[i];
        EXPECT_EQ(std::tie(a.sheet, a.k, a.r, a.rowNumber), std::tie(p.sheet, p.k, p.r, p.rowNumber));
    }
}

TEST(PrintRun, OptionsAreReadWhenNeeded)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 40);
    PrintLog printed;
    RecordingTarget target(printed);
    Rng random(1);
    RecordingPainter painter(*t);
    WatchedOptions options(1, 5, true);
    // The layout read sees answers on; after that the box is unticked for cells 2 and 4.
    options.answerScript = { true, true, false, true, false, true };

    printSheets(*t, target, {}, options, random, painter);

    EXPECT_EQ(printed.faults, "");
    EXPECT_EQ(options.sheetReads, 1);
    EXPECT_EQ(options.perSheetReads, 1);
    EXPECT_EQ(options.answerReads, 1 + 5);
    std::vector<std::int32_t> answeredRows;
    for (const Cell& a : painter.answers)
        answeredRows.push_back(a.r);
    EXPECT_EQ(answeredRows, (std::vector<std::int32_t> { 1, 3, 5 }));
}

TEST(PrintRun, NoSheetsMeansNoJobButAFreshCursor)
{
    test::OwnTables t;
    for (std::int32_t sheets : { 0, -3 }) {
        SCOPED_TRACE(sheets);
        fillMonaiTagged(*t, 10);
        t->ProblemIndex = 7;
        PrintLog printed;
        RecordingTarget target(printed);
        Rng random(1);
        FixedPrintOptions options(sheets, 30, true);

        const PrintRunResult result = printSheets(*t, target, {}, options, random);

        EXPECT_EQ(printed.faults, "");
        EXPECT_TRUE(result.status.ok);
        EXPECT_EQ(result.sheetsPrinted, 0);
        EXPECT_TRUE(printed.sheets.empty());
        EXPECT_EQ(t->ProblemIndex, 0);
    }
}

TEST(PrintRun, AJobThatCannotBeginOrEndStopsTheRun)
{
    test::OwnTables t;
    struct Case {
        const char* why;
        std::int32_t failBeginAt, failEndAt;
        std::int32_t sheetsPrinted, begun;
    };
    const Case cases[] = {
        { "the first job cannot begin", 1, 0, 0, 0 },
        { "the second job cannot begin", 2, 0, 1, 1 },
        { "the second job cannot end", 0, 2, 1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fillMonaiTagged(*t, 10);
        PrintLog printed;
        RecordingTarget target(printed, { .beginAt = c.failBeginAt, .endAt = c.failEndAt });
        Rng random(1);
        FixedPrintOptions options(3, 5, false);

        RecordingPainter painter(*t);

        const PrintRunResult result = printSheets(*t, target, {}, options, random, painter);

        EXPECT_EQ(printed.faults, "");
        EXPECT_FALSE(result.status.ok);
        EXPECT_EQ(result.status.device, "Office Laser");
        EXPECT_EQ(result.sheetsPrinted, c.sheetsPrinted);
        EXPECT_EQ(static_cast<std::int32_t>(printed.sheets.size()), c.begun);
    }
}

// Through the real drawing: the header of every sheet comes first, and the circled numbers restart on
// every sheet, once beside the problem and once in the answer strip.
TEST(PrintRun, EverySheetStartsWithTheHeaderAndNumbersItsCellsFromOne)
{
    test::OwnTables t;
    GlyphTables glyphs;
    for (std::int32_t answers : { 0, 1 }) {
        SCOPED_TRACE(answers);
        fillMonaiTagged(*t, 45);
        PrintLog printed;
        RecordingTarget target(printed);
        Rng random(3);
        FixedPrintOptions options(2, 30, answers == 1);

        printSheets(*t, target, glyphs, options, random);

        EXPECT_EQ(printed.faults, "");
        ASSERT_EQ(printed.sheets.size(), 2u);
        for (const RecordingSurface& sheet : printed.sheets) {
            const auto& ops = sheet.operations();
            ASSERT_GE(ops.size(), 3u);
            if (!answers) {
                // A4 at 600 dpi without answers: U = 134, Margin = 248, LabelWidth = 335.
                EXPECT_EQ(ops[0], "glyph symbol 7 2145 248 2480 382");
                EXPECT_EQ(ops[1], "glyph symbol 5 2547 181 2591 449");
                EXPECT_EQ(ops[2], "glyph symbol 6 4646 181 4690 449");
            }
            std::vector<int> numbers(31);
            for (int n : test::circledNumbers(sheet))
                ++numbers.at(static_cast<std::size_t>(n));
            EXPECT_EQ(numbers[0], 0);
            for (int n = 1; n <= 30; ++n)
                EXPECT_EQ(numbers[static_cast<std::size_t>(n)], 1 + answers) << n;
        }
    }
}

TEST(PrintRun, TheCursorNeverPassesTheLastRowOfTheTable)
{
    test::OwnTables t;
    // ValidCount 0 and 1 never bring the cursor back by themselves.
    for (std::int32_t validCount : { 0, 1 }) {
        SCOPED_TRACE(validCount);
        fillMonaiTagged(*t, validCount);
        PrintLog printed;
        RecordingTarget target(printed);
        Rng random(1);
        RecordingPainter painter(*t);
        FixedPrintOptions options(TableRows / 30 + 2, 30, false);

        printSheets(*t, target, {}, options, random, painter);

        EXPECT_EQ(printed.faults, "");
        std::int32_t highest = 0;
        for (const Cell& c : painter.problems)
            highest = std::max(highest, c.rowNumber);
        EXPECT_EQ(highest, TableRows);
        ASSERT_GT(painter.problems.size(), static_cast<std::size_t>(TableRows));
        EXPECT_EQ(painter.problems[TableRows - 1].rowNumber, TableRows);
        EXPECT_EQ(painter.problems[TableRows].rowNumber, 1);
        EXPECT_EQ(painter.problems[TableRows + 1].rowNumber, 2);
    }
}

TEST(PrintRun, BothOfTwoValidRowsReachTheSheetThroughTheShuffle)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 2);
    PrintLog printed;
    RecordingTarget target(printed);
    Rng random(5);
    RecordingPainter painter(*t);
    FixedPrintOptions options(1, 30, false);

    printSheets(*t, target, {}, options, random, painter);

    EXPECT_EQ(printed.faults, "");
    std::vector<std::int32_t> seen;
    for (const Cell& c : painter.problems)
        seen.push_back(c.tag);
    EXPECT_NE(std::count(seen.begin(), seen.end(), 1), 0);
    EXPECT_NE(std::count(seen.begin(), seen.end(), 2), 0);
}
