// SPDX-License-Identifier: GPL-3.0-or-later
#include "printkit.h"
#include "sheetrouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace quorvel;
using test::PrintLog;
using test::RecordingTarget;
using test::Refusal;

namespace {

// Each page is drawn as one digit glyph whose index is its page number, so a log tells which pages it got.
std::vector<int> pagesIn(const PrintLog& log)
{
    std::vector<int> pages;
    for (const RecordingSurface& page : log.sheets) {
        int n = 0;
        if (page.operations().size() == 1 && std::sscanf(page.operations()[0].c_str(), "glyph digit %d", &n) == 1)
            pages.push_back(n);
        else
            pages.push_back(-1);
    }
    return pages;
}

// The fallback PDF: records its pages, and saves them at finish, or fails to.
class FallbackFile final : public PrintTarget {
public:
    FallbackFile(PrintLog& log, bool savesWell)
        : m_recorder(log)
        , m_savesWell(savesWell)
    {
    }
    PageSize pageSize() override { return test::A4; }
    JobStatus beginJob(const PrintJob& job) override { return m_recorder.beginJob(job); }
    DrawingSurface& surface() override { return m_recorder.surface(); }
    JobStatus endJob() override { return m_recorder.endJob(); }
    JobStatus finish() override
    {
        m_saved = m_savesWell;
        return m_savesWell ? JobStatus::success() : JobStatus::failure("/home/t/Quorvel.pdf", FailureReason::DiskFull);
    }
    std::string savedFile() const override { return m_saved ? "/home/t/Quorvel.pdf" : ""; }

private:
    RecordingTarget m_recorder;
    bool m_savesWell;
    bool m_saved = false;
};

enum class Fallback { Saves, CannotBeMade, FailsAtSave };

struct RouterCase {
    const char* why;
    RunPages pages;
    Refusal refusal; // an immediate refusal, by RecordingTarget
    std::int32_t lateRefusalOf; // else a refusal heard one job late, by test::LateAnsweringTarget
    Fallback fallback;
    bool goesOn; // deliver never said stop
    std::vector<int> printerPages; // pages the printer took
    std::vector<int> fallbackPages;
    std::int32_t sheetsHandedOver, sheetsToFallback, keyPrinted, keySaved;
    bool statusOk, fallbackOk, cancelled;
    std::string savedFile;
};

const RouterCase routerCases[] = {
    // Above each row, a change to SheetRouter that makes the row fail.
    // refused(): fallback loop from first + 1
    { "refused at the first sheet: all go to the fallback", { 4, 0 }, { .beginAt = 1 }, 0, Fallback::Saves, true, {},
        { 1, 2, 3, 4 }, 0, 4, 0, 0, false, true, false, "/home/t/Quorvel.pdf" },
    // deliver(): refused(status, page) instead of page - 1
    { "refused at the end of a middle sheet: it and the rest go to the fallback", { 4, 0 }, { .endAt = 2 }, 0,
        Fallback::Saves, true, { 1 }, { 2, 3, 4 }, 1, 3, 0, 0, false, true, false, "/home/t/Quorvel.pdf" },
    // refused(): first = m_lastHandedOver, ignoring status.sheet
    { "a middle sheet refused late: heard at the next, which is not handed over either", { 4, 0 }, {}, 2,
        Fallback::Saves, true, { 1 }, { 2, 3, 4 }, 1, 3, 0, 0, false, true, false, "/home/t/Quorvel.pdf" },
    // finish(): late refusal kept as status, no fallback
    { "the last sheet refused, heard only at finish", { 4, 0 }, {}, 4, Fallback::Saves, true, { 1, 2, 3 }, { 4 }, 3, 1,
        0, 0, false, true, false, "/home/t/Quorvel.pdf" },
    // refused(): return true when the factory gives null
    { "the fallback cannot be made: the run stops, nothing saved", { 4, 0 }, { .beginAt = 2 }, 0,
        Fallback::CannotBeMade, false, { 1 }, {}, 1, 0, 0, 0, false, true, false, "" },
    // finish(): the fallback's failed save not kept in fallbackStatus
    { "the fallback fails at save: its pages are counted, but no file is named", { 4, 0 }, { .beginAt = 3 }, 0,
        Fallback::FailsAtSave, true, { 1, 2 }, { 3, 4 }, 2, 2, 0, 0, false, false, false, "" },
    // handedOverOf(): always the sheets' count
    { "refused inside the key: key pages counted apart from sheets", { 3, 2 }, { .beginAt = 5 }, 0, Fallback::Saves,
        true, { 1, 2, 3, 4 }, { 5 }, 3, 0, 1, 1, false, true, false, "/home/t/Quorvel.pdf" },
    // toFallbackOf(): always the sheets' count
    { "the last sheet refused late, heard at the first key page: both saved", { 3, 2 }, {}, 3, Fallback::Saves, true,
        { 1, 2 }, { 3, 4, 5 }, 2, 1, 0, 2, false, true, false, "/home/t/Quorvel.pdf" },
    // refused(): a given-up job treated as refused
    { "a sheet given up while it waited for room: cancelled there, no fallback", { 4, 0 }, {}, 2, Fallback::Saves,
        false, { 1 }, {}, 1, 0, 0, 0, true, true, true, "" },
};

TEST(SheetRouter, RefusalsAndFallbacks)
{
    for (const RouterCase& c : routerCases) {
        SCOPED_TRACE(c.why);
        PrintLog printed;
        PrintLog saved;
        std::unique_ptr<PrintTarget> target;
        test::LateAnsweringTarget* late = nullptr;
        if (c.lateRefusalOf != 0) {
            const FailureReason reason = c.cancelled ? FailureReason::Cancelled : FailureReason::PrinterRefused;
            auto lateTarget = std::make_unique<test::LateAnsweringTarget>(printed, c.lateRefusalOf, reason);
            late = lateTarget.get();
            target = std::move(lateTarget);
        } else {
            target = std::make_unique<RecordingTarget>(printed, c.refusal);
        }
        PrintRunHooks hooks;
        hooks.fallback = [&]() -> std::unique_ptr<PrintTarget> {
            if (c.fallback == Fallback::CannotBeMade)
                return nullptr;
            return std::make_unique<FallbackFile>(saved, c.fallback == Fallback::Saves);
        };
        PrintRunResult result;
        SheetRouter router(*target, hooks, result, c.pages.sheets, c.pages);

        bool goesOn = true;
        for (std::int32_t page = 1; page <= c.pages.count() && goesOn; ++page) {
            router.recordFor(page).stretchDraw({ GlyphTable::Digit, page }, {});
            goesOn = router.deliver(page);
        }
        router.finish();

        EXPECT_EQ(printed.faults + saved.faults, "");
        EXPECT_EQ(goesOn, c.goesOn);
        // Pages the printer took: all it began but the refused one, or, in the background, those it answered
        // for.
        std::vector<int> taken = late ? late->taken : pagesIn(printed);
        if (!late && (c.refusal.endAt != 0))
            taken.erase(taken.begin() + (c.refusal.endAt - 1));
        EXPECT_EQ(taken, c.printerPages);
        EXPECT_EQ(pagesIn(saved), c.fallbackPages);
        EXPECT_EQ(result.sheetsHandedOver, c.sheetsHandedOver);
        EXPECT_EQ(result.sheetsToFallback, c.sheetsToFallback);
        EXPECT_EQ(result.keyPagesHandedOver, c.keyPrinted);
        EXPECT_EQ(result.keyPagesToFallback, c.keySaved);
        EXPECT_EQ(result.status.ok, c.statusOk);
        EXPECT_EQ(result.status.device, c.statusOk ? "" : "Office Laser");
        EXPECT_EQ(result.fallbackStatus.ok, c.fallbackOk);
        EXPECT_EQ(result.cancelled, c.cancelled);
        EXPECT_EQ(result.usedFallback, !c.cancelled && !c.statusOk);
        EXPECT_EQ(result.savedFile, c.savedFile);
    }
}

// A fallback's pages carry the names the printer's jobs would have had, sheets and key pages alike.
TEST(SheetRouter, FallbackJobsKeepTheirNames)
{
    PrintLog printed;
    PrintLog saved;
    RecordingTarget target(printed, { .beginAt = 2 });
    PrintRunHooks hooks;
    hooks.fallback = [&saved] { return std::make_unique<RecordingTarget>(saved); };
    PrintRunResult result;
    SheetRouter router(target, hooks, result, 2, { 2, 2 });
    for (std::int32_t page = 1; page <= 4; ++page) {
        router.recordFor(page);
        ASSERT_TRUE(router.deliver(page));
    }
    router.finish();
    EXPECT_EQ(saved.jobNames,
        (std::vector<std::string> {
            "Quorvel worksheet 2 of 2", "Quorvel answer key 1 of 2", "Quorvel answer key 2 of 2" }));
}

} // namespace
