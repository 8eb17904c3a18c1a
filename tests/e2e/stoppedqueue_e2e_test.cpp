// SPDX-License-Identifier: GPL-3.0-or-later
// A long run into a stopped printer on a print service of the test's own, whose queue takes a few dozen
// jobs: the run is told of the stop while it waits for room, waits past its patience without calling
// the printer a refusal, and goes on once the printer is started.

#include "cupsjobwatch.h"
#include "cupsspooler.h"
#include "printertarget.h"
#include "printrun.h"
#include "privatecups.h"
#include "runfollower.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <optional>

using namespace quorvel;

namespace {

// The run's progress as the window's would be asked, with the teacher starting the printer a while
// after the run began to wait for room, and pressing 中止 once some more sheets have gone.
class StartingProgress final : public RunProgress {
public:
    StartingProgress(const QString& queue, const QElapsedTimer& clock, const int& taken)
        : m_queue(queue)
        , m_clock(clock)
        , m_taken(taken)
    {
    }
    void sheetDone(std::int32_t, std::int32_t) override { }
    void waitingForPrinter(std::int32_t, std::int32_t) override
    {
        if (!waitingSince)
            waitingSince = m_clock.elapsed();
    }
    bool cancelRequested() override
    {
        QCoreApplication::processEvents();
        if (!startedWith && waitingSince && m_clock.elapsed() - *waitingSince > 2500) {
            QProcess::execute("cupsenable", { m_queue });
            startedWith = m_taken;
        }
        // Never left to wait for ever, whatever happens.
        return (startedWith && m_taken >= *startedWith + 10) || m_clock.elapsed() > 60000;
    }
    std::optional<qint64> waitingSince; // ms on the clock
    std::optional<int> startedWith; // the jobs taken when the printer was started

private:
    QString m_queue;
    const QElapsedTimer& m_clock;
    const int& m_taken;
};

} // namespace

TEST(PrivatePrintService, AStoppedPrinterWithAFullQueueIsToldAtOnceNeverRefusedAndGoesOnOnceStarted)
{
    test::PrivateCups cups(40);
    ASSERT_TRUE(cups.ok()) << "could not start a cupsd of the test's own";
    ASSERT_EQ(QProcess::execute("cupsdisable", { cups.queue() }), 0);
    test::OwnTables t;
    PrinterSettings settings;
    settings.printerName = cups.queue();
    settings.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    CupsSpooler spooler;
    // A printer that works and makes no room for a second is given up; a stopped one never is.
    PrinterTarget target(settings, spooler, { std::chrono::milliseconds(100), std::chrono::milliseconds(1000) });

    QElapsedTimer clock;
    int taken = 0;
    std::optional<qint64> toldStoppedAt;
    std::unique_ptr<RunFollower> follower;
    target.listenToHandOver([&](const std::string& printer, const HandedOver::Job& job) {
        ++taken;
        if (follower) {
            follower->addJob({ job.sheet, job.jobId });
            return;
        }
        follower = std::make_unique<RunFollower>(std::make_shared<CupsJobWatch>(),
            FollowedRun { QString::fromStdString(printer), { { job.sheet, job.jobId } }, false });
        QObject::connect(follower.get(), &RunFollower::noticed, [&](const FollowNotice& notice) {
            if (notice.kind == FollowNotice::Kind::PrinterStopped && !toldStoppedAt)
                toldStoppedAt = clock.elapsed();
        });
        follower->start();
    });
    StartingProgress progress(cups.queue(), clock, taken);
    PrintRunHooks hooks;
    hooks.progress = &progress;
    Rng random(1);
    FixedPrintOptions options(1500, 5, false);
    SheetPainter painter;

    clock.start();
    const PrintRunResult outcome = printSheets(*t, target, {}, options, random, painter, hooks);

    ASSERT_TRUE(toldStoppedAt) << "the stop was never told";
    EXPECT_LT(*toldStoppedAt, 2000);
    ASSERT_TRUE(progress.waitingSince) << "the queue never filled";
    EXPECT_LT(*toldStoppedAt, *progress.waitingSince) << "told only once the run waited for room";
    EXPECT_TRUE(outcome.status.ok) << "called refused after waiting for room in a stopped printer";
    EXPECT_FALSE(outcome.usedFallback);
    ASSERT_TRUE(progress.startedWith) << "the run never waited long enough to start the printer";
    EXPECT_GE(taken, *progress.startedWith + 10) << "the run did not go on once the printer was started";
    EXPECT_TRUE(outcome.cancelled);
}
