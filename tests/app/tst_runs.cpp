// SPDX-License-Identifier: GPL-3.0-or-later
// One click, one run: what starts a run, what is dropped while one is in progress, how it is cancelled,
// and which sheet counts are asked about or refused.

#include "printkit.h"
#include "progresswindow.h"
#include "windowkit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>

using namespace quorvel;

namespace {

QPoint centre(QWidget* w) { return w->rect().center(); }

// A click as the window system reports it, through the platform's input path: press, then release,
// the press `gap` ms after the previous event. QTest moves its clock past the double-click interval
// after every release so that its clicks never pair up; a real mouse does not, so the clock is put back.
void platformClick(QWidget* w, int gap)
{
    QWindow* window = w->window()->windowHandle();
    const QPoint pos = w->mapTo(w->window(), centre(w));
    QTest::mousePress(window, Qt::LeftButton, {}, pos, gap);
    QTest::mouseRelease(window, Qt::LeftButton, {}, pos, 5);
    QTest::lastMouseTimestamp -= QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// A run's progress that lets the window's events through between sheets, as the progress window does,
// and queues a close request for the window, as the window system sends it, once sheet closeAt is done.
class ClosingProgress final : public RunProgress {
public:
    ClosingProgress(QWidget& window, std::int32_t closeAt)
        : m_window(window)
        , m_closeAt(closeAt)
    {
    }
    void sheetDone(std::int32_t sheet, std::int32_t) override
    {
        if (sheet == m_closeAt)
            QCoreApplication::postEvent(m_window.windowHandle(), new QCloseEvent);
    }
    bool cancelRequested() override
    {
        QCoreApplication::processEvents();
        return false;
    }

private:
    QWidget& m_window;
    std::int32_t m_closeAt;
};

// The program's progress window, whose words are kept after each sheet.
class WordKeepingProgress final : public RunProgress {
public:
    WordKeepingProgress(QWidget* window, Destination destination, QString& said)
        : m_shown(window, destination)
        , m_said(said)
    {
        m_said = m_shown.text();
    }
    void sheetDone(std::int32_t sheet, std::int32_t sheetCount) override
    {
        m_shown.sheetDone(sheet, sheetCount);
        m_said = m_shown.text();
    }
    bool cancelRequested() override { return m_shown.cancelRequested(); }

private:
    ProgressWindow m_shown;
    QString& m_said;
};

bool aProgressWindowShows(QWidget& window)
{
    const auto* dialog = window.findChild<QProgressDialog*>();
    return dialog && dialog->isVisible();
}

// The program's progress window on a run slow enough for it to show, which queues a close request for
// the main window once sheet closeAt is done, writing down whether the progress window showed then and
// whether any modal window stood in the close request's way.
class SlowClosingProgress final : public RunProgress {
public:
    struct AtClose {
        bool shown = false;
        bool blocked = true;
    };
    SlowClosingProgress(QWidget& window, std::int32_t closeAt, AtClose& atClose)
        : m_shown(&window, Destination::Printer)
        , m_window(window)
        , m_closeAt(closeAt)
        , m_atClose(atClose)
    {
    }
    void sheetDone(std::int32_t sheet, std::int32_t sheetCount) override
    {
        m_shown.sheetDone(sheet, sheetCount);
        QThread::msleep(120);
        if (sheet == m_closeAt) {
            m_atClose.shown = aProgressWindowShows(m_window);
            m_atClose.blocked = QGuiApplication::modalWindow() != nullptr;
            QCoreApplication::postEvent(m_window.windowHandle(), new QCloseEvent);
        }
    }
    bool cancelRequested() override { return m_shown.cancelRequested(); }

private:
    ProgressWindow m_shown;
    QWidget& m_window;
    std::int32_t m_closeAt;
    AtClose& m_atClose;
};

} // namespace

class TestRuns : public QObject {
    Q_OBJECT
private slots:
    void aDoubleClickStartsOneRun()
    {
        test::WindowHarness h;
        h.recordGenerators();
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        QPushButton* ten = h.form.BitBtns[6];

        // Two clicks 80 ms apart: a double-click. The second starts nothing.
        platformClick(ten, 1000);
        platformClick(ten, 80);
        QCOMPARE(h.printRuns, 1);
        // A click well after the double-click interval is a new run.
        platformClick(ten, 1000);
        QCOMPARE(h.printRuns, 2);
        QCOMPARE(h.generated, (std::vector<std::string> { "Image3Click", "Image3Click" }));
    }

    void clicksAndKeysDuringARunAreDroppedNotReplayed()
    {
        test::WindowHarness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        QPushButton* five = h.form.BitBtns[1];
        QPushButton* other = h.form.BitBtns[30];
        int runs = 0;
        h.generator = [&](ProblemTables&, ProblemType, RandomSource&, AnswerLimits&) {
            ++runs;
            // While this run goes on: a click delivered at once, and a click and a key press that wait in
            // the event queue until the run is over, stamped with the time they happened.
            QTest::mouseClick(other, Qt::LeftButton, {}, centre(other), 20);
            QTest::mouseClick(five, Qt::LeftButton, {}, centre(five), 600);
            const ulong now = static_cast<ulong>(QTest::lastMouseTimestamp);
            for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                auto* e = new QMouseEvent(type, QPointF(centre(other)), other->mapToGlobal(QPointF(centre(other))),
                    Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
                e->setTimestamp(now + 10);
                QCoreApplication::postEvent(other, e);
            }
            auto* key = new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, {});
            key->setTimestamp(now + 20);
            QCoreApplication::postEvent(other, key);
            QTest::qWait(700); // the run takes a while
        };
        QTest::mouseClick(five, Qt::LeftButton, {}, centre(five), 1000);
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
        QCOMPARE(h.printRuns, 1);
    }

    void cancelLeavesTheSheetsDoneAndAReadableFile()
    {
        for (const bool toFile : { false, true }) {
            test::WindowHarness h;
            h.recordGenerators();
            QTemporaryDir folder;
            test::RecordingSpooler spooler;
            h.printThrough(spooler, folder.path());
            PrinterSettings settings = h.form.printerSettings();
            settings.printerName = QStringLiteral("Staff Room Laser");
            settings.outputFileName = toFile ? folder.filePath("sheets.pdf") : QString();
            h.form.setPrinterSettings(settings);
            bool progressGone = false, goneWhenTold = false;
            h.progress = [&] { return std::make_unique<test::CancellingProgress>(3, &progressGone); };
            h.notifier = [&](const QString& message) {
                h.messages << message;
                goneWhenTold = progressGone;
            };
            h.form.SpinEdit1->setValue(8);

            h.form.BitBtns[68]->click(); // the 30 button of Image9

            QCOMPARE(h.messages.size(), 1);
            QVERIFY2(goneWhenTold, "the progress window is closed before the message shows");
            if (toFile) {
                QFile pdf(folder.filePath("sheets.pdf"));
                QVERIFY(pdf.open(QIODevice::ReadOnly));
                QCOMPARE(test::pdfPageCount(pdf.readAll()), 3);
                QCOMPARE(h.messages[0],
                    QStringLiteral("印刷を中止しました。\n8 枚中 3 枚を PDF ファイルに保存しました。\n")
                        + folder.filePath("sheets.pdf"));
            } else {
                QCOMPARE(spooler.jobs.size(), std::size_t(3));
                QCOMPARE(h.messages[0], QStringLiteral("印刷を中止しました。\n8 枚中 3 枚をプリンタに送りました。"));
            }
        }
    }

    // The window does not go before the run's message: a close request during a run is a question.
    void aCloseRequestDuringARunIsAskedAndWaitsForTheMessage_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("sheets"); // printed
        QTest::addColumn<QString>("message");
        QTest::newRow("no run: the window closes at once") << false << true << 0 << QString();
        QTest::newRow("yes: the run stops as on 中止, its message shows, then the window closes")
            << true << true << 3 << QStringLiteral("印刷を中止しました。\n8 枚中 3 枚をプリンタに送りました。");
        QTest::newRow("no: the run goes on to its end") << true << false << 8 << QString();
    }
    void aCloseRequestDuringARunIsAskedAndWaitsForTheMessage()
    {
        QFETCH(bool, running);
        QFETCH(bool, answer);
        QFETCH(int, sheets);
        QFETCH(QString, message);
        test::WindowHarness h;
        h.recordGenerators();
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        QStringList questions;
        h.confirmer = [&](const QString& q) { return questions << q, answer; };
        bool openWhenTold = false;
        h.notifier = [&](const QString& m) {
            h.messages << m;
            openWhenTold = h.form.isVisible();
        };
        h.progress = [&] { return std::make_unique<ClosingProgress>(h.form, 3); };
        h.form.SpinEdit1->setValue(8);

        if (running) {
            h.form.BitBtns[1]->click();
        } else {
            QCoreApplication::postEvent(h.form.windowHandle(), new QCloseEvent);
            QCoreApplication::processEvents();
        }

        QCOMPARE(static_cast<int>(h.printed.sheets.size()), sheets);
        QCOMPARE(questions, running ? QStringList { QStringLiteral("印刷中です。中止しますか？") } : QStringList());
        QCOMPARE(h.messages, message.isEmpty() ? QStringList() : QStringList { message });
        if (!message.isEmpty())
            QVERIFY2(openWhenTold, "the window is still there when the run's message shows");
        QCOMPARE(h.form.isVisible(), running && !answer);

        // A run after a declined close is not stopped by it.
        if (running && !answer) {
            h.form.BitBtns[1]->click();
            QCOMPARE(static_cast<int>(h.printed.sheets.size()), 16);
        }
    }

    // A run stopped before its first page made nothing: no sheet, no file, and no failure is told.
    void aRunStoppedBeforeItsFirstPageSaysNothingWasMade_data()
    {
        QTest::addColumn<bool>("saveAsPdf");
        QTest::addColumn<bool>("duringSaveDialog"); // else at the run's first question whether to go on
        QTest::addColumn<QString>("message");
        const QString nothingSaved = QStringLiteral("中止しました。何も保存していません。");
        QTest::newRow("printer") << false << false << QStringLiteral("中止しました。何も印刷していません。");
        QTest::newRow("PDF で保存") << true << false << nothingSaved;
        QTest::newRow("PDF で保存, stopped while the save dialog was open") << true << true << nothingSaved;
    }
    void aRunStoppedBeforeItsFirstPageSaysNothingWasMade()
    {
        QFETCH(bool, saveAsPdf);
        QFETCH(bool, duringSaveDialog);
        QFETCH(QString, message);
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        test::WindowHarness h;
        h.recordGenerators();
        h.printThrough(spooler, folder.path());
        h.savePathAsker = [&](const QString&) {
            // As SIGTERM just after the dialog's Return.
            if (duringSaveDialog)
                h.form.stopRun();
            return folder.filePath("sheets.pdf");
        };
        h.progress = [] { return std::make_unique<test::CancellingProgress>(-1); }; // 中止 before the first sheet
        h.form.SpinEdit1->setValue(8);
        h.form.SaveAsPdfBox->setChecked(saveAsPdf);

        h.form.BitBtns[1]->click();

        QCOMPARE(h.messages, QStringList { message });
        QCOMPARE(spooler.jobs.size(), std::size_t(0));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // 「再印刷」 of many sheets is asked about as a new run of as many is.
    void aLargeReprintIsAskedFirst()
    {
        test::WindowHarness h;
        h.recordGenerators();
        h.form.SpinEdit1->setValue(120);
        bool answer = true;
        h.confirmer = [&](const QString& q) { return h.questions << q, answer; };
        h.form.BitBtns[1]->click();
        QCOMPARE(h.printed.sheets.size(), std::size_t(120));

        answer = false;
        for (const char* list : { "1-100", "1-101" }) {
            h.form.ReprintSheets->setText(QString::fromLatin1(list));
            h.form.ReprintButton->click();
        }

        QCOMPARE(h.questions,
            QStringList({ QStringLiteral("120 枚印刷します。よろしいですか？"),
                QStringLiteral("101 枚印刷します。よろしいですか？") }));
        QCOMPARE(h.printed.sheets.size(), std::size_t(220));
    }

    // While the progress window shows, the main window still hears a close request (the window system
    // drops those of a window under a modal one), and the question takes the input.
    void aCloseRequestWhileTheProgressWindowShowsIsAsked()
    {
        test::WindowHarness h;
        h.recordGenerators();
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        bool questionBlocked = true;
        h.confirmer = [&](const QString& q) {
            h.questions << q;
            questionBlocked = QGuiApplication::modalWindow() != nullptr;
            return true;
        };
        SlowClosingProgress::AtClose atClose;
        h.progress = [&] { return std::make_unique<SlowClosingProgress>(h.form, 6, atClose); };
        h.form.SpinEdit1->setValue(10);

        h.form.BitBtns[1]->click();

        QVERIFY2(atClose.shown, "the progress window shows when the close request comes");
        QVERIFY2(!atClose.blocked, "no modal window drops the close request");
        QVERIFY2(!questionBlocked, "nothing modal stands over the question");
        QCOMPARE(h.questions, QStringList { QStringLiteral("印刷中です。中止しますか？") });
        QCOMPARE(h.messages, QStringList { QStringLiteral("印刷を中止しました。\n10 枚中 6 枚をプリンタに送りました。") });
        QVERIFY(!h.form.isVisible());
    }

    // A close request right after the save dialog's Return is asked before the first sheet; the progress
    // window does not come up over the question while it waits for an answer.
    void aCloseRequestRightAfterTheSaveDialogIsAskedAlone()
    {
        QTemporaryDir folder;
        test::WindowHarness h;
        h.recordGenerators();
        test::RecordingSpooler spooler;
        h.printThrough(spooler, folder.path());
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        h.savePathAsker = [&](const QString&) {
            QCoreApplication::postEvent(h.form.windowHandle(), new QCloseEvent);
            return folder.filePath("sheets.pdf");
        };
        bool coveredWhileAsked = true;
        h.confirmer = [&](const QString& q) {
            h.questions << q;
            QTest::qWait(800); // longer than the progress window waits before it shows
            coveredWhileAsked = aProgressWindowShows(h.form) || QGuiApplication::modalWindow() != nullptr;
            return true;
        };
        h.progress = [&] { return std::make_unique<ProgressWindow>(&h.form, Destination::File); };
        h.form.SpinEdit1->setValue(8);
        h.form.SaveAsPdfBox->setChecked(true);

        h.form.BitBtns[1]->click();

        QCOMPARE(h.questions, QStringList { QStringLiteral("印刷中です。中止しますか？") });
        QVERIFY2(!coveredWhileAsked, "the question is the only window that takes input");
        QCOMPARE(h.messages, QStringList { QStringLiteral("中止しました。何も保存していません。") });
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!h.form.isVisible());
    }

    // The row of sheet choices reaches the sheets: the school's header with 6 年 2 組 (学年 and 組 only while
    // it is ticked), and large print.
    void sheetChoicesReachTheSheets()
    {
        const auto firstSheet = [](bool school, bool large) {
            test::WindowHarness h;
            h.recordGenerators();
            h.form.GradeField->setValue(6);
            h.form.ClassField->setValue(2);
            h.form.SchoolFormBox->setChecked(school);
            h.form.LargePrintBox->setChecked(large);
            h.form.setCountPerSheet(10);
            h.form.printWorksheets();
            return h.printed.sheets.at(0).operations();
        };
        const auto has = [](const std::vector<std::string>& ops, const std::string& start) {
            return std::ranges::any_of(ops, [&](const std::string& op) { return op.starts_with(start); });
        };
        const std::vector<std::string> plain = firstSheet(false, false);
        const std::vector<std::string> school = firstSheet(true, false);
        QVERIFY(!has(plain, "glyph symbol 11 "));
        QVERIFY(has(school, "glyph symbol 11 ")); // 年
        QVERIFY(has(school, "glyph digit 6 "));
        QVERIFY(has(school, "glyph symbol 14 ")); // the score box's ／
        QVERIFY(firstSheet(false, true) != plain);
        // Without the school's form nothing of it shows, whatever 学年 and 組 hold.
        QCOMPARE(firstSheet(false, false), plain);
    }

    // 「1 枚ずつのファイル」: the name chosen in the save dialog names a file per sheet and one for the key, in
    // its folder. Files of those names are asked about once for the run; the message names the folder and
    // the number of files.
    void aFilePerSheetIsAskedAboutOnceAndTold()
    {
        for (const bool replace : { true, false }) {
            QTemporaryDir folder;
            {
                QFile earlier(folder.filePath("6年2組-02.pdf"));
                QVERIFY(earlier.open(QIODevice::WriteOnly));
                earlier.write("last week's sheet");
                QFile other(folder.filePath("6年2組-こたえ.pdf"));
                QVERIFY(other.open(QIODevice::WriteOnly));
            }
            test::RecordingSpooler spooler;
            test::WindowHarness h;
            h.printThrough(spooler, folder.path());
            QStringList proposed;
            h.savePathAsker = [&](const QString& p) {
                proposed << p;
                // No to replacing: the dialog again, and then cancel.
                return proposed.size() == 1 ? folder.filePath("6年2組.pdf") : QString();
            };
            QStringList questions;
            h.confirmer = [&](const QString& q) { return questions << q, replace; };
            h.form.SpinEdit1->setValue(3);
            h.form.CheckBox1->setChecked(true);
            h.form.CheckBox3->setChecked(true);
            h.form.SaveAsPdfBox->setChecked(true);
            h.form.FilesPerSheetBox->setChecked(true);
            h.form.SchoolFormBox->setChecked(true);
            h.form.GradeField->setValue(6);
            h.form.ClassField->setValue(2);

            h.form.BitBtns[1]->click();

            QCOMPARE(questions,
                QStringList {
                    QStringLiteral("%1 には「6年2組-02.pdf」など、同じ名前のファイルが 2 個あります。上書きしますか？")
                        .arg(folder.path()) });
            const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
            if (!replace) {
                QCOMPARE(proposed.size(), 2);
                QCOMPARE(h.printRuns, 0);
                QCOMPARE(files, (QStringList { "6年2組-02.pdf", "6年2組-こたえ.pdf" }));
                continue;
            }
            QCOMPARE(files, (QStringList { "6年2組-01.pdf", "6年2組-02.pdf", "6年2組-03.pdf", "6年2組-こたえ.pdf" }));
            for (const QString& name : files) {
                QFile file(folder.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(test::pdfPageCount(file.readAll()), 1);
            }
            QCOMPARE(
                h.messages, QStringList { QStringLiteral("4 個の PDF ファイルを保存しました。\n") + folder.path() });
            // Nothing went to the printer.
            QCOMPARE(spooler.jobs.size(), 0u);
        }
    }

    // The save dialog comes back after いいえ to replacing a file, until a name is agreed or it is cancelled.
    void noToReplacingAFileOpensTheSaveDialogAgain()
    {
        struct Case {
            const char* name;
            QStringList chosen; // in the save dialog, one per opening; "" cancels
            QList<bool> replace; // the answers to 上書きしますか？
            const char* savedAs; // nullptr: no run
        };
        const Case cases[] = {
            { "no, no, then a new name", { "old.pdf", "old.pdf", "new.pdf" }, { false, false }, "new.pdf" },
            { "no, then cancel", { "old.pdf", "" }, { false }, nullptr },
            { "yes at once", { "old.pdf" }, { true }, "old.pdf" },
        };
        for (const Case& c : cases) {
            QTemporaryDir folder;
            const QString old = folder.filePath("old.pdf");
            {
                QFile earlier(old);
                QVERIFY(earlier.open(QIODevice::WriteOnly));
                earlier.write("last week's sheets");
            }
            test::RecordingSpooler spooler;
            test::WindowHarness h;
            h.printThrough(spooler, folder.path());
            QStringList proposed;
            h.savePathAsker = [&](const QString& p) {
                proposed << p;
                const QString name = c.chosen.value(proposed.size() - 1);
                return name.isEmpty() ? QString() : folder.filePath(name);
            };
            QStringList questions;
            h.confirmer = [&](const QString& q) { return questions << q, c.replace.value(questions.size() - 1); };
            h.form.SpinEdit1->setValue(2);
            h.form.SaveAsPdfBox->setChecked(true);

            h.form.BitBtns[1]->click();

            QVERIFY2(proposed.size() == c.chosen.size(), c.name);
            QVERIFY2(proposed.count(proposed.value(0)) == proposed.size(), c.name); // the same proposal each time
            QVERIFY2(questions.size() == c.replace.size(), c.name);
            QVERIFY2(h.printRuns == (c.savedAs ? 1 : 0), c.name);
            QVERIFY2(h.messages.isEmpty(), c.name);
            QFile oldFile(old);
            QVERIFY(oldFile.open(QIODevice::ReadOnly));
            const QByteArray oldContents = oldFile.readAll();
            const QString savedAs = QString::fromUtf8(c.savedAs ? c.savedAs : "");
            QVERIFY2((test::pdfPageCount(oldContents) == 2) == (savedAs == "old.pdf"), c.name);
            QVERIFY2(QFile::exists(folder.filePath("new.pdf")) == (savedAs == "new.pdf"), c.name);
        }
    }

    // The progress window says saved, not printed, while the sheets go into a file.
    void theProgressSaysWhereTheSheetsGo_data()
    {
        QTest::addColumn<bool>("saveAsPdf");
        QTest::addColumn<bool>("printerInstalled");
        QTest::addColumn<Destination>("destination");
        QTest::addColumn<QString>("said");
        QTest::newRow("printer") << false << true << Destination::Printer
                                 << QStringLiteral("3 枚中 3 枚目までプリンタに送りました");
        QTest::newRow("PDF で保存") << true << true << Destination::File
                                    << QStringLiteral("3 枚中 3 枚目まで保存しました");
        QTest::newRow("no printer on the system")
            << false << false << Destination::NoPrinterPdf << QStringLiteral("3 枚中 3 枚目まで保存しました");
    }
    void theProgressSaysWhereTheSheetsGo()
    {
        QFETCH(bool, saveAsPdf);
        QFETCH(bool, printerInstalled);
        QFETCH(Destination, destination);
        QFETCH(QString, said);
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        spooler.printerInstalled = printerInstalled;
        test::WindowHarness h;
        h.recordGenerators();
        h.printThrough(spooler, folder.path());
        h.savePathAsker = [&](const QString&) { return folder.filePath("sheets.pdf"); };
        QString last;
        QStringList first;
        h.progress = [&] {
            auto progress = std::make_unique<WordKeepingProgress>(&h.form, *h.progressDestination, last);
            first << last;
            return progress;
        };
        h.form.SpinEdit1->setValue(3);
        h.form.SaveAsPdfBox->setChecked(saveAsPdf);

        h.form.BitBtns[1]->click();

        QCOMPARE(h.progressDestination, std::optional<Destination>(destination));
        QCOMPARE(first,
            QStringList { destination == Destination::Printer ? QStringLiteral("印刷しています")
                                                              : QStringLiteral("保存しています") });
        QCOMPARE(last, said);
    }

    void sheetCountsAreReadAsMeantAndLargeOnesAsked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("sheets"); // printed
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        const QString refuse = QStringLiteral("作成枚数を 1 以上にしてください。");
        const QString tooMany = QStringLiteral("作成枚数は 9999 枚までにしてください。");
        QTest::newRow("full-width digits") << QStringLiteral("１０") << true << 10 << QString() << QString();
        QTest::newRow("full-width with a space") << QStringLiteral("１ ０") << true << 10 << QString() << QString();
        QTest::newRow("zero") << QStringLiteral("0") << true << 0 << QString() << refuse;
        QTest::newRow("negative") << QStringLiteral("-3") << true << 0 << QString() << refuse;
        // Text that is no number reads as the field's least count, as in the limit fields.
        QTest::newRow("not a number") << QStringLiteral("abc") << true << 1 << QString() << QString();
        QTest::newRow("100 prints unasked") << QStringLiteral("100") << true << 100 << QString() << QString();
        QTest::newRow("101 is asked, no")
            << QStringLiteral("101") << false << 0 << QStringLiteral("101 枚印刷します。よろしいですか？") << QString();
        QTest::newRow("101 is asked, yes") << QStringLiteral("101") << true << 101
                                           << QStringLiteral("101 枚印刷します。よろしいですか？") << QString();
        // The most the kept settings keep is still a count the teacher may mean.
        QTest::newRow("9999 is asked") << QStringLiteral("9999") << false << 0
                                       << QStringLiteral("9999 枚印刷します。よろしいですか？") << QString();
        QTest::newRow("10000 names the limit") << QStringLiteral("10000") << true << 0 << QString() << tooMany;
        // A number too large to read is the most the field holds.
        QTest::newRow("a pasted number too large to read is the most, asked")
            << QStringLiteral("99999999999999999999") << false << 0
            << QStringLiteral("9999 枚印刷します。よろしいですか？") << QString();
    }
    void sheetCountsAreReadAsMeantAndLargeOnesAsked()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(int, sheets);
        QFETCH(QString, question);
        QFETCH(QString, message);
        test::WindowHarness h;
        h.recordGenerators();
        QStringList questions;
        h.confirmer = [&](const QString& q) { return questions << q, answer; };
        h.form.SpinEdit1->findChild<QLineEdit*>()->setText(typed);

        h.form.BitBtns[1]->click();

        QCOMPARE(static_cast<int>(h.printed.sheets.size()), sheets);
        QCOMPARE(h.generated.size(), std::size_t(sheets > 0 ? 1 : 0));
        QCOMPARE(questions, question.isEmpty() ? QStringList() : QStringList { question });
        QCOMPARE(h.messages, message.isEmpty() ? QStringList() : QStringList { message });
    }
};

QTEST_MAIN(TestRuns)
#include "tst_runs.moc"
