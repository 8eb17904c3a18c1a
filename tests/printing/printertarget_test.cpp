// SPDX-License-Identifier: GPL-3.0-or-later
#include "printertarget.h"
#include "printrun.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <future>

#include "printkit.h"

using namespace quorvel;

namespace {

PrinterSettings a4Settings()
{
    PrinterSettings s;
    s.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    return s;
}

using test::RecordingSpooler;

int pdfPages(const QByteArray& pdf) { return test::pdfPageCount(pdf); }

} // namespace

TEST(PrinterTarget, PageSizeIsThePrintableAreaAt600Dpi)
{
    RecordingSpooler spooler;
    PrinterTarget target(a4Settings(), spooler);
    const QRect printable = a4Settings().pageLayout.paintRectPixels(600);
    EXPECT_EQ(target.pageSize(), (PageSize { printable.width(), printable.height() }));
    // 10 pt margins on A4: about 4792 x 6851 pixels, half what 1200 dpi would give.
    EXPECT_NEAR(target.pageSize().width, 4792, 2);
}

TEST(PrinterTarget, EverySheetIsOneJobOfOnePageWithThePrintersOptions)
{
    test::OwnTables t;
    RecordingSpooler spooler;
    PrinterSettings settings = a4Settings();
    settings.printerName = "Staff Room Laser";
    settings.duplex = QPrinter::DuplexLongSide;
    settings.copyCount = 2;
    PrinterTarget target(settings, spooler);
    Rng random(1);
    FixedPrintOptions options(3, 5, true);

    const PrintRunResult outcome = printSheets(*t, target, {}, options, random);

    EXPECT_TRUE(outcome.status.ok);
    EXPECT_EQ(outcome.sheetsHandedOver, 3);
    ASSERT_EQ(spooler.jobs.size(), 3u);
    // The printer is looked up once for the run, before its first job.
    const std::vector<std::pair<QString, std::size_t>> lookedUp { { "Staff Room Laser", 0 } };
    EXPECT_EQ(spooler.prepared, lookedUp);
    EXPECT_EQ(spooler.jobs[1].title, "Quorvel worksheet 2 of 3");
    for (const SpoolJob& job : spooler.jobs) {
        EXPECT_EQ(job.printer, "Staff Room Laser");
        EXPECT_EQ(job.media, "A4");
        EXPECT_EQ(job.sides, "two-sided-long-edge");
        EXPECT_EQ(job.copies, 2);
        EXPECT_TRUE(job.pdf.startsWith("%PDF-"));
        EXPECT_EQ(pdfPages(job.pdf), 1);
    }
    // Each sheet's job as the service numbered it, so that the run can be followed to the paper.
    const HandedOver handed = target.handedOver();
    EXPECT_EQ(handed.printer, "Staff Room Laser");
    ASSERT_EQ(handed.jobs.size(), 3u);
    for (std::int32_t page = 1; page <= 3; ++page) {
        EXPECT_EQ(handed.jobs[page - 1].page, page);
        EXPECT_EQ(handed.jobs[page - 1].jobId, spooler.firstJobId + page - 1);
    }
}

TEST(PrinterTarget, ARefusedOrMissingPrinterIsNamedWithItsReason)
{
    for (const bool missing : { false, true }) {
        RecordingSpooler spooler;
        spooler.refuseFrom = 1;
        spooler.missing = missing;
        PrinterSettings settings = a4Settings();
        settings.printerName = "Quorvel-removed-printer";
        PrinterTarget target(settings, spooler);
        ASSERT_TRUE(target.beginJob({ "Quorvel worksheet 1 of 2", 1, 2 }));
        // Handed over in the background: the answer comes with the next job, which is then not sent.
        ASSERT_TRUE(target.endJob());
        ASSERT_TRUE(target.beginJob({ "Quorvel worksheet 2 of 2", 2, 2 }));
        const JobStatus status = target.endJob();
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.sheet, 1);
        EXPECT_EQ(status.device, "Quorvel-removed-printer");
        EXPECT_EQ(status.reason, missing ? FailureReason::PrinterMissing : FailureReason::PrinterRefused);
        EXPECT_EQ(spooler.jobs.size(), 1u);
        EXPECT_TRUE(target.finish()) << "nothing left under way";
        EXPECT_TRUE(target.handedOver().jobs.empty()) << "a refused job is no job to follow";
    }
}

// A queue that is full (CUPS at its job limit) is not a refusal: the job waits for room at the queue's
// pace, and only a queue that never has room again ends in the fallback, or the teacher cancels.
TEST(PrinterTarget, AFullQueueIsWaitedForUntilItHasRoom)
{
    struct Case {
        const char* what;
        int busyTimes; // for job 2 of 5; -1: the queue never has room again
        std::int32_t cancelAfter; // 0: no cancel
        int giveUpAfterMs;
        std::int32_t printed;
        std::int32_t saved;
        bool cancelled;
        int toldWaiting; // a wait of over a second is a pause the teacher is told about, once
        bool stopped = false; // the full queue is in a stopped printer
    };
    const Case cases[] = {
        { "room after two tries", 2, 0, 300, 5, 0, false, 0 },
        { "no room, and the teacher cancels", -1, 2, 3600000, 1, 0, true, 0 },
        { "no room ever: refused, the rest saved", -1, 0, 1500, 1, 4, false, 1 },
        { "a stopped printer is waited for past the patience, until it is started", 300, 0, 20, 5, 0, false, 0, true },
        { "a stopped printer that never starts: the teacher cancels", -1, 2, 20, 1, 0, true, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OwnTables t;
        RecordingSpooler spooler;
        spooler.busyAt = 2;
        spooler.busyTimes = c.busyTimes;
        spooler.stopped = c.stopped;
        test::PrintLog fallbackLog;
        PrintRunHooks hooks;
        hooks.fallback
            = [&]() -> std::unique_ptr<PrintTarget> { return std::make_unique<test::RecordingTarget>(fallbackLog); };
        test::CancellingProgress progress(c.cancelAfter);
        hooks.progress = &progress;
        const QueuePatience patience { std::chrono::milliseconds(1), std::chrono::milliseconds(c.giveUpAfterMs) };
        PrinterTarget target(a4Settings(), spooler, patience);
        Rng random(1);
        FixedPrintOptions options(5, 5, false);
        SheetPainter painter;

        const PrintRunResult outcome = printSheets(*t, target, {}, options, random, painter, hooks);

        EXPECT_GE(spooler.busyAnswers, 1);
        EXPECT_EQ(outcome.sheetsHandedOver, c.printed);
        EXPECT_EQ(static_cast<std::int32_t>(spooler.jobs.size()), c.printed);
        EXPECT_EQ(outcome.sheetsToFallback, c.saved);
        EXPECT_EQ(outcome.usedFallback, c.saved > 0);
        EXPECT_EQ(outcome.cancelled, c.cancelled);
        EXPECT_EQ(outcome.status.ok, c.saved == 0);
        EXPECT_EQ(fallbackLog.faults, "");
        EXPECT_EQ(progress.toldWaiting, c.toldWaiting);
        if (c.toldWaiting) {
            // Job 2 waits: one sheet of five printed.
            EXPECT_EQ(progress.toldPrinted, 1);
            EXPECT_EQ(progress.toldOf, 5);
        }
    }
}

TEST(PrinterTarget, EveryVerdictOfThePrintServiceIsOneFailureReason)
{
    const struct {
        SpoolVerdict verdict;
        FailureReason reason;
    } rows[] = {
        { SpoolVerdict::Taken, FailureReason::None },
        { SpoolVerdict::Gone, FailureReason::PrinterMissing },
        { SpoolVerdict::Refused, FailureReason::PrinterRefused },
        { SpoolVerdict::Busy, FailureReason::PrinterRefused }, // full past the patience: prints nothing
        { SpoolVerdict::Held, FailureReason::PrinterRefused },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.verdict));
        EXPECT_EQ(failureReason(row.verdict), row.reason);
    }
}

// A target left with a job waiting for room does not keep the program waiting for the queue.
TEST(PrinterTarget, ATargetGoneStopsWaitingForRoom)
{
    RecordingSpooler spooler;
    spooler.busyAt = 1;
    spooler.busyTimes = -1;
    auto target = std::make_unique<PrinterTarget>(
        a4Settings(), spooler, QueuePatience { std::chrono::milliseconds(1), std::chrono::hours(1) });
    ASSERT_TRUE(target->beginJob({ "Quorvel worksheet 1 of 1", 1, 1 }));
    ASSERT_TRUE(target->endJob());
    auto gone = std::async(std::launch::async, [&] { target.reset(); });
    // Not a speed check: without giving up, this would wait the hour; the test ends the process
    // rather than hang on it.
    if (gone.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fputs("the target kept waiting for room after it was gone\n", stderr);
        std::_Exit(1);
    }
    EXPECT_TRUE(spooler.jobs.empty());
}
