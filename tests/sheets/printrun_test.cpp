// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation.h"
#include "keylayout.h"
#include "printkit.h"
#include "printrun.h"
#include "recordingsurface.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

using namespace quorvel;
using test::A4;
using test::CountingRandom;
using test::fillMonaiTagged;
using test::PrintLog;
using test::RecordingTarget;
using test::Refusal;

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
        EXPECT_EQ(result.sheetsHandedOver, c.sheets);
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
    EXPECT_EQ(result.sheetsHandedOver, 3);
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
        EXPECT_EQ(result.sheetsHandedOver, 0);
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
        std::int32_t sheetsHandedOver, begun;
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
        EXPECT_EQ(result.sheetsHandedOver, c.sheetsHandedOver);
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

namespace {

std::vector<std::string> worksheetJobs(std::int32_t first, std::int32_t last, std::int32_t of)
{
    std::vector<std::string> names;
    for (std::int32_t s = first; s <= last; ++s)
        names.push_back(worksheetJobName(s, of));
    return names;
}

std::vector<std::string> keyJobs(std::int32_t first, std::int32_t last, std::int32_t of)
{
    std::vector<std::string> names;
    for (std::int32_t p = first; p <= last; ++p)
        names.push_back(keyJobName(p, of));
    return names;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// How many times each circled number appears on a recorded page, as "n x times" for those that do.
std::map<int, int> circledCounts(const RecordingSurface& page)
{
    std::map<int, int> counts;
    for (int n : test::circledNumbers(page))
        ++counts[n];
    return counts;
}

} // namespace

// Three sheets of 20 with the answers on a key: three numbered sheets without a strip, laid out as
// without answers, then one key page with a block for each.
TEST(KeyRun, NumberedSheetsWithoutAStripThenTheKeyAsAJobOfItsOwn)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 100);
    PrintLog printed;
    RecordingTarget target(printed);
    Rng random(1);
    FixedPrintOptions options(3, 20, AnswerPlacement::Key);
    test::CancellingProgress progress;
    SheetPainter painter;

    const PrintRunResult result = printSheets(*t, target, {}, options, random, painter, { {}, &progress });

    EXPECT_EQ(printed.faults, "");
    EXPECT_EQ(printed.jobNames, worksheetJobs(1, 3, 3) + keyJobs(1, 1, 1));
    EXPECT_EQ(printed.ended, 4);
    EXPECT_EQ(progress.done, (std::vector<std::string> { "1/4", "2/4", "3/4", "4/4" }));
    EXPECT_EQ(result.sheetsHandedOver, 3);
    EXPECT_EQ(result.keyPagesRequested, 1);
    EXPECT_EQ(result.keyPagesHandedOver, 1);
    EXPECT_TRUE(result.status.ok);

    const PageLayout noStrip = ComputePageLayout(A4.width, A4.height, 20, false);
    for (std::int32_t sheet = 1; sheet <= 3; ++sheet) {
        SCOPED_TRACE(sheet);
        const auto& ops = printed.sheets[static_cast<std::size_t>(sheet - 1)].operations();
        ASSERT_GE(ops.size(), 4u);
        // The header as without answers (U 134), then the sheet's number at the margin.
        EXPECT_EQ(ops[0], "glyph symbol 7 2145 248 2480 382");
        EXPECT_EQ(ops[3],
            "glyph digit " + std::to_string(sheet) + " 248 248 " + std::to_string(248 + noStrip.GlyphWidth) + " 382");
        // Every circled number once: no strip.
        const std::map<int, int> counts = circledCounts(printed.sheets[static_cast<std::size_t>(sheet - 1)]);
        EXPECT_EQ(counts.size(), 20u);
        EXPECT_EQ(counts.rbegin()->second, 1);
    }
    // The key page: its title, and each of the three blocks numbers its answers 1 to 20.
    const RecordingSurface& keyPage = printed.sheets[3];
    EXPECT_EQ(keyPage.operations().front().rfind("glyph symbol 10 ", 0), 0u);
    const std::map<int, int> counts = circledCounts(keyPage);
    EXPECT_EQ(counts.size(), 20u);
    for (const auto& [n, times] : counts)
        EXPECT_EQ(times, 3) << n;
}

// Twelve sheets of 30 have a key of two pages, the first with nine blocks and the second with three: the
// run's pages 13 and 14. What the printer refuses goes to the fallback from there on, the key included;
// 中止 stops the sheets, not the key of those printed.
TEST(KeyRun, RefusalsAndCancelSendWhatIsLeftOfTheKeyToTheFallback)
{
    test::OwnTables t;
    struct Case {
        const char* why;
        Refusal refusal;
        bool fallback;
        std::int32_t cancelAfter;
        std::vector<std::string> printerJobs, fallbackJobs;
        std::int32_t sheetsHandedOver, sheetsToFallback, keyRequested, keyPrinted, keySaved;
        bool cancelled;
        int blocksOnLastKeyPage;
        std::string lastProgress;
    };
    const Case cases[] = {
        { "refused before the key: the other sheets and the whole key are saved", { .beginAt = 5 }, true, 0,
            worksheetJobs(1, 4, 12), worksheetJobs(5, 12, 12) + keyJobs(1, 2, 2), 4, 8, 2, 0, 2, false, 3, "14/14" },
        { "refused at the end of the first key page: both key pages are saved", { .endAt = 13 }, true, 0,
            worksheetJobs(1, 12, 12) + keyJobs(1, 1, 2), keyJobs(1, 2, 2), 12, 0, 2, 0, 2, false, 3, "14/14" },
        { "refused inside the key: the rest of it is saved", { .beginAt = 14 }, true, 0,
            worksheetJobs(1, 12, 12) + keyJobs(1, 1, 2), keyJobs(2, 2, 2), 12, 0, 2, 1, 1, false, 3, "14/14" },
        { "中止 after sheet 5: the key of those five", {}, true, 5, worksheetJobs(1, 5, 12) + keyJobs(1, 1, 1), {}, 5,
            0, 1, 1, 0, true, 5, "6/6" },
        { "中止 after the first key page: the rest of the key is not printed", {}, true, 13,
            worksheetJobs(1, 12, 12) + keyJobs(1, 1, 2), {}, 12, 0, 2, 1, 0, true, 9, "13/14" },
        { "refused at sheet 3, then 中止 after sheet 5: the key goes where the sheets went", { .beginAt = 3 }, true, 5,
            worksheetJobs(1, 2, 12), worksheetJobs(3, 5, 12) + keyJobs(1, 1, 1), 2, 3, 1, 0, 1, true, 5, "6/6" },
        { "no fallback: a refusal ends the run, and there is no key", { .beginAt = 5 }, false, 0,
            worksheetJobs(1, 4, 12), {}, 4, 0, 2, 0, 0, false, 0, "4/14" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fillMonaiTagged(*t, 500);
        PrintLog printed;
        PrintLog saved;
        RecordingTarget target(printed, c.refusal);
        Rng random(1);
        FixedPrintOptions options(12, 30, AnswerPlacement::Key);
        test::CancellingProgress progress(c.cancelAfter);
        SheetPainter painter;
        PrintRunHooks hooks;
        if (c.fallback)
            hooks.fallback = [&saved] { return std::make_unique<RecordingTarget>(saved); };
        hooks.progress = &progress;

        const PrintRunResult result = printSheets(*t, target, {}, options, random, painter, hooks);

        EXPECT_EQ(printed.faults + saved.faults, "");
        EXPECT_EQ(printed.jobNames, c.printerJobs);
        EXPECT_EQ(saved.jobNames, c.fallbackJobs);
        EXPECT_EQ(result.sheetsRequested, 12);
        EXPECT_EQ(result.sheetsHandedOver, c.sheetsHandedOver);
        EXPECT_EQ(result.sheetsToFallback, c.sheetsToFallback);
        EXPECT_EQ(result.keyPagesRequested, c.keyRequested);
        EXPECT_EQ(result.keyPagesHandedOver, c.keyPrinted);
        EXPECT_EQ(result.keyPagesToFallback, c.keySaved);
        EXPECT_EQ(result.cancelled, c.cancelled);
        EXPECT_EQ(result.status.ok, c.refusal.beginAt == 0 && c.refusal.endAt == 0);
        EXPECT_EQ(result.usedFallback, !saved.jobNames.empty());
        ASSERT_FALSE(progress.done.empty());
        EXPECT_EQ(progress.done.back(), c.lastProgress);
        // The key's last page, wherever it went, has a block for each of its sheets.
        const PrintLog& last = saved.jobNames.empty() ? printed : saved;
        const bool endsWithKey = !last.jobNames.empty() && last.jobNames.back().rfind("Quorvel answer key", 0) == 0;
        EXPECT_EQ(endsWithKey ? circledCounts(last.sheets.back())[1] : 0, c.blocksOnLastKeyPage);
    }
}

// One seeded generation of every type, printed without answers, with the strip and with a key: the
// sheets of the key's run are those without answers plus their number, and the key shows, sheet by sheet
// and number by number, the glyphs of the strip's answers.
TEST(KeyRun, ForEveryTypeTheKeyShowsTheStripsAnswersAndTheSheetsKeepTheirProblems)
{
    test::OwnTables t;
    constexpr std::int32_t sheets = 4;
    constexpr std::int32_t count = 30;
    const KeyLayout key = ComputeKeyLayout(A4.width, A4.height, count, sheets);
    for (ProblemType type : AllProblemTypes) {
        SCOPED_TRACE(std::string(handlerName(type)));
        std::map<AnswerPlacement, PrintLog> logs;
        for (AnswerPlacement placement : { AnswerPlacement::Off, AnswerPlacement::Strip, AnswerPlacement::Key }) {
            t->clearMonai();
            Rng random(20240607);
            FixedAnswerLimits limits(DefaultDenominatorLimit, DefaultWholeLimit);
            runGeneration(*t, type, random, limits);
            RecordingTarget target(logs[placement]);
            FixedPrintOptions options(sheets, count, placement);
            printSheets(*t, target, {}, options, random);
        }
        const PrintLog& off = logs[AnswerPlacement::Off];
        const PrintLog& strip = logs[AnswerPlacement::Strip];
        const PrintLog& keyed = logs[AnswerPlacement::Key];
        ASSERT_EQ(keyed.sheets.size(), static_cast<std::size_t>(sheets + key.PageCount));
        for (std::int32_t sheet = 1; sheet <= sheets; ++sheet) {
            SCOPED_TRACE(sheet);
            const std::size_t i = static_cast<std::size_t>(sheet - 1);
            // The number (one digit here) follows the header's label and brackets.
            std::vector<std::string> withoutNumber = keyed.sheets[i].operations();
            ASSERT_GT(withoutNumber.size(), 4u);
            EXPECT_EQ(withoutNumber[3].rfind("glyph digit " + std::to_string(sheet) + " ", 0), 0u);
            withoutNumber.erase(withoutNumber.begin() + 3);
            EXPECT_EQ(withoutNumber, off.sheets[i].operations());

            const test::AnswersByNumber fromStrip = test::stripAnswers(strip.sheets[i]);
            ASSERT_EQ(fromStrip.size(), static_cast<std::size_t>(count));
            const RecordingSurface& keyPage = keyed.sheets[static_cast<std::size_t>(sheets + key.pageOf(sheet) - 1)];
            EXPECT_EQ(test::keyAnswers(keyPage, key, sheet), fromStrip);
        }
    }
}

// The strip reads the answers box again before every answer; a key takes every answer of the sheets it
// follows, so the box is read once, for the layout.
TEST(KeyRun, TheAnswersBoxIsReadOnceForTheLayout)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 40);
    PrintLog printed;
    RecordingTarget target(printed);
    Rng random(1);
    WatchedOptions options(1, 5, AnswerPlacement::Key);
    options.answerScript = { true, false, false, false, false, false };

    printSheets(*t, target, {}, options, random);

    EXPECT_EQ(options.answerReads, 1);
    ASSERT_EQ(printed.sheets.size(), 2u);
    EXPECT_EQ(test::circledNumbers(printed.sheets[1]), (std::vector<int> { 1, 2, 3, 4, 5 }));
}

// 中止 while the printer's queue had no room for sheet 3: the printer hears of it only as sheet 4 ends, and
// takes neither. The key covers the two sheets printed, and numbers its page on from them.
TEST(KeyRun, ASheetGivenUpWhileWaitingForRoomHasNoBlock)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 500);
    PrintLog printed;
    test::LateAnsweringTarget target(printed, 3, FailureReason::Cancelled);
    Rng random(1);
    FixedPrintOptions options(12, 30, AnswerPlacement::Key);
    test::CancellingProgress progress;
    SheetPainter painter;

    const PrintRunResult result = printSheets(*t, target, {}, options, random, painter, { {}, &progress });

    EXPECT_EQ(printed.jobNames, worksheetJobs(1, 4, 12) + keyJobs(1, 1, 1));
    EXPECT_EQ(target.taken, (std::vector<int> { 1, 2, 3 }));
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.sheetsHandedOver, 2);
    EXPECT_EQ(result.keyPagesRequested, 1);
    EXPECT_EQ(result.keyPagesHandedOver, 1);
    EXPECT_EQ(circledCounts(printed.sheets.back())[1], 2);
    EXPECT_EQ(progress.done, (std::vector<std::string> { "1/14", "2/14", "3/14", "3/3" }));
}

namespace {

std::vector<std::int32_t> tagsOf(const std::vector<Cell>& cells)
{
    std::vector<std::int32_t> tags;
    for (const Cell& c : cells)
        tags.push_back(c.tag);
    return tags;
}

std::vector<std::int32_t> tagsOf(std::span<const Problem> rows)
{
    std::vector<std::int32_t> tags;
    for (const Problem& row : rows)
        tags.push_back(row.Spare14);
    return tags;
}

} // namespace

// The record keeps the rows each sheet drew, in drawing order, for every sheet drawn whether it reached
// paper or not: with 7 valid rows and sheets of 5, the shuffle moves rows under the cursor on every
// sheet, so rows kept by their places in monai would show other tags.
TEST(RunRecord, HoldsTheRowsOfEverySheetDrawnInEveryPlacement)
{
    test::OwnTables t;
    struct Case {
        const char* why;
        AnswerPlacement placement;
        Refusal refusal;
        std::int32_t cancelAfter;
        std::int32_t sheetsDrawn;
    };
    const Case cases[] = {
        { "without answers, all four sheets", AnswerPlacement::Off, {}, 0, 4 },
        { "with the strip", AnswerPlacement::Strip, {}, 0, 4 },
        { "with a key", AnswerPlacement::Key, {}, 0, 4 },
        { "中止 after sheet 2: the sheets not drawn are not kept", AnswerPlacement::Key, {}, 2, 2 },
        { "sheet 3 refused with no fallback: kept, it may be printed again elsewhere", AnswerPlacement::Off,
            { .beginAt = 3 }, 0, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fillMonaiTagged(*t, 7);
        PrintLog printed;
        RecordingTarget target(printed, c.refusal);
        Rng random(11);
        RecordingPainter painter(*t);
        FixedPrintOptions options(4, 5, c.placement);
        test::CancellingProgress progress(c.cancelAfter);
        PrintRunHooks hooks;
        hooks.progress = &progress;

        const PrintRunResult result = printSheets(*t, target, {}, options, random, painter, hooks);

        const RunRecord& record = result.record;
        EXPECT_EQ(record.countPerSheet, 5);
        EXPECT_EQ(record.placement, c.placement);
        EXPECT_EQ(record.sheetCount, 4);
        EXPECT_EQ(record.cellsPerSheet, 5);
        EXPECT_EQ(record.sheetsDrawn(), c.sheetsDrawn);
        ASSERT_EQ(painter.problems.size(), static_cast<std::size_t>(5 * c.sheetsDrawn));
        EXPECT_EQ(tagsOf(record.rows), tagsOf(painter.problems));
        EXPECT_EQ(record.answered.size(), c.placement == AnswerPlacement::Strip ? record.rows.size() : 0u);
        if (c.sheetsDrawn >= 2) {
            const std::vector<std::int32_t> drawn = tagsOf(painter.problems);
            EXPECT_EQ(tagsOf(record.rowsOf(2)), std::vector<std::int32_t>(drawn.begin() + 5, drawn.begin() + 10));
        }
    }
}

// The strip's answers follow the box as it was at each cell, so a sheet printed again shows the same.
TEST(RunRecord, KeepsWhichAnswersTheStripDrew)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 40);
    PrintLog printed;
    RecordingTarget target(printed);
    Rng random(1);
    WatchedOptions options(1, 5, true);
    options.answerScript = { true, true, false, true, false, true };

    const PrintRunResult result = printSheets(*t, target, {}, options, random);

    EXPECT_EQ(result.record.answered, (std::vector<bool> { true, false, true, false, true }));
}

// The pages begun on the target say which sheet each job holds, so a job the print service reports on
// can be named by its sheet; the fallback's pages are not among them.
TEST(RunRecord, PagesBegunNameTheirSheetsAndKeyPages)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 500);
    PrintLog printed;
    PrintLog saved;
    RecordingTarget target(printed, { .beginAt = 4 });
    Rng random(1);
    FixedPrintOptions options(12, 30, AnswerPlacement::Key);
    PrintRunHooks hooks;
    hooks.fallback = [&saved] { return std::make_unique<RecordingTarget>(saved); };
    SheetPainter painter;

    const PrintRunResult result = printSheets(*t, target, {}, options, random, painter, hooks);

    const std::vector<RunPage> expected { { 1, 1, 0 }, { 2, 2, 0 }, { 3, 3, 0 }, { 4, 4, 0 } };
    EXPECT_EQ(result.pagesBegun, expected);
    EXPECT_EQ(result.sheetOnPage(2), 2);
    EXPECT_EQ(result.sheetOnPage(5), 0);

    // Without a refusal the key's pages follow the sheets.
    PrintLog all;
    RecordingTarget printer(all);
    const PrintRunResult whole = printSheets(*t, printer, {}, options, random);
    ASSERT_EQ(whole.pagesBegun.size(), 14u);
    EXPECT_EQ(whole.pagesBegun[12], (RunPage { 13, 0, 1 }));
    EXPECT_EQ(whole.pagesBegun[13], (RunPage { 14, 0, 2 }));
    EXPECT_EQ(whole.sheetOnPage(12), 12);
    EXPECT_EQ(whole.sheetOnPage(13), 0);
}

// 中止 while sheet 3 waited for room: the key numbers its page 3 after the two sheets delivered, and the
// page number stands for the key page, the one the printer can have taken.
TEST(RunRecord, APageNumberGivenUpAndTakenAgainByTheKeyNamesTheKey)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 500);
    PrintLog printed;
    test::LateAnsweringTarget target(printed, 3, FailureReason::Cancelled);
    Rng random(1);
    FixedPrintOptions options(12, 30, AnswerPlacement::Key);
    SheetPainter painter;

    const PrintRunResult result = printSheets(*t, target, {}, options, random, painter, {});

    EXPECT_EQ(target.taken, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(result.sheetOnPage(2), 2);
    EXPECT_EQ(result.sheetOnPage(3), 0);
    EXPECT_EQ(result.record.sheetsDrawn(), 4);
}
