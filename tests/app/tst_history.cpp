// SPDX-License-Identifier: GPL-3.0-or-later
// Runs that outlast the program: every run is kept, and its sheets come out again after a restart
// exactly as they first did.

#include "historywindow.h"
#include "picturetarget.h"
#include "printkit.h"
#include "quietline.h"
#include "windowkit.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace quorvel;

namespace {

// A4 at 150 dpi: small enough to keep a few pages as pictures.
constexpr PageSize SmallA4 { 1240, 1754 };

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differ += left[x] != right[x];
    }
    return differ;
}

// A window whose runs print into pictures, keeping its settings and runs where a window before it did.
struct PictureWindow {
    explicit PictureWindow(const QTemporaryDir& home)
        : h(home.filePath("quorvel.conf"), nullptr, home.filePath("runs"))
    {
        h.attachGlyphs();
        h.planner = [this](const PrinterSettings&, const std::optional<QString>&, const QString&) {
            DestinationPlan plan;
            plan.target = std::make_unique<PictureTarget>(SmallA4, [this](const PrintJob&, QImage page) {
                pages.push_back(std::move(page));
                return JobStatus::success();
            });
            return plan;
        };
    }
    void reprint(const QString& sheets)
    {
        h.form.ReprintSheets->setText(sheets);
        h.form.ReprintButton->click();
    }
    std::vector<QImage> pages;
    test::WindowHarness h;
};

HistoryWindow* openHistory(test::WindowHarness& h)
{
    h.form.HistoryButton->click();
    return h.form.findChild<HistoryWindow*>();
}

QString cell(const HistoryWindow* window, int row, int column) { return window->Runs->item(row, column)->text(); }

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    // Print, quit, start again: 「再印刷」 2 gives sheet 2 and its key as a reprint before the restart did,
    // pixel for pixel, and sheet 2 as it first came out.
    void aSheetComesBackAfterARestartExactly()
    {
        QTemporaryDir home;
        std::vector<QImage> first;
        {
            PictureWindow window(home);
            window.h.form.SpinEdit1->setValue(3);
            window.h.form.CheckBox1->setChecked(true);
            window.h.form.CheckBox3->setChecked(true);
            window.h.form.BitBtns[2]->click(); // 3 numbered sheets of 10, then the key
            QCOMPARE(window.pages.size(), std::size_t(4));
            window.reprint(QStringLiteral("2"));
            QCOMPARE(window.pages.size(), std::size_t(6));
            first = window.pages;
        }

        PictureWindow again(home);
        again.reprint(QStringLiteral("2"));
        QCOMPARE(again.pages.size(), std::size_t(2));
        QVERIFY(again.h.messages.isEmpty());
        QCOMPARE(differingPixels(again.pages[0], first[1]), 0);
        QCOMPARE(differingPixels(again.pages[0], first[4]), 0);
        QCOMPARE(differingPixels(again.pages[1], first[5]), 0); // the key of sheet 2 alone
        QVERIFY(differingPixels(again.pages[0], first[0]) > 0); // a sheet of its own, not any sheet

        // And from the history window, the same.
        HistoryWindow* history = openHistory(again.h);
        QVERIFY(history);
        history->Sheets->setText(QStringLiteral("2"));
        history->ReprintButton->click();
        QCOMPARE(again.pages.size(), std::size_t(4));
        QCOMPARE(differingPixels(again.pages[2], first[1]), 0);
        QCOMPARE(differingPixels(again.pages[3], first[5]), 0);
    }

    // The runs newest first, with what the follow-up learned of their sheets; any run's sheets again,
    // their answers alone, or a new run like it, from the keyboard.
    void theHistoryListsTheRunsAndActsOnTheOneChosen()
    {
        test::RecordingSpooler spooler;
        test::WindowHarness h;
        h.printThrough(spooler, h.scratch.path());
        h.form.SpinEdit1->setValue(2);
        h.form.BitBtns[1]->click(); // 2 sheets of 5
        h.form.SpinEdit1->setValue(3);
        h.form.CheckBox1->setChecked(true);
        h.form.CheckBox3->setChecked(true);
        h.form.BitBtns[2]->click(); // 3 numbered sheets of 10, then the key
        QCOMPARE(spooler.jobs.size(), std::size_t(6));
        for (int job = 0; job < 6; ++job)
            h.jobWatch->setJob(spooler.firstJobId + job, job == 3 ? JobState::Canceled : JobState::Completed);
        QTRY_COMPARE(h.offers.size(), std::size_t(1)); // sheet 2 of the second run
        QTRY_COMPARE(h.form.QuietLine->text(), QStringLiteral("2 枚の印刷が終わりました"));

        HistoryWindow* window = openHistory(h);
        QVERIFY(window);
        QCOMPARE(window->Runs->rowCount(), 2);
        QCOMPARE(cell(window, 0, 2), QStringLiteral("10 問 × 3 枚"));
        QCOMPARE(cell(window, 0, 3), QStringLiteral("Staff Room Laser"));
        QCOMPARE(cell(window, 0, 4), QStringLiteral("別紙"));
        QCOMPARE(cell(window, 0, 5), QStringLiteral("※ 2 枚目"));
        QCOMPARE(cell(window, 1, 2), QStringLiteral("5 問 × 2 枚"));
        QCOMPARE(cell(window, 1, 4), QStringLiteral("なし"));
        QCOMPARE(cell(window, 1, 5), QString());
        // The sheet not printed is the one offered.
        QCOMPARE(window->chosenRow(), 0);
        QCOMPARE(window->Sheets->text(), QStringLiteral("2"));

        // Its answers alone: the key of sheets 2 and 3, one page.
        window->Sheets->setText(QStringLiteral("2-3"));
        window->AnswersButton->click();
        QCOMPARE(spooler.jobs.size(), std::size_t(7));
        QCOMPARE(spooler.jobs[6].title, QStringLiteral("Quorvel answer key 1 of 1"));

        // The older run by the arrow key, its sheet 2 by Enter in the field.
        window->Runs->setFocus();
        QTest::keyClick(window->Runs, Qt::Key_Down);
        QCOMPARE(window->chosenRow(), 1);
        QCOMPARE(window->Sheets->text(), QStringLiteral("1-2"));
        window->Sheets->setText(QStringLiteral("2"));
        QTest::keyClick(window->Sheets, Qt::Key_Return);
        QCOMPARE(spooler.jobs.size(), std::size_t(8));
        QCOMPARE(spooler.jobs[7].title, QStringLiteral("Quorvel worksheet 2 of 2"));
        window->Sheets->setText(QStringLiteral("5"));
        window->ReprintButton->click();
        QCOMPARE(window->Problem->text(),
            QStringLiteral("用紙の番号は 1 から 2 までで、「3, 7-9」のように入れてください。"));
        QCOMPARE(spooler.jobs.size(), std::size_t(8));

        // The newer run's lost sheet saved as a PDF instead: the row then says where it went, and nothing
        // of that run waits any more.
        const QString pdf = h.scratch.filePath(QStringLiteral("sheet2.pdf"));
        h.savePathAsker = [&](const QString&) { return pdf; };
        window->Runs->selectRow(0);
        QCOMPARE(window->Sheets->text(), QStringLiteral("2"));
        window->PdfButton->click();
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(cell(window, 0, 3), QStringLiteral("Staff Room Laser、PDF（sheet2.pdf）"));
        QCOMPARE(cell(window, 0, 5), QString());

        // Every control is named for a screen reader.
        for (const QWidget* control : window->findChildren<QWidget*>()) {
            if (control->isVisible() && control->focusPolicy() != Qt::NoFocus && control->parent() == window)
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }

        // A new run like the older one: its counts and answers set again, new sheets printed.
        h.form.SpinEdit1->setValue(7);
        window->Runs->selectRow(1);
        window->NewRunButton->click();
        QCOMPARE(spooler.jobs.size(), std::size_t(10));
        QCOMPARE(h.form.SpinEdit1->value(), 2);
        QCOMPARE(h.form.SpinEdit2->value(), 5);
        QVERIFY(!h.form.CheckBox1->isChecked());
        QTRY_VERIFY(!h.form.findChild<HistoryWindow*>());
    }

    // Sheets still with the printer when the program ended are followed again in the next session, so
    // that the run is known printed.
    void sheetsLeftWithThePrinterAreFollowedAfterARestart()
    {
        QTemporaryDir home;
        int firstJob = 0;
        {
            test::RecordingSpooler spooler;
            test::WindowHarness h(home.filePath("quorvel.conf"), nullptr, home.filePath("runs"));
            h.printThrough(spooler, h.scratch.path());
            h.form.SpinEdit1->setValue(2);
            h.form.BitBtns[1]->click();
            QCOMPARE(spooler.accepted(), 2);
            firstJob = spooler.firstJobId;
        }

        test::WindowHarness h(home.filePath("quorvel.conf"), nullptr, home.filePath("runs"));
        QCOMPARE(h.history->runs().front().run.sheetsNotDone(), (std::vector<std::int32_t> { 1, 2 }));
        h.jobWatch->setJob(firstJob, JobState::Completed);
        h.jobWatch->setJob(firstJob + 1, JobState::Completed);
        openHistory(h);
        QTRY_VERIFY(h.history->runs().front().run.isSettled());
        QVERIFY(h.offers.empty()); // nothing to tell of an earlier session's run
    }

    // Sheets still print where no run can be kept, and the quiet line says so.
    void anUnwritableHistoryFolderStillPrints()
    {
        QTemporaryDir home;
        QFile file(home.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        test::WindowHarness h(home.filePath("quorvel.conf"), nullptr, home.filePath("file/runs"));
        h.form.SpinEdit1->setValue(2);
        h.form.BitBtns[1]->click();
        QCOMPARE(h.printed.jobNames.size(), std::size_t(2));
        QVERIFY2(h.form.QuietLine->text().startsWith(QStringLiteral("履歴に残せませんでした")),
            qPrintable(h.form.QuietLine->text()));
        // Its sheets can still be printed again while the program runs.
        h.form.ReprintSheets->setText(QStringLiteral("2"));
        h.form.ReprintButton->click();
        QCOMPARE(h.printed.jobNames.size(), std::size_t(3));
    }

    // A run saved as a PDF where no run can be kept: the quiet line says where the PDF went and that the run
    // was not kept, with why, in the one row it has room for (the PDF's path shortened in its middle), and
    // a screen reader hears both in full.
    void aPdfSavedWhereNoRunCanBeKeptSaysBothInTheQuietLine()
    {
        QTemporaryDir home;
        QFile file(home.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        test::RecordingSpooler spooler;
        test::WindowHarness h(home.filePath("quorvel.conf"), nullptr, home.filePath("file/runs"));
        h.printThrough(spooler, h.scratch.path());
        const QString pdf = h.scratch.filePath(QStringLiteral("the sheets of class 6-2 for the week.pdf"));
        h.savePathAsker = [&](const QString&) { return pdf; };
        h.form.SaveAsPdfBox->setChecked(true);
        h.form.BitBtns[1]->click();
        QVERIFY(QFile::exists(pdf));
        QCoreApplication::processEvents(); // the kept runs are read once the run has ended

        const QString saved = QStringLiteral("1 枚を PDF に保存しました。") + pdf;
        const QString notKept = QStringLiteral("履歴に残せませんでした（%1）。").arg(qt_error_string(ENOTDIR));
        QLabel* line = h.form.QuietLine;
        QCOMPARE(line->text(), saved + QLatin1Char('\n') + notKept);
        QVERIFY(!line->isHidden());
        QVERIFY(h.messages.isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), line->text());
        const QString row = quietRow(line->text(), line->fontMetrics(), line->width());
        QVERIFY2(row.startsWith(QStringLiteral("1 枚を PDF に保存しました。")), qPrintable(row));
        QVERIFY2(row.endsWith(QStringLiteral("week.pdf　") + notKept), qPrintable(row));
        QVERIFY(line->fontMetrics().horizontalAdvance(row) <= line->width());
    }

    // Entries named like runs that are none (a link to a FIFO, whose reading would wait for ever) or are a
    // later program's are named once beside what the run said, and hide no run from the history.
    void entriesThatAreNoRunsAreNamedBesideWhatTheRunSaid()
    {
        QTemporaryDir home;
        const QString runs = home.filePath("runs");
        {
            test::WindowHarness h(home.filePath("quorvel.conf"), nullptr, runs);
            h.form.BitBtns[1]->click();
        }
        const QStringList kept = QDir(runs).entryList({ "*.run" });
        QCOMPARE(kept.size(), 1);
        QFile newer(runs + "/" + kept.front());
        QVERIFY(newer.copy(runs + "/later.run"));
        QFile later(runs + "/later.run");
        QVERIFY(
            later.open(QIODevice::ReadWrite) && later.seek(4) && later.putChar(static_cast<char>(KeptRunVersion + 1)));
        later.close();
        QCOMPARE(::mkfifo(QFile::encodeName(home.filePath("fifo")).constData(), 0600), 0);
        QVERIFY(QFile::link(home.filePath("fifo"), runs + "/fifo.run"));

        test::RecordingSpooler spooler;
        test::WindowHarness h(home.filePath("quorvel.conf"), nullptr, runs);
        h.printThrough(spooler, h.scratch.path());
        const QString pdf = h.scratch.filePath(QStringLiteral("sheets.pdf"));
        h.savePathAsker = [&](const QString&) { return pdf; };
        h.form.SaveAsPdfBox->setChecked(true);
        h.form.BitBtns[1]->click();
        QCoreApplication::processEvents();
        QCOMPARE(h.form.QuietLine->text(),
            QStringLiteral("1 枚を PDF に保存しました。") + pdf
                + QStringLiteral(
                    "\n読めない履歴を飛ばしました: fifo.run\nlater.run は新しい版の Quorvel で作られた履歴です"));

        HistoryWindow* window = openHistory(h);
        QVERIFY(window);
        QCOMPARE(window->Runs->rowCount(), 2); // this run and the one before
    }

    // A run written to a file by one history opens in another (another machine, or the web page, whose run
    // files are the same) and prints there as it first came out; a file that is no run, or one of a later
    // program, is refused in the teacher's words and nothing is kept.
    void aRunFileOpensInAnotherHistoryAndABadOneTouchesNothing()
    {
        QTemporaryDir home;
        PictureWindow maker(home);
        maker.h.form.SpinEdit1->setValue(3);
        maker.h.form.CheckBox1->setChecked(true);
        maker.h.form.CheckBox3->setChecked(true);
        maker.h.form.BitBtns[2]->click(); // 3 numbered sheets of 10, then the key
        QCOMPARE(maker.pages.size(), std::size_t(4));
        const QString file = home.filePath("6年2組.quorvel");
        maker.h.runFileAsker = [&](bool, const QString&) { return file; };
        HistoryWindow* written = openHistory(maker.h);
        QVERIFY(written);
        written->WriteFileButton->click();
        QCOMPARE(written->Problem->text(), QString());
        QCOMPARE(maker.h.runFilesAsked.size(), std::size_t(1));
        QVERIFY(maker.h.runFilesAsked[0].save);
        QVERIFY(maker.h.runFilesAsked[0].proposed.endsWith(".quorvel"));
        QFile kept(QDir(home.filePath("runs")).entryInfoList({ "*.run" }).front().filePath());
        QFile exported(file);
        QVERIFY(kept.open(QIODevice::ReadOnly) && exported.open(QIODevice::ReadOnly));
        const QByteArray bytes = exported.readAll();
        QCOMPARE(bytes, kept.readAll());

        QTemporaryDir elsewhere;
        PictureWindow reader(elsewhere);
        QString chosen = file;
        reader.h.runFileAsker = [&](bool, const QString&) { return chosen; };
        HistoryWindow* history = openHistory(reader.h);
        QVERIFY(history);
        history->OpenFileButton->click();
        QCOMPARE(history->Problem->text(), QString());
        QCOMPARE(history->Runs->rowCount(), 1);
        QCOMPARE(history->chosenRow(), 0);
        QCOMPARE(cell(history, 0, 2), QStringLiteral("10 問 × 3 枚"));
        history->Sheets->setText(QStringLiteral("2"));
        history->ReprintButton->click();
        QCOMPARE(reader.pages.size(), std::size_t(2));
        QCOMPARE(differingPixels(reader.pages[0], maker.pages[1]), 0);
        // Opened again, it is the run kept already.
        history->OpenFileButton->click();
        QCOMPARE(history->Runs->rowCount(), 1);

        const QStringList runsBefore = QDir(elsewhere.filePath("runs")).entryList(QDir::Files);
        const auto spoiled = [&bytes](qsizetype at, char value) {
            QByteArray changed = bytes;
            changed[at] = value;
            return changed;
        };
        const struct {
            const char* name;
            QByteArray content;
            QString words;
        } faults[] = {
            { "cut short", bytes.left(bytes.size() - 10), QStringLiteral("bad.quorvel は途中で切れていて、読めません。") },
            { "a byte flipped", spoiled(bytes.size() / 2, static_cast<char>(bytes[bytes.size() / 2] ^ 0x10)),
                QStringLiteral("bad.quorvel は壊れていて、読めません。") },
            { "garbage", QByteArray("%PDF-1.7 not a run"),
                QStringLiteral("bad.quorvel は Quorvel の履歴のファイルではありません。") },
            { "oversized", bytes + QByteArray(MaxKeptRunBytes, '\0'),
                QStringLiteral("bad.quorvel は Quorvel の履歴にしては大きすぎます。") },
            { "a newer version", spoiled(4, static_cast<char>(KeptRunVersion + 1)),
                QStringLiteral("bad.quorvel は新しい版の Quorvel で作られた履歴です。") },
        };
        chosen = elsewhere.filePath("bad.quorvel");
        for (const auto& fault : faults) {
            QFile bad(chosen);
            QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
            bad.write(fault.content);
            bad.close();
            history->OpenFileButton->click();
            QVERIFY2(history->Problem->text() == fault.words, fault.name);
            QCOMPARE(history->Runs->rowCount(), 1);
            QCOMPARE(QDir(elsewhere.filePath("runs")).entryList(QDir::Files), runsBefore);
        }
        // A cancelled dialog says nothing.
        chosen.clear();
        history->OpenFileButton->click();
        QCOMPARE(history->Problem->text(), QString());
    }

    // A spoiled record is named in the quiet line, and the run kept before it still prints again.
    void aSpoiledRecordIsNamedAndHidesNoOtherRun()
    {
        QTemporaryDir home;
        {
            test::WindowHarness h(home.filePath("quorvel.conf"), nullptr, home.filePath("runs"));
            h.form.SpinEdit1->setValue(2);
            h.form.BitBtns[1]->click();
        }
        QFile spoiled(home.filePath("runs/99999999-000000000.run"));
        QVERIFY(spoiled.open(QIODevice::WriteOnly));
        spoiled.write("QVRN\x01 cut short");
        spoiled.close();

        test::WindowHarness h(home.filePath("quorvel.conf"), nullptr, home.filePath("runs"));
        h.form.ReprintSheets->setText(QStringLiteral("1"));
        h.form.ReprintButton->click();
        QCOMPARE(h.printed.jobNames.size(), std::size_t(1));
        QCOMPARE(h.form.QuietLine->text(), QStringLiteral("読めない履歴を飛ばしました: 99999999-000000000.run"));
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
