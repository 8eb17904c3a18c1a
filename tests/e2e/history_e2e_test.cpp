// SPDX-License-Identifier: GPL-3.0-or-later
// Following jobs on a print service of the test's own, with a history of a few jobs: one that forgets
// the run's early jobs as it prints the later ones, and one that restarts under the jobs it holds.

#include "cupsjobwatch.h"
#include "cupsspooler.h"
#include "printertarget.h"
#include "printrun.h"
#include "privatecups.h"
#include "followkit.h"
#include "runfollower.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <functional>
#include <optional>

using namespace quorvel;
using test::Heard;
using test::waitUntil;

namespace {

// Builds the sheet in memory, so handOver can pass the bytes to the spooler without a file on
// disk.
QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter, then the writer, before the buffer is read: the PDF is
        // only complete once painting has ended, and reading earlier would give a truncated
        // document.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawRect(QRect(100, 100, 2000, 1000));
    }
    return buffer.data();
}

// Submits sheets 1 to count directly through CupsSpooler and pairs each sheet number with the job
// id it was given. One refusal gives an empty list, though sheets already accepted stay queued, so
// callers check the size before following.
std::vector<SheetJob> handOver(const QString& printer, int count)
{
    CupsSpooler spooler;
    const QByteArray pdf = onePagePdf();
    std::vector<SheetJob> jobs;
    for (int sheet = 1; sheet <= count; ++sheet) {
        SpoolJob job;
        job.printer = printer;
        job.title = QStringLiteral("Quorvel history %1").arg(sheet);
        job.pdf = pdf;
        const SpoolResult taken = spooler.submit(job);
        if (!taken.accepted())
            return {};
        jobs.push_back({ sheet, taken.jobId });
    }
    return jobs;
}

} // namespace

TEST(PrintServiceHistory, ARunLongerThanTheServicesHistoryEndsPrintedWithNoSheetLost)
{
    test::PrivateCups cups(10);
    ASSERT_TRUE(cups.ok()) << "could not start a cupsd of the test's own";
    test::OwnTables t;
    PrinterSettings settings;
    settings.printerName = cups.queue();
    settings.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    CupsSpooler spooler;
    PrinterTarget target(settings, spooler);
    Rng random(1);
    FixedPrintOptions options(30, 5, false);

    const PrintRunResult outcome = printSheets(*t, target, {}, options, random);
    ASSERT_TRUE(outcome.status.ok) << outcome.status.device;
    ASSERT_EQ(outcome.sheetsHandedOver, 30);

    // The run is built from what the target recorded while printing, page by page. Following
    // starts only after all 30 sheets are handed over, so early jobs may be finished and forgotten
    // before the follower first asks about them.
    FollowedRun run { QString::fromStdString(target.handedOver().printer), {}, true };
    for (const HandedOver::Job& job : target.handedOver().jobs)
        run.jobs.push_back({ job.page, job.jobId });
    RunFollower follower(std::make_shared<CupsJobWatch>(), run);
    // Connected before start(), so that no notice can be missed.
    Heard heard(follower);
    follower.start();
    ASSERT_TRUE(waitUntil([&] { return heard.end.has_value(); }, QDeadlineTimer(120000))) << "the run never ended";

    EXPECT_FALSE(heard.has(FollowNotice::Kind::SheetsLost));
    // back() on an empty vector is undefined, so the test stops here if nothing was told.
    ASSERT_FALSE(heard.notices.empty());
    // Told as 「30 枚の印刷が終わりました」.
    EXPECT_EQ(heard.notices.back(), (FollowNotice { FollowNotice::Kind::Printed, cups.queue(), heard.end->printed }));
    // The notice above is compared with the follower's own list, which would also match if both
    // were short. This count ties them to the 30 sheets handed over.
    EXPECT_EQ(heard.end->printed.size(), 30u);
    EXPECT_TRUE(heard.end->done);
    EXPECT_EQ(heard.end->lost, std::vector<int> {});
}

// Runs the same steps twice, each time on a fresh service: once with the jobs lost in the restart,
// once with them kept.
TEST(PrintServiceHistory, ARestartIsToldOnlyWhereItLostJobs)
{
    for (const bool lose : { true, false }) {
        SCOPED_TRACE(lose ? "the restart loses the queue's jobs" : "the restart keeps them");
        test::PrivateCups cups(20);
        ASSERT_TRUE(cups.ok()) << "could not start a cupsd of the test's own";
        // Stopped before the hand-over, so no sheet can print before the restart.
        ASSERT_EQ(QProcess::execute("cupsdisable", { cups.queue() }), 0);
        const std::vector<SheetJob> jobs = handOver(cups.queue(), 3);
        ASSERT_EQ(jobs.size(), 3u);
        RunFollower follower(std::make_shared<CupsJobWatch>(), { cups.queue(), jobs, true },
            { std::chrono::milliseconds(200), std::chrono::minutes(5) });
        Heard heard(follower);
        follower.start();
        // This notice shows that the follower has seen the stopped queue before the service goes
        // down.
        ASSERT_TRUE(waitUntil([&] { return heard.has(FollowNotice::Kind::PrinterStopped); }, QDeadlineTimer(5000)));

        ASSERT_TRUE(cups.restart(lose));
        // Kept jobs can print only once the queue is enabled again; without this the second pass
        // would never end.
        ASSERT_EQ(QProcess::execute("cupsenable", { cups.queue() }), 0);
        ASSERT_TRUE(waitUntil([&] { return heard.end.has_value(); }, QDeadlineTimer(60000))) << "the run never ended";

        const std::vector<int> all { 1, 2, 3 };
        // With lose true, lost is 1, 2, 3 and printed is empty; with lose false it is the other
        // way round.
        EXPECT_EQ(heard.end->lost, lose ? all : std::vector<int> {});
        EXPECT_EQ(heard.end->printed, lose ? std::vector<int> {} : all);
        EXPECT_EQ(heard.has(FollowNotice::Kind::SheetsLost), lose);
    }
}

TEST(PrintServiceHistory, AServiceThatStopsIsToldWithinFiveSecondsAndAgainWhenItAnswers)
{
    test::PrivateCups cups(20);
    ASSERT_TRUE(cups.ok()) << "could not start a cupsd of the test's own";
    ASSERT_EQ(QProcess::execute("cupsdisable", { cups.queue() }), 0);
    const std::vector<SheetJob> jobs = handOver(cups.queue(), 2);
    ASSERT_EQ(jobs.size(), 2u);
    RunFollower follower(std::make_shared<CupsJobWatch>(), { cups.queue(), jobs, true },
        { std::chrono::milliseconds(200), std::chrono::minutes(5) });
    Heard heard(follower);
    follower.start();
    ASSERT_TRUE(waitUntil([&] { return heard.has(FollowNotice::Kind::PrinterStopped); }, QDeadlineTimer(5000)));

    cups.stop();
    // Started once stop() has returned, so the time taken to shut down is not counted.
    QElapsedTimer silent;
    silent.start();
    // Waits longer than the five seconds allowed, so a notice after, say, 7 seconds fails below
    // with its measured time instead of as a bare timeout.
    ASSERT_TRUE(waitUntil([&] { return heard.has(FollowNotice::Kind::ServiceSilent); }, QDeadlineTimer(10000)));
    EXPECT_LT(silent.elapsed(), 5000);
    EXPECT_EQ(heard.notices.back().sheets, (std::vector { 1, 2 }));

    ASSERT_TRUE(cups.start());
    ASSERT_TRUE(waitUntil([&] { return heard.has(FollowNotice::Kind::ServiceBack); }, QDeadlineTimer(10000)));
    // The printer is still stopped, with the sheets in it: told again.
    ASSERT_TRUE(waitUntil(
        [&] { return heard.notices.back().kind == FollowNotice::Kind::PrinterStopped; }, QDeadlineTimer(5000)));
    // Silence alone must not count as loss: both jobs are still held in the stopped queue.
    EXPECT_FALSE(heard.has(FollowNotice::Kind::SheetsLost));
}

TEST(PrintServiceHistory, APrinterIsFoundByItsNameOnlyWhileItExists)
{
    test::PrivateCups cups(10);
    ASSERT_TRUE(cups.ok()) << "could not start a cupsd of the test's own";
    CupsSpooler spooler;
    EXPECT_TRUE(spooler.hasPrinter(cups.queue()));
    EXPECT_TRUE(spooler.hasPrinter());
    EXPECT_FALSE(spooler.hasPrinter(QStringLiteral("QuorvelNoSuchQueue")));
    // The same spooler found this queue a moment ago, so an answer remembered from then would fail
    // the next check.
    ASSERT_EQ(QProcess::execute("lpadmin", { "-x", cups.queue() }), 0);
    EXPECT_FALSE(spooler.hasPrinter(cups.queue()));
}
