// SPDX-License-Identifier: GPL-3.0-or-later
// Following jobs on the real print service: a stopped queue, a job cancelled from outside, and a queue
// deleted under its jobs. Jobs are handed over with lp, as the run would hand them over, and the queues
// are put back as they were however a test ends.

#include "cupsjobwatch.h"
#include "followkit.h"
#include "runfollower.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>

using namespace quorvel;
using test::Heard;
using test::waitUntil;

namespace {

bool run(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return ok;
}

// A one-page PDF, as each sheet is handed over.
QString onePagePdf(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("sheet.pdf");
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawRect(QRect(100, 100, 2000, 1000));
    return path;
}

// Hands sheets 1 to count over to printer, titled "Quorvel follow N"; the run's jobs, or none on failure.
std::vector<SheetJob> handOver(const QString& printer, int count, const QString& pdf)
{
    std::vector<SheetJob> jobs;
    for (int sheet = 1; sheet <= count; ++sheet) {
        QString out;
        if (!run("lp", { "-d", printer, "-t", QStringLiteral("Quorvel follow %1").arg(sheet), pdf }, &out))
            return {};
        const auto id = QRegularExpression(R"(request id is \S+-(\d+))").match(out);
        if (!id.hasMatch())
            return {};
        jobs.push_back({ sheet, id.captured(1).toInt() });
    }
    return jobs;
}

// Puts the PDF queue back to printing and taking jobs, and removes what the test printed into ~/PDF.
struct PdfQueueRestorer {
    PdfQueueRestorer() = default;
    PdfQueueRestorer(const PdfQueueRestorer&) = delete;
    PdfQueueRestorer& operator=(const PdfQueueRestorer&) = delete;
    ~PdfQueueRestorer()
    {
        EXPECT_TRUE(run("cupsenable", { "PDF" }));
        EXPECT_TRUE(run("cupsaccept", { "PDF" }));
        QDir out(QDir::home().filePath("PDF"));
        for (const QString& file : out.entryList({ "Quorvel_follow_*" }, QDir::Files))
            out.remove(file);
    }
};

} // namespace

TEST(PrintService, AStoppedQueueIsToldWithinTwoSecondsAndASheetCancelledFromOutsideIsNamed)
{
    ASSERT_TRUE(run("lpstat", { "-p", "PDF" })) << "start the print service: scripts/start-cups.sh";
    const PdfQueueRestorer restorer;
    QTemporaryDir dir;
    ASSERT_TRUE(run("cupsdisable", { "PDF" }));
    const std::vector<SheetJob> jobs = handOver("PDF", 3, onePagePdf(dir));
    ASSERT_EQ(jobs.size(), 3u);
    const QDeadlineTimer withinTwoSeconds(2000);

    RunFollower follower(std::make_shared<CupsJobWatch>(), { QStringLiteral("PDF"), jobs, true });
    Heard heard(follower);
    follower.start();

    ASSERT_TRUE(waitUntil([&] { return !heard.notices.empty(); }, withinTwoSeconds)) << "no notice within 2 s";
    EXPECT_EQ(heard.notices.front(),
        (FollowNotice { FollowNotice::Kind::PrinterStopped, "PDF", { 1, 2, 3 }, StopReason::Stopped }));

    ASSERT_TRUE(run("cancel", { QStringLiteral("PDF-%1").arg(jobs[1].jobId) }));
    ASSERT_TRUE(run("cupsenable", { "PDF" }));
    ASSERT_TRUE(waitUntil([&] { return heard.end.has_value(); }, QDeadlineTimer(60000))) << "the run never ended";

    EXPECT_TRUE(heard.end->done);
    EXPECT_EQ(heard.end->printed, (std::vector { 1, 3 }));
    EXPECT_EQ(heard.end->lost, (std::vector { 2 }));
    const FollowNotice lost { FollowNotice::Kind::SheetsLost, "PDF", { 2 }, StopReason::Stopped, LossCause::Canceled };
    EXPECT_EQ(std::count(heard.notices.begin(), heard.notices.end(), lost), 1);
    EXPECT_EQ(std::count_if(heard.notices.begin(), heard.notices.end(),
                  [](const FollowNotice& n) { return n.kind == FollowNotice::Kind::PrinterStopped; }),
        1);
}

namespace {

// A queue of the test's own, removed however the test ends.
struct OwnQueue {
    const QString name = QStringLiteral("QuorvelFollowGone");
    OwnQueue() { run("lpadmin", { "-p", name, "-E", "-v", "cups-pdf:/", "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd" }); }
    OwnQueue(const OwnQueue&) = delete;
    OwnQueue& operator=(const OwnQueue&) = delete;
    ~OwnQueue() { run("lpadmin", { "-x", name }); }
};

} // namespace

TEST(PrintService, AQueueDeletedUnderItsJobsIsNotFoundAndItsSheetsDidNotPrint)
{
    const OwnQueue queue;
    ASSERT_TRUE(run("lpstat", { "-p", queue.name })) << "could not add a queue";
    ASSERT_TRUE(run("cupsdisable", { queue.name }));
    QTemporaryDir dir;
    const std::vector<SheetJob> jobs = handOver(queue.name, 2, onePagePdf(dir));
    ASSERT_EQ(jobs.size(), 2u);

    RunFollower follower(std::make_shared<CupsJobWatch>(), { queue.name, jobs, true });
    Heard heard(follower);
    follower.start();
    ASSERT_TRUE(waitUntil([&] { return heard.has(FollowNotice::Kind::PrinterStopped); }, QDeadlineTimer(5000)));
    ASSERT_TRUE(run("lpadmin", { "-x", queue.name }));
    ASSERT_TRUE(waitUntil([&] { return heard.end.has_value(); }, QDeadlineTimer(10000))) << "the run never ended";

    EXPECT_EQ(heard.notices.back(), (FollowNotice { FollowNotice::Kind::PrinterGone, queue.name, { 1, 2 } }));
    EXPECT_TRUE(heard.end->done);
    EXPECT_EQ(heard.end->lost, (std::vector { 1, 2 }));
}
