#include "printrun.h"
#include "recordingsurface.h"
#include "shuffle.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

constexpr PageSize A4 { 4961, 7016 };

// Fills rows 1..count of monai with rows tagged by their original row number (in Spare14), the rest with zeros.
void fillMonai(ProblemTables& tables, std::int32_t count)
{
    tables.clearMonai();
    for (std::int32_t i = 1; i <= count; ++i) {
        Problem& p = row(tables.monai, i);
        p = { 0, 1, 2, 0, 3, 4, 1, 0, 3, 8, 0, 0, 0, 0, i, 0 };
    }
    tables.ValidCount = count;
}

// -1 for a cursor outside the table, so a runaway cursor fails a check instead of reading past monai.
std::int32_t tagOf(const ProblemTables& tables, std::int32_t rowNumber)
{
    return rowNumber >= 1 && rowNumber <= TableRows ? row(tables.monai, rowNumber).Spare14 : -1;
}

class RecordingTarget final : public PrintTarget {
public:
    PageSize page = A4;
    std::int32_t failBeginAt = 0; // sheet whose beginJob fails; 0 never
    std::int32_t failEndAt = 0;

    std::vector<std::string> jobNames;
    std::vector<RecordingSurface> sheets;
    std::int32_t ended = 0;
    bool open = false;

    PageSize pageSize() override { return page; }
    JobStatus beginJob(const PrintJob& job) override
    {
        EXPECT_FALSE(open);
        if (job.sheet == failBeginAt)
            return JobStatus::failure("Office Laser");
        jobNames.push_back(job.documentName);
        sheets.emplace_back();
        open = true;
        return JobStatus::success();
    }
    DrawingSurface& surface() override { return sheets.back(); }
    JobStatus endJob() override
    {
        EXPECT_TRUE(open);
        open = false;
        if (static_cast<std::int32_t>(sheets.size()) == failEndAt)
            return JobStatus::failure("Office Laser");
        ++ended;
        return JobStatus::success();
    }
};

class FixedOptions final : public PrintOptions {
public:
    FixedOptions(std::int32_t sheets, std::int32_t perSheet, bool answers)
        : m_sheets(sheets)
        , m_perSheet(perSheet)
        , m_answers(answers)
    {
    }
    // Scripted answers for successive withAnswers() reads; m_answers once the script is used up.
    std::deque<bool> answerScript;
    int sheetReads = 0;
    int perSheetReads = 0;
    int answerReads = 0;

    std::int32_t sheetCount() override { return ++sheetReads, m_sheets; }
    std::int32_t countPerSheet() override { return ++perSheetReads, m_perSheet; }
    bool withAnswers() override
    {
        ++answerReads;
        if (answerScript.empty())
            return m_answers;
        const bool value = answerScript.front();
        answerScript.pop_front();
        return value;
    }

private:
    std::int32_t m_sheets;
    std::int32_t m_perSheet;
    bool m_answers;
};

// Counts draws so a shuffle shows up as draws taken between two cells.
class CountingRandom final : public RandomSource {
public:
    explicit CountingRandom(std::uint64_t seed)
        : m_rng(seed)
    {
    }
    std::int32_t R(std::int32_t n) override { return ++draws, m_rng.R(n); }
    long draws = 0;

private:
    Rng m_rng;
};

struct Cell {
    std::size_t sheet; // 0-based index into the target's sheets
    std::int32_t k, r, rowNumber, tag;
    bool shuffledBefore;
};

class RecordingPainter final : public SheetPainter {
public:
    RecordingPainter(const ProblemTables& tables, const RecordingTarget& target, const CountingRandom* random = nullptr)
        : m_tables(tables)
        , m_target(target)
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
        const long draws = m_random ? m_random->draws : 0;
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
    const RecordingTarget& m_target;
    const CountingRandom* m_random;
    long m_lastDraws = 0;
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
        fillMonai(*t, c.validCount);
        t->ProblemIndex = 99;
        RecordingTarget target;
        CountingRandom random(7);
        RecordingPainter painter(*t, target, &random);
        FixedOptions options(c.sheets, c.perSheet, false);

        const PrintRunResult result = printSheets(*t, target, {}, options, random, painter);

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
    fillMonai(*t, 100);
    RecordingTarget target;
    Rng random(1);
    RecordingPainter painter(*t, target);
    FixedOptions options(3, 20, true);

    const PrintRunResult result = printSheets(*t, target, {}, options, random, painter);

    EXPECT_EQ(result.sheetsPrinted, 3);
    EXPECT_EQ(target.jobNames,
        (std::vector<std::string> {
            "Quorvel worksheet 1 of 3", "Quorvel worksheet 2 of 3", "Quorvel worksheet 3 of 3" }));
    EXPECT_EQ(target.ended, 3);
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
    fillMonai(*t, 40);
    RecordingTarget target;
    Rng random(1);
    RecordingPainter painter(*t, target);
    FixedOptions options(1, 5, true);
    // The layout read sees answers on; after that the box is unticked for cells 2 and 4.
    options.answerScript = { true, true, false, true, false, true };

    printSheets(*t, target, {}, options, random, painter);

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
        fillMonai(*t, 10);
        t->ProblemIndex = 7;
        RecordingTarget target;
        Rng random(1);
        FixedOptions options(sheets, 30, true);

        const PrintRunResult result = printSheets(*t, target, {}, options, random);

        EXPECT_TRUE(result.status.ok);
        EXPECT_EQ(result.sheetsPrinted, 0);
        EXPECT_TRUE(target.sheets.empty());
        EXPECT_EQ(t->ProblemIndex, 0);
    }
}

TEST(PrintRun, AJobThatCannotBeginOrEndStopsTheRun)
{
    test::OwnTables t;
    struct Case {
        const char* why;
        std::int32_t failBeginAt, failEndAt;
        std::int32_t printed, begun;
    };
    const Case cases[] = {
        { "the first job cannot begin", 1, 0, 0, 0 },
        { "the second job cannot begin", 2, 0, 1, 1 },
        { "the second job cannot end", 0, 2, 1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fillMonai(*t, 10);
        RecordingTarget target;
        target.failBeginAt = c.failBeginAt;
        target.failEndAt = c.failEndAt;
        Rng random(1);
        FixedOptions options(3, 5, false);

        RecordingPainter painter(*t, target);

        const PrintRunResult result = printSheets(*t, target, {}, options, random, painter);

        EXPECT_FALSE(result.status.ok);
        EXPECT_EQ(result.status.device, "Office Laser");
        EXPECT_EQ(result.sheetsPrinted, c.printed);
        EXPECT_EQ(static_cast<std::int32_t>(target.sheets.size()), c.begun);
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
        fillMonai(*t, 45);
        RecordingTarget target;
        Rng random(3);
        FixedOptions options(2, 30, answers == 1);

        printSheets(*t, target, glyphs, options, random);

        ASSERT_EQ(target.sheets.size(), 2u);
        for (const RecordingSurface& sheet : target.sheets) {
            const auto& ops = sheet.operations();
            ASSERT_GE(ops.size(), 3u);
            if (!answers) {
                // A4 at 600 dpi without answers: U = 134, Margin = 248, LabelWidth = 335.
                EXPECT_EQ(ops[0], "glyph symbol 7 2145 248 2480 382");
                EXPECT_EQ(ops[1], "glyph symbol 5 2547 181 2591 449");
                EXPECT_EQ(ops[2], "glyph symbol 6 4646 181 4690 449");
            }
            std::vector<int> numbers(31);
            for (const std::string& op : sheet.operations()) {
                int n = 0;
                if (std::sscanf(op.c_str(), "glyph number %d", &n) == 1)
                    ++numbers.at(static_cast<std::size_t>(n));
            }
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
        fillMonai(*t, validCount);
        RecordingTarget target;
        Rng random(1);
        RecordingPainter painter(*t, target);
        FixedOptions options(TableRows / 30 + 2, 30, false);

        printSheets(*t, target, {}, options, random, painter);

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

std::vector<std::int32_t> tags(const ProblemTables& tables, std::int32_t count)
{
    std::vector<std::int32_t> result;
    for (std::int32_t i = 1; i <= count; ++i)
        result.push_back(tagOf(tables, i));
    return result;
}

TEST(Shuffle, ExchangesEachRowWithAPartnerFromTheFirstNMinusTwo)
{
    test::OwnTables t;
    struct Draw {
        std::int32_t n, value; // R(n) must be asked for and returns value
    };
    // Replays the values and notes each n asked for, so the bound of every draw is pinned too.
    class Script final : public RandomSource {
    public:
        explicit Script(const std::vector<Draw>& draws)
            : m_values(valuesOf(draws))
        {
        }
        static std::vector<std::uint64_t> valuesOf(const std::vector<Draw>& draws)
        {
            std::vector<std::uint64_t> values;
            for (const Draw& d : draws)
                values.push_back(static_cast<std::uint64_t>(d.value));
            return values;
        }
        std::int32_t R(std::int32_t n) override
        {
            asked.push_back(n);
            return m_values.R(n);
        }
        std::vector<std::int32_t> asked;

    private:
        ReplayRandom m_values;
    };
    struct Case {
        const char* why;
        std::int32_t validCount;
        std::vector<Draw> draws;
        std::vector<std::int32_t> expected; // tags of rows 1..validCount + 1 afterwards
    };
    const Case cases[] = {
        { "no rows: nothing drawn, nothing moves", 0, {}, { 0 } },
        { "1 row stays", 1, {}, { 1, 0 } },
        { "2 rows, draw 0: they stay", 2, { { 2, 0 } }, { 1, 2, 0 } },
        { "2 rows, draw 1: they exchange", 2, { { 2, 1 } }, { 2, 1, 0 } },
        // p = 1 every time: (1 1) nothing, (2 1) b a c, (3 1) c a b.
        { "3 rows: every partner is row 1", 3, { { 1, 0 }, { 1, 0 }, { 1, 0 } }, { 3, 1, 2, 0 } },
        // p = 1, 1, 2, 2: a b c d -> b a c d -> b c a d -> b d a c; row 5 is not touched.
        { "4 rows: partners only among rows 1 and 2", 4, { { 2, 0 }, { 2, 0 }, { 2, 1 }, { 2, 1 } },
            { 2, 4, 1, 3, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fillMonai(*t, c.validCount);
        Script random(c.draws);

        shuffleValidRows(*t, random);

        EXPECT_EQ(tags(*t, c.validCount + 1), c.expected);
        std::vector<std::int32_t> bounds;
        for (const Draw& d : c.draws)
            bounds.push_back(d.n);
        EXPECT_EQ(random.asked, bounds);
    }
}

TEST(Shuffle, KeepsTheRowsAPermutationAndLeavesLaterRowsAlone)
{
    test::OwnTables t;
    fillMonai(*t, 40);
    t->ValidCount = 37; // rows 38 to 40 must stay where they are
    Rng random(11);
    std::vector<std::int32_t> identity = tags(*t, 37);

    for (int pass = 0; pass < 20; ++pass)
        shuffleValidRows(*t, random);

    std::vector<std::int32_t> after = tags(*t, 40);
    EXPECT_EQ(std::vector<std::int32_t>(after.begin() + 37, after.end()), (std::vector<std::int32_t> { 38, 39, 40 }));
    after.resize(37);
    EXPECT_NE(after, identity);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, identity);
}

TEST(Shuffle, BothOfTwoRowsReachTheSheet)
{
    test::OwnTables t;
    fillMonai(*t, 2);
    RecordingTarget target;
    Rng random(5);
    RecordingPainter painter(*t, target);
    FixedOptions options(1, 30, false);

    printSheets(*t, target, {}, options, random, painter);

    std::vector<std::int32_t> seen;
    for (const Cell& c : painter.problems)
        seen.push_back(c.tag);
    EXPECT_NE(std::count(seen.begin(), seen.end(), 1), 0);
    EXPECT_NE(std::count(seen.begin(), seen.end(), 2), 0);
}
