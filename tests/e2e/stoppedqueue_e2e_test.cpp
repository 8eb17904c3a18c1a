// SPDX-License-Identifier: GPL-3.0-or-later
// Long runs into a stopped printer on a print service of the test's own, whose queue takes a few dozen
// jobs: a run is told of the stop while it waits for room, waits past its patience without calling the
// printer a refusal, and the next run goes on once the printer is started.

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

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace quorvel;

namespace {

// The run's progress as the window's would be asked: act is called on every question once the run has
// waited for room for a while, and answers whether the teacher presses 中止.
class WaitingProgress final : public RunProgress {
public:
    WaitingProgress(const QElapsedTimer& clock, std::function<bool(qint64 waited)> act)
        : m_clock(clock)
        , m_act(std::move(act))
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
        // Never left to wait for ever, whatever happens.
        if (m_clock.elapsed() > 120000)
            return true;
        return waitingSince && m_act(m_clock.elapsed() - *waitingSince);
    }
    std::optional<qint64> waitingSince; // ms on the clock

private:
    const QElapsedTimer& m_clock;
    std::function<bool(qint64)> m_act;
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
    SheetPainter painter;
    Rng random(1);
    FixedPrintOptions options(1500, 5, false);
    QElapsedTimer clock;

    // Into the stopped printer, with a patience of a second: a printer that works and makes no room for
    // that long is given up, a stopped one never is. The teacher waits well past it, then stops the run.
    {
        PrinterTarget target(settings, spooler, { std::chrono::milliseconds(100), std::chrono::milliseconds(1000) });
        std::optional<qint64> toldStoppedAt;
        std::unique_ptr<RunFollower> follower;
        target.listenToHandOver([&](const std::string& printer, const HandedOver::Job& job) {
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
        WaitingProgress progress(clock, [](qint64 waited) { return waited > 3000; });
        PrintRunHooks hooks;
        hooks.progress = &progress;

        clock.start();
        const PrintRunResult outcome = printSheets(*t, target, {}, options, random, painter, hooks);

        ASSERT_TRUE(progress.waitingSince) << "the queue never filled";
        ASSERT_TRUE(toldStoppedAt) << "the stop was never told";
        EXPECT_LT(*toldStoppedAt, *progress.waitingSince) << "told only once the run waited for room";
        EXPECT_TRUE(outcome.status.ok) << "called refused after waiting for room in a stopped printer";
        EXPECT_FALSE(outcome.usedFallback);
        EXPECT_TRUE(outcome.cancelled) << "the run ended before the teacher stopped it";
    }

    // The queue still full, the printer is started while the next run waits for room. It goes on with the
    // program's own patience, however long the print service takes over the job that makes the first room.
    {
        PrinterTarget target(settings, spooler);
        int taken = 0;
        target.listenToHandOver([&](const std::string&, const HandedOver::Job&) { ++taken; });
        std::optional<int> startedWith; // the jobs taken when the printer was started
        std::optional<qint64> startedAt;
        std::optional<qint64> roomAt;
        WaitingProgress progress(clock, [&](qint64) {
            if (!startedWith) {
                QProcess::execute("cupsenable", { cups.queue() });
                startedWith = taken;
                startedAt = clock.elapsed();
            }
            if (!roomAt && taken > *startedWith)
                roomAt = clock.elapsed();
            return taken >= *startedWith + 10;
        });
        PrintRunHooks hooks;
        hooks.progress = &progress;

        clock.restart();
        const PrintRunResult outcome = printSheets(*t, target, {}, options, random, painter, hooks);

        ASSERT_TRUE(startedWith) << "the run never waited for room";
        EXPECT_TRUE(outcome.status.ok) << "called refused right after the printer was started";
        EXPECT_FALSE(outcome.usedFallback);
        EXPECT_GE(taken, *startedWith + 10) << "the run did not go on once the printer was started";
        if (roomAt)
            std::printf("the first room came %lld ms after the printer was started\n",
                static_cast<long long>(*roomAt - *startedAt));
    }
}
