// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation.h"
#include "keylayout.h"
#include "printkit.h"
#include "printrun.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quorvel;
using test::A4;
using test::PrintLog;
using test::RecordingTarget;
using test::Refusal;

namespace {

// The answers box as a teacher who unticks and ticks it during the run: every third read after the
// layout's sees it unticked, so the strip leaves some answers out.
class FlickeringAnswers final : public FixedPrintOptions {
public:
    using FixedPrintOptions::FixedPrintOptions;
    bool withAnswers() override { return ++m_reads % 3 != 0 && FixedPrintOptions::withAnswers(); }

private:
    int m_reads = 0;
};

std::vector<std::string> worksheetJobs(const std::vector<std::int32_t>& sheets, std::int32_t of)
{
    std::vector<std::string> names;
    for (std::int32_t sheet : sheets)
        names.push_back(worksheetJobName(sheet, of));
    return names;
}

// A first print of sheets sheets of count problems of type, from a seeded generation, into log.
RunRecord firstPrint(ProblemTables& tables, ProblemType type, std::int32_t sheets, std::int32_t count,
    AnswerPlacement placement, PrintLog& log)
{
    tables.clearMonai();
    Rng random(20240607);
    FixedAnswerLimits limits(DefaultDenominatorLimit, DefaultWholeLimit);
    runGeneration(tables, type, random, limits);
    RecordingTarget target(log);
    FlickeringAnswers options(sheets, count, placement);
    return printSheets(tables, target, {}, options, random).record;
}

} // namespace

// Sheets printed again draw what they drew the first time, operation by operation, under the same job
// names; on a keyed run they keep their numbers, and the key that follows them has their blocks alone,
// headed by their numbers and showing what their blocks showed on the first key.
TEST(Reprint, ChosenSheetsComeOutAsTheyFirstDid)
{
    test::OwnTables t;
    constexpr std::int32_t sheets = 4;
    struct Kind {
        ProblemType type;
        std::int32_t count;
    };
    const Kind kinds[] = {
        { AllProblemTypes.front(), 30 },
        { AllProblemTypes[AllProblemTypes.size() / 2], 10 },
        { AllProblemTypes.back(), 5 },
    };
    const std::vector<std::vector<std::int32_t>> choices { { 3, 1 }, { 2 } };
    for (const Kind& kind : kinds) {
        for (AnswerPlacement placement : { AnswerPlacement::Off, AnswerPlacement::Strip, AnswerPlacement::Key }) {
            SCOPED_TRACE(
                std::string(handlerName(kind.type)) + " placement " + std::to_string(static_cast<int>(placement)));
            PrintLog first;
            const RunRecord record = firstPrint(*t, kind.type, sheets, kind.count, placement, first);
            ASSERT_EQ(record.sheetsDrawn(), sheets);
            const bool keyed = placement == AnswerPlacement::Key;
            const KeyLayout firstKey = ComputeKeyLayout(A4.width, A4.height, kind.count, sheets);
            ASSERT_EQ(first.sheets.size(), static_cast<std::size_t>(sheets + (keyed ? firstKey.PageCount : 0)));

            for (const std::vector<std::int32_t>& chosen : choices) {
                SCOPED_TRACE(::testing::PrintToString(chosen));
                PrintLog again;
                RecordingTarget target(again);
                SheetPainter painter;

                const PrintRunResult result = reprintSheets(record, chosen, target, {}, painter, {});

                EXPECT_EQ(again.faults, "");
                const std::size_t count = chosen.size();
                EXPECT_EQ(result.sheetsRequested, static_cast<std::int32_t>(count));
                EXPECT_EQ(result.sheetsHandedOver, static_cast<std::int32_t>(count));
                EXPECT_TRUE(result.status.ok);
                EXPECT_TRUE(result.record.rows.empty());
                std::vector<std::string> jobs = worksheetJobs(chosen, sheets);
                if (keyed)
                    jobs.push_back(keyJobName(1, 1));
                EXPECT_EQ(again.jobNames, jobs);
                ASSERT_EQ(again.sheets.size(), jobs.size());
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t original = static_cast<std::size_t>(chosen[i] - 1);
                    EXPECT_EQ(again.sheets[i].operations(), first.sheets[original].operations()) << chosen[i];
                }
                if (!keyed)
                    continue;
                EXPECT_EQ(result.keyPagesHandedOver, 1);
                const KeyLayout key
                    = ComputeKeyLayout(A4.width, A4.height, kind.count, static_cast<std::int32_t>(count));
                const RecordingSurface& keyPage = again.sheets.back();
                for (std::size_t i = 0; i < count; ++i) {
                    const std::int32_t sheet = chosen[i];
                    const std::vector<std::string> block
                        = test::blockOperations(keyPage, key, static_cast<std::int32_t>(i) + 1);
                    ASSERT_FALSE(block.empty());
                    EXPECT_EQ(
                        test::readOp(block.front()).kind + " " + std::to_string(test::readOp(block.front()).index),
                        "digit " + std::to_string(sheet));
                    const RecordingSurface& firstKeyPage
                        = first.sheets[static_cast<std::size_t>(sheets + firstKey.pageOf(sheet) - 1)];
                    EXPECT_EQ(block, test::blockOperations(firstKeyPage, firstKey, sheet)) << sheet;
                }
            }
        }
    }
}

// Any stretch of a run's pages, drawn again from its record, is what the run drew on those pages: the
// sheets (answers of the strip as read during the run, the school's header, large print) and the key of
// the whole run, under the same job names. A front end that holds a few pages at a time relies on it.
TEST(Reprint, AnyPagesOfARunComeOutAsTheyFirstDid)
{
    test::OwnTables t;
    constexpr std::int32_t sheets = 13; // a key of 30 a sheet on two pages
    struct Kind {
        ProblemType type;
        std::int32_t count;
        AnswerPlacement placement;
        SheetStyle style;
    };
    const Kind kinds[] = {
        { AllProblemTypes.front(), 30, AnswerPlacement::Key, {} },
        { AllProblemTypes.back(), 5, AnswerPlacement::Key, chosenSheetStyle(true, true, 6, 2) },
        { AllProblemTypes[AllProblemTypes.size() / 2], 10, AnswerPlacement::Strip, chosenSheetStyle(true, false, 0, 0) },
        { AllProblemTypes[3], 20, AnswerPlacement::Off, chosenSheetStyle(false, true, 0, 0) },
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(std::string(handlerName(kind.type)) + " " + std::to_string(kind.count));
        t->clearMonai();
        Rng random(77);
        FixedAnswerLimits limits(DefaultDenominatorLimit, DefaultWholeLimit);
        runGeneration(*t, kind.type, random, limits);
        PrintLog first;
        RecordingTarget firstTarget(first);
        FlickeringAnswers options(sheets, kind.count, kind.placement);
        options.setSheetStyle(kind.style);
        const RunRecord record = printSheets(*t, firstTarget, {}, options, random).record;
        const std::int32_t keyPages = keyPagesOf(record, A4);
        const std::int32_t pages = static_cast<std::int32_t>(first.sheets.size());
        ASSERT_EQ(pages, sheets + keyPages);
        EXPECT_EQ(keyPages > 0, kind.placement == AnswerPlacement::Key);
        if (kind.count == 30) {
            ASSERT_EQ(keyPages, 2);
        }

        const struct {
            const char* why;
            std::int32_t first, last; // asked
            std::int32_t from, to; // drawn
        } ranges[] = {
            { "the whole run", 1, pages, 1, pages },
            { "a stretch of sheets", 4, 6, 4, 6 },
            { "the last sheet and the key", sheets, pages, sheets, pages },
            { "the last page alone", pages, pages, pages, pages },
            { "the second page of the key", sheets + 2, sheets + 2, sheets + 2, std::min(sheets + 2, pages) },
            { "beyond either end", -2, pages + 3, 1, pages },
            { "none", 5, 4, 1, 0 },
        };
        for (const auto& range : ranges) {
            SCOPED_TRACE(range.why);
            PrintLog again;
            RecordingTarget target(again);
            SheetPainter painter;
            std::vector<RunPage> begun;
            PrintRunHooks hooks;
            hooks.pageBegun = [&begun](const RunPage& page) { begun.push_back(page); };

            drawRunPages(record, range.first, range.last, target, {}, painter, hooks);

            EXPECT_EQ(again.faults, "");
            ASSERT_EQ(again.sheets.size(), static_cast<std::size_t>(std::max(range.to - range.from + 1, 0)));
            ASSERT_EQ(begun.size(), again.sheets.size());
            for (std::int32_t page = range.from; page <= range.to; ++page) {
                const std::size_t i = static_cast<std::size_t>(page - range.from);
                const std::size_t was = static_cast<std::size_t>(page - 1);
                EXPECT_EQ(again.jobNames[i], first.jobNames[was]) << page;
                EXPECT_EQ(again.sheets[i].operations(), first.sheets[was].operations()) << page;
                const RunPage expected { page, page <= sheets ? page : 0, page <= sheets ? 0 : page - sheets };
                EXPECT_EQ(begun[i], expected) << page;
            }
        }
    }
}

// Numbers are taken in the order given, once each, and only those of sheets the run drew.
TEST(Reprint, RepeatedAndUnknownNumbersArePassedOver)
{
    test::OwnTables t;
    PrintLog first;
    const RunRecord record = firstPrint(*t, AllProblemTypes.front(), 4, 10, AnswerPlacement::Key, first);
    struct Case {
        const char* why;
        std::vector<std::int32_t> asked;
        std::vector<std::int32_t> printed;
    };
    const Case cases[] = {
        { "a repeat is printed once, where it first came", { 2, 4, 2 }, { 2, 4 } },
        { "0, negative and beyond the sheets drawn", { 0, 3, -1, 5, 4 }, { 3, 4 } },
        { "nothing left: no job at all", { 0, 9 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PrintLog again;
        RecordingTarget target(again);
        SheetPainter painter;

        const PrintRunResult result = reprintSheets(record, c.asked, target, {}, painter, {});

        std::vector<std::string> jobs = worksheetJobs(c.printed, 4);
        if (!c.printed.empty())
            jobs.push_back(keyJobName(1, 1));
        EXPECT_EQ(again.jobNames, jobs);
        EXPECT_EQ(result.sheetsRequested, static_cast<std::int32_t>(c.printed.size()));
        EXPECT_EQ(result.keyPagesRequested, c.printed.empty() ? 0 : 1);
        std::vector<std::int32_t> onPages;
        for (const RunPage& page : result.pagesBegun)
            onPages.push_back(page.sheet);
        if (!c.printed.empty())
            onPages.pop_back(); // the key's page
        EXPECT_EQ(onPages, c.printed);
    }
}

// A reprint goes where a run goes: from the first page the printer refuses, the rest of the sheets and
// the key to the fallback; after 中止, the key of the sheets printed so far.
TEST(Reprint, RefusalsAndCancelAsInARun)
{
    test::OwnTables t;
    PrintLog first;
    const RunRecord record = firstPrint(*t, AllProblemTypes.front(), 6, 30, AnswerPlacement::Key, first);
    const std::vector<std::int32_t> chosen { 5, 2, 6 };
    struct Case {
        const char* why;
        Refusal refusal;
        std::int32_t cancelAfter;
        std::vector<std::int32_t> toPrinter, toFallback;
        std::vector<std::int32_t> keyed; // sheets with a block on the key, in block order
        bool keyOnPrinter;
        std::vector<std::string> progress;
    };
    const Case cases[] = {
        { "refused at the second sheet", { .beginAt = 2 }, 0, { 5 }, { 2, 6 }, { 5, 2, 6 }, false,
            { "1/4", "2/4", "3/4", "4/4" } },
        { "refused at the end of the key", { .endAt = 4 }, 0, { 5, 2, 6 }, {}, { 5, 2, 6 }, false,
            { "1/4", "2/4", "3/4", "4/4" } },
        { "中止 after the first sheet", {}, 1, { 5 }, {}, { 5 }, true, { "1/4", "2/2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PrintLog printed;
        PrintLog saved;
        RecordingTarget target(printed, c.refusal);
        test::CancellingProgress progress(c.cancelAfter);
        PrintRunHooks hooks;
        hooks.fallback = [&saved] { return std::make_unique<RecordingTarget>(saved); };
        hooks.progress = &progress;
        SheetPainter painter;

        const PrintRunResult result = reprintSheets(record, chosen, target, {}, painter, hooks);

        EXPECT_EQ(printed.faults + saved.faults, "");
        const std::string key = keyJobName(1, 1);
        std::vector<std::string> printerJobs = worksheetJobs(c.toPrinter, 6);
        std::vector<std::string> fallbackJobs = worksheetJobs(c.toFallback, 6);
        // A page refused as it ends was begun on the printer too.
        if (c.keyOnPrinter || c.refusal.endAt != 0)
            printerJobs.push_back(key);
        if (!c.keyOnPrinter)
            fallbackJobs.push_back(key);
        EXPECT_EQ(printed.jobNames, printerJobs);
        EXPECT_EQ(saved.jobNames, fallbackJobs);
        EXPECT_EQ(result.sheetsHandedOver, static_cast<std::int32_t>(c.toPrinter.size()));
        EXPECT_EQ(result.sheetsToFallback, static_cast<std::int32_t>(c.toFallback.size()));
        EXPECT_EQ(result.keyPagesHandedOver, c.keyOnPrinter ? 1 : 0);
        EXPECT_EQ(result.keyPagesToFallback, c.keyOnPrinter ? 0 : 1);
        EXPECT_EQ(result.cancelled, c.cancelAfter != 0);
        EXPECT_EQ(progress.done, c.progress);
        // Every sheet, wherever it went, is the one first printed.
        std::vector<const RecordingSurface*> pages;
        for (const PrintLog* log : { &printed, &saved })
            for (const RecordingSurface& page : log->sheets)
                pages.push_back(&page);
        const std::size_t refusedAtEnd = c.refusal.endAt != 0 ? 1 : 0; // the key, begun on both
        ASSERT_EQ(pages.size(), c.keyed.size() + 1 + refusedAtEnd);
        for (std::size_t i = 0; i < c.keyed.size(); ++i)
            EXPECT_EQ(pages[i]->operations(), first.sheets[static_cast<std::size_t>(c.keyed[i] - 1)].operations());
        const KeyLayout keyLayout
            = ComputeKeyLayout(A4.width, A4.height, 30, static_cast<std::int32_t>(c.keyed.size()));
        const KeyLayout firstKey = ComputeKeyLayout(A4.width, A4.height, 30, 6);
        for (std::size_t i = 0; i < c.keyed.size(); ++i) {
            const std::int32_t sheet = c.keyed[i];
            EXPECT_EQ(test::blockOperations(*pages.back(), keyLayout, static_cast<std::int32_t>(i) + 1),
                test::blockOperations(
                    first.sheets[static_cast<std::size_t>(6 + firstKey.pageOf(sheet) - 1)], firstKey, sheet))
                << sheet;
        }
    }
}

// The pages a reprint begins name the sheets they hold by their first run's numbers, so a job reported
// on the reprint's page 1 is sheet 5 of that run.
TEST(Reprint, PagesBegunNameTheOriginalSheets)
{
    test::OwnTables t;
    PrintLog first;
    const RunRecord record = firstPrint(*t, AllProblemTypes.front(), 6, 20, AnswerPlacement::Key, first);
    PrintLog again;
    RecordingTarget target(again);
    SheetPainter painter;
    PrintRunHooks hooks;

    const std::vector<std::int32_t> chosen { 5, 1 };
    const PrintRunResult result = reprintSheets(record, chosen, target, {}, painter, hooks);

    const std::vector<RunPage> expected { { 1, 5, 0 }, { 2, 1, 0 }, { 3, 0, 1 } };
    EXPECT_EQ(result.pagesBegun, expected);
    EXPECT_EQ(result.sheetOnPage(1), 5);
    EXPECT_EQ(result.sheetOnPage(3), 0);
}
