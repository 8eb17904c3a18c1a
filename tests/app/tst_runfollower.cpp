// SPDX-License-Identifier: GPL-3.0-or-later
// The follower as the window holds it: what its thread finds arrives as signals on the thread that made
// it, jobs may be added from any thread, and once it has gone nothing arrives and nothing is asked.

#include "printkit.h"
#include "runfollower.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

constexpr FollowTiming Quick { 1ms, std::chrono::minutes(10) };

const PrinterStatus Paused { true, PrinterState::Stopped, { "paused" } };

// What a follower signalled, and whether any of it came on a thread other than the test's.
struct Heard {
    std::vector<FollowNotice> notices;
    std::optional<FollowStep> end;
    bool offThread = false;

    explicit Heard(RunFollower& follower)
    {
        QObject::connect(&follower, &RunFollower::noticed, [this](const FollowNotice& notice) {
            notices.push_back(notice);
            offThread = offThread || QThread::currentThread() != qApp->thread();
        });
        QObject::connect(&follower, &RunFollower::finished, [this](const FollowStep& last) {
            end = last;
            offThread = offThread || QThread::currentThread() != qApp->thread();
        });
    }
};

} // namespace

class TestRunFollower : public QObject {
    Q_OBJECT
private slots:
    void whatItsThreadFindsIsSignalledOnTheThreadThatMadeIt()
    {
        auto watch = std::make_shared<test::SettableWatch>();
        watch->setPrinter(Paused);
        RunFollower follower(watch, { QStringLiteral("Office"), { { 1, 17 }, { 2, 9 } }, true }, Quick);
        Heard heard(follower);
        follower.start();
        QTRY_COMPARE_WITH_TIMEOUT(heard.notices.size(), std::size_t(1), 5000);
        QCOMPARE(heard.notices.front().kind, FollowNotice::Kind::PrinterStopped);

        watch->setPrinter({});
        watch->setJob(17, JobState::Completed);
        watch->setJob(9, JobState::Completed);
        QTRY_VERIFY_WITH_TIMEOUT(heard.end.has_value(), 5000);

        QCOMPARE(heard.notices.size(), std::size_t(2));
        QCOMPARE(heard.notices.back(), (FollowNotice { FollowNotice::Kind::Printed, "Office", { 1, 2 } }));
        QVERIFY(heard.end->done);
        QVERIFY(!heard.offThread);
    }

    void theHandOverGoesOnFromAnotherThread()
    {
        auto watch = std::make_shared<test::SettableWatch>();
        for (const int job : { 17, 9, 30 })
            watch->setJob(job, JobState::Completed);
        RunFollower follower(watch, { QStringLiteral("Office"), { { 1, 17 } }, false }, Quick);
        Heard heard(follower);
        follower.start();
        std::thread([&] {
            std::this_thread::sleep_for(20ms);
            follower.addJob({ 2, 9 });
            follower.addJob({ 3, 30 });
            follower.endHandOver();
        }).join();
        QTRY_VERIFY_WITH_TIMEOUT(heard.end.has_value(), 5000);

        QCOMPARE(heard.end->printed, (std::vector { 1, 2, 3 }));
        QVERIFY(!heard.offThread);
    }

    // What its thread found before it went is still on its way, and must not reach a follower that is gone.
    void aFollowerThatHasGoneSignalsNothingAndAsksNoMore()
    {
        auto watch = std::make_shared<test::SettableWatch>();
        watch->setPrinter(Paused);
        int heard = 0;
        auto follower = std::make_unique<RunFollower>(
            watch, FollowedRun { QStringLiteral("Office"), { { 1, 17 } }, true }, Quick);
        QObject::connect(follower.get(), &RunFollower::noticed, [&heard] { ++heard; });
        follower->start();
        // Once the second look has begun, the stop found at the first waits in this thread's queue.
        QElapsedTimer waited;
        waited.start();
        while (watch->looks() < 2 && waited.elapsed() < 5000)
            std::this_thread::sleep_for(1ms);
        QVERIFY(watch->looks() >= 2);
        follower.reset();
        const int looksAtTheEnd = watch->looks();

        QTest::qWait(50);
        QCOMPARE(heard, 0);
        // A look already begun may finish.
        QVERIFY(watch->looks() <= looksAtTheEnd + 1);
    }
};

QTEST_MAIN(TestRunFollower)
#include "tst_runfollower.moc"
