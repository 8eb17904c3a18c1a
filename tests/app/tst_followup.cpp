// SPDX-License-Identifier: GPL-3.0-or-later
// After the hand-over: what the print service says of a run's jobs reaches the teacher, and the window
// stays free meanwhile.

#include "followupwords.h"
#include "printkit.h"
#include "windowkit.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

using namespace quorvel;

class TestFollowUp : public QObject {
    Q_OBJECT
private slots:
    void whatBecameOfTheSheetsIsTold_data()
    {
        QTest::addColumn<int>("printer"); // PrinterState
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<bool>("printerExists");
        QTest::addColumn<QString>("jobs"); // the three jobs' states: P pending, X canceled, A aborted, C completed
        QTest::addColumn<QString>("quiet"); // the window's quiet line
        QTest::addColumn<QString>("offer"); // the notice that offers to print again; empty: none
        const int idle = int(PrinterState::Idle), stopped = int(PrinterState::Stopped);
        QTest::newRow("all printed") << idle << QStringList() << true << "CCC" << "3 枚の印刷が終わりました" << "";
        QTest::newRow("stopped, all waiting")
            << stopped << QStringList { "paused" } << true << "PPP" << ""
            << "プリンタ「Staff Room Laser」は停止中です。この印刷の 3 枚が待っています。";
        QTest::newRow("out of paper after the first")
            << stopped << QStringList { "media-empty-error" } << true << "CPP" << ""
            << "プリンタ「Staff Room Laser」は用紙切れです。この印刷の 2 枚が待っています。";
        QTest::newRow("jammed, though not stopped")
            << idle << QStringList { "media-jam-error" } << true << "PPP" << ""
            << "プリンタ「Staff Room Laser」は紙づまりです。この印刷の 3 枚が待っています。";
        QTest::newRow("one cancelled from outside")
            << idle << QStringList() << true << "CXC" << "2 枚の印刷が終わりました"
            << "2 枚目は印刷されませんでした（印刷サービスで取り消されました）。";
        QTest::newRow("printer gone")
            << idle << QStringList() << false << "PPP" << ""
            << "プリンタ「Staff Room Laser」が見つかりません。1-3 枚目は印刷されませんでした。";
    }
    void whatBecameOfTheSheetsIsTold()
    {
        QFETCH(int, printer);
        QFETCH(QStringList, reasons);
        QFETCH(bool, printerExists);
        QFETCH(QString, jobs);
        QFETCH(QString, quiet);
        QFETCH(QString, offer);
        test::RecordingSpooler spooler;
        test::WindowHarness h;
        h.recordGenerators();
        h.printThrough(spooler, h.scratch.path());
        h.jobWatch->setPrinter({ printerExists, PrinterState(printer), reasons });
        for (int i = 0; i < 3; ++i) {
            const char state = jobs.at(i).toLatin1();
            h.jobWatch->setJob(spooler.firstJobId + i,
                state == 'C'       ? JobState::Completed
                    : state == 'X' ? JobState::Canceled
                    : state == 'A' ? JobState::Aborted
                                   : JobState::Pending);
        }
        h.form.SpinEdit1->setValue(3);

        h.form.BitBtns[1]->click();
        QCOMPARE(spooler.accepted(), 3);
        QVERIFY(h.messages.isEmpty());

        // Followed from the first sheet taken, a notice may be told of the first sheets, then of all.
        const auto shown = [&] {
            return std::count_if(h.offers.begin(), h.offers.end(), [](const auto& o) { return !o.takenAway; });
        };
        if (!offer.isEmpty())
            QTRY_VERIFY(!h.offers.empty() && h.offers.back().text.startsWith(offer));
        if (!quiet.isEmpty())
            QTRY_COMPARE(h.form.QuietLine->text(), quiet);
        // One shown, however often the service is asked.
        QTest::qWait(60);
        QCOMPARE(shown(), offer.isEmpty() ? 0 : 1);
        if (!offer.isEmpty())
            QVERIFY2(h.offers.back().text.startsWith(offer), qPrintable(h.offers.back().text));
        // Nothing waits on the teacher's answer: the next click is a run of its own.
        h.form.BitBtns[1]->click();
        QCOMPARE(h.generated.size(), std::size_t(2));
    }

    // A sheet lost after the hand-over, printed again from its notice, and sheets named in 「再印刷」,
    // come out as they first did: the same drawing, number and all.
    void lostAndChosenSheetsComeOutAgainAsTheyFirstDid()
    {
        test::RecordingSpooler spooler;
        test::WindowHarness h;
        h.attachGlyphs();
        test::PrintLog drawn;
        h.planner = [&](const PrinterSettings& s, const std::optional<QString>& saveAs, const QString& folder) {
            DestinationPlan plan = planDestination(s, saveAs, spooler, folder);
            plan.target = std::make_unique<test::TeeTarget>(std::move(plan.target), drawn);
            return plan;
        };
        h.jobWatch->setJob(spooler.firstJobId, JobState::Completed);
        h.jobWatch->setJob(spooler.firstJobId + 1, JobState::Canceled);
        h.jobWatch->setJob(spooler.firstJobId + 2, JobState::Completed);
        h.form.SpinEdit1->setValue(3);
        h.form.CheckBox1->setChecked(true);
        h.form.CheckBox3->setChecked(true);

        h.form.BitBtns[2]->click(); // 3 numbered sheets of 10, then the key
        QCOMPARE(drawn.sheets.size(), std::size_t(4));
        QTRY_COMPARE(h.offers.size(), std::size_t(1));
        QVERIFY2(h.offers[0].text.startsWith(QStringLiteral("2 枚目は印刷されませんでした")), qPrintable(h.offers[0].text));

        h.form.QuietLine->setText(QStringLiteral("an earlier run's line"));
        h.offers[0].choose(ReprintChoice::Print);
        QVERIFY2(!h.form.QuietLine->text().startsWith(QStringLiteral("an earlier")), "a new run starts afresh");
        QCOMPARE(spooler.jobs.size(), std::size_t(6));
        QCOMPARE(spooler.jobs[4].title, QStringLiteral("Quorvel worksheet 2 of 3"));
        QCOMPARE(drawn.sheets[4].operations(), drawn.sheets[1].operations());
        QCOMPARE(spooler.jobs[5].title, QStringLiteral("Quorvel answer key 1 of 1"));

        h.form.ReprintSheets->setText(QStringLiteral("３, 1"));
        QTest::keyClick(h.form.ReprintSheets, Qt::Key_Return);
        QCOMPARE(spooler.jobs.size(), std::size_t(9));
        // In sheet order, however they were written.
        QCOMPARE(drawn.sheets[6].operations(), drawn.sheets[0].operations());
        QCOMPARE(drawn.sheets[7].operations(), drawn.sheets[2].operations());
        QVERIFY(h.messages.isEmpty());

        h.form.ReprintSheets->setText(QStringLiteral("4"));
        h.form.ReprintButton->click();
        QCOMPARE(spooler.jobs.size(), std::size_t(9));
        QCOMPARE(h.form.QuietLine->text(),
            QStringLiteral("用紙の番号は 1 から 3 までで、「3, 7-9」のように入れてください。"));
    }

    // A stopped printer's notice goes once the printer works again; the sheets' end is told quietly.
    void aStopNoticeGoesWhenThePrinterWorksAgain()
    {
        test::RecordingSpooler spooler;
        test::WindowHarness h;
        h.recordGenerators();
        h.printThrough(spooler, h.scratch.path());
        h.jobWatch->setPrinter({ true, PrinterState::Stopped, { "media-empty-error" } });
        h.form.SpinEdit1->setValue(2);

        // One notice shows at a time: a later look at the same stop may replace it, never add a second.
        const auto shown = [&] { return std::count_if(h.offers.begin(), h.offers.end(), [](const auto& o) {
                                     return !o.takenAway;
                                 }); };

        h.form.BitBtns[1]->click();
        QTRY_COMPARE(shown(), 1);

        h.jobWatch->setPrinter({ true, PrinterState::Idle, {} });
        for (int i = 0; i < 2; ++i)
            h.jobWatch->setJob(spooler.firstJobId + i, JobState::Completed);
        QTRY_COMPARE(h.form.QuietLine->text(), QStringLiteral("2 枚の印刷が終わりました"));
        QCOMPARE(shown(), 0);
    }

    // A stop notice stays while sheets wait in the stopped printer, though one of them is cancelled from
    // outside; a later run's notice about the same printer takes its place rather than piling up.
    void aStopNoticeStaysWhileSheetsWaitAndOneNoticeIsShownPerPrinter()
    {
        test::RecordingSpooler spooler;
        test::WindowHarness h;
        h.recordGenerators();
        h.printThrough(spooler, h.scratch.path());
        h.jobWatch->setPrinter({ true, PrinterState::Stopped, { "paused" } });
        h.form.SpinEdit1->setValue(3);
        const auto stopNotice = QStringLiteral("プリンタ「Staff Room Laser」は停止中です。");
        const auto shownStops = [&] {
            return std::count_if(h.offers.begin(), h.offers.end(),
                [&](const auto& o) { return !o.takenAway && o.text.startsWith(stopNotice); });
        };

        h.form.BitBtns[1]->click();
        QTRY_COMPARE(shownStops(), 1);
        h.jobWatch->setJob(spooler.firstJobId + 1, JobState::Canceled);
        QTRY_VERIFY(std::any_of(h.offers.begin(), h.offers.end(),
            [](const auto& o) { return o.text.startsWith(QStringLiteral("2 枚目は印刷されませんでした")); }));
        QTest::qWait(60);
        QCOMPARE(shownStops(), 1);

        h.form.BitBtns[1]->click(); // three more sheets into the same stopped printer
        QCOMPARE(spooler.accepted(), 6);
        QTRY_VERIFY(h.offers.back().text.startsWith(stopNotice));
        QTest::qWait(60);
        QCOMPARE(shownStops(), 1);

        // The first run ends while the printer stays stopped: the later run's notice is not its to take.
        for (const int i : { 0, 2 })
            h.jobWatch->setJob(spooler.firstJobId + i, JobState::Completed);
        QTRY_COMPARE(h.form.QuietLine->text(), QStringLiteral("2 枚の印刷が終わりました"));
        QCOMPARE(shownStops(), 1);

        h.jobWatch->setPrinter({ true, PrinterState::Idle, {} });
        for (const int i : { 3, 4, 5 })
            h.jobWatch->setJob(spooler.firstJobId + i, JobState::Completed);
        QTRY_COMPARE(h.form.QuietLine->text(), QStringLiteral("3 枚の印刷が終わりました"));
        QTRY_COMPARE(shownStops(), 0);
    }

    // Sheets the follow-up could not follow to their end are told, with the choice to print them again.
    void sheetsTheFollowUpGaveUpOnAreTold()
    {
        test::RecordingSpooler spooler;
        test::WindowHarness h;
        h.recordGenerators();
        h.printThrough(spooler, h.scratch.path());
        h.followTiming = { std::chrono::milliseconds(5), std::chrono::milliseconds(100) };
        h.form.SpinEdit1->setValue(3);
        h.jobWatch->setJob(spooler.firstJobId, JobState::Completed);

        h.form.BitBtns[1]->click();

        QTRY_COMPARE(h.offers.size(), std::size_t(1));
        QCOMPARE(h.offers[0].text,
            QStringLiteral("プリンタ「Staff Room Laser」の 2-3 枚目は、印刷されたか確かめられませんでした"
                           "（動きがないまま時間が過ぎました）。"));
    }

    // A printer stopped while the run still waits for room in its queue is told during the run, and the
    // wait is no refusal.
    void aPrinterStoppedDuringTheHandOverIsToldWhileTheRunWaits()
    {
        test::RecordingSpooler spooler;
        spooler.busyAt = 3;
        spooler.busyTimes = -1;
        spooler.stopped = true;
        test::WindowHarness h;
        h.recordGenerators();
        h.printThrough(spooler, h.scratch.path());
        h.jobWatch->setPrinter({ true, PrinterState::Stopped, { "paused" } });
        bool toldDuringTheRun = false;
        QElapsedTimer clock;
        int runs = 0;
        h.progress = [&]() -> std::unique_ptr<RunProgress> {
            if (++runs > 1)
                return std::make_unique<test::SilentProgress>();
            // 「PDF で保存」 on the notice, then 中止, once it is seen; or 中止 after long enough that it never came.
            return std::make_unique<test::AskingProgress>([&] {
                QCoreApplication::processEvents();
                if (!toldDuringTheRun && !h.offers.empty()) {
                    toldDuringTheRun = true;
                    h.offers[0].choose(ReprintChoice::SavePdf);
                }
                return toldDuringTheRun || clock.elapsed() > 5000;
            });
        };
        const QString saved = h.scratch.filePath("waiting.pdf");
        h.savePathAsker = [&](const QString&) { return saved; };
        h.form.SpinEdit1->setValue(5);

        clock.start();
        h.form.BitBtns[1]->click();

        QVERIFY(toldDuringTheRun);
        QVERIFY2(h.offers[0].text.startsWith(QStringLiteral("プリンタ「Staff Room Laser」は停止中です。")),
            qPrintable(h.offers[0].text));
        QCOMPARE(spooler.accepted(), 2);
        QCOMPARE(h.messages.size(), 1);
        QVERIFY2(!h.messages[0].contains(QStringLiteral("受け付けません")), qPrintable(h.messages[0]));
        // The notice's choice, made while the run went on, is acted on once it has ended.
        QTRY_VERIFY(QFileInfo::exists(saved));
        QCOMPARE(runs, 2);
    }

    void noticesInTheTeachersWords_data()
    {
        using Kind = FollowNotice::Kind;
        QTest::addColumn<FollowNotice>("notice");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, FollowNotice notice, const char* text) {
            QTest::newRow(name) << notice << QString::fromUtf8(text);
        };
        row("printed", { Kind::Printed, "PDF", { 1, 2, 3 } }, "3 枚の印刷が終わりました");
        row("out of paper", { Kind::PrinterStopped, "PDF", { 2, 3 }, StopReason::MediaEmpty },
            "プリンタ「PDF」は用紙切れです。この印刷の 2 枚が待っています。");
        row("jammed", { Kind::PrinterStopped, "PDF", { 1 }, StopReason::MediaJam },
            "プリンタ「PDF」は紙づまりです。この印刷の 1 枚が待っています。");
        row("offline", { Kind::PrinterStopped, "PDF", { 1, 2, 3, 4, 5 }, StopReason::Offline },
            "プリンタ「PDF」はオフラインです。この印刷の 5 枚が待っています。");
        row("stopped", { Kind::PrinterStopped, "職員室", { 4 }, StopReason::Stopped },
            "プリンタ「職員室」は停止中です。この印刷の 1 枚が待っています。");
        row("resumed", { Kind::PrinterResumed, "PDF", { 4 } }, "プリンタ「PDF」が印刷を再開しました。");
        row("canceled", { Kind::SheetsLost, "PDF", { 3 }, StopReason::Stopped, LossCause::Canceled },
            "3 枚目は印刷されませんでした（印刷サービスで取り消されました）。");
        row("aborted, in sheet order",
            { Kind::SheetsLost, "PDF", { 9, 3, 7, 8 }, StopReason::Stopped, LossCause::Aborted },
            "3, 7-9 枚目は印刷されませんでした（印刷サービスで中断されました）。");
        row("lost in a restart", { Kind::SheetsLost, "PDF", { 1, 2, 4, 5, 5 }, StopReason::Stopped, LossCause::Gone },
            "1-2, 4-5 枚目は印刷されませんでした（印刷サービスから消えました）。");
        row("printer gone", { Kind::PrinterGone, "PDF", { 2, 3, 4, 10 } },
            "プリンタ「PDF」が見つかりません。2-4, 10 枚目は印刷されませんでした。");
        row("service silent", { Kind::ServiceSilent, "PDF", { 1, 2 } },
            "印刷サービスが応答しません。この印刷の 2 枚が印刷されたか確かめられません。");
        row("service back", { Kind::ServiceBack, "PDF", {} }, "印刷サービスがまた応答しています。");
    }
    void noticesInTheTeachersWords()
    {
        QFETCH(FollowNotice, notice);
        QFETCH(QString, text);
        QCOMPARE(noticeText(notice), text);
    }

    void withoutARunThereIsNothingToPrintAgain()
    {
        test::WindowHarness h;
        h.form.ReprintSheets->setText(QStringLiteral("1"));
        h.form.ReprintButton->click();
        QCOMPARE(h.printRuns, 0);
        QCOMPARE(h.form.QuietLine->text(), QStringLiteral("もう一度印刷できる用紙がありません。先に印刷してください。"));
    }
};

QTEST_MAIN(TestFollowUp)
#include "tst_followup.moc"
