// One click, one run: what starts a run, what is dropped while one is in progress, how it is cancelled,
// and which sheet counts are asked about or refused.

#include "printkit.h"
#include "windowkit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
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

            h.form.Image9Click();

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
                QCOMPARE(h.messages[0], QStringLiteral("印刷を中止しました。\n8 枚中 3 枚を印刷しました。"));
            }
        }
    }

    void sheetCountsAreReadAsMeantAndLargeOnesAsked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("sheets"); // printed
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        const QString refuse = QStringLiteral("作成枚数を 1 以上にしてください。");
        QTest::newRow("full-width digits") << QStringLiteral("１０") << true << 10 << QString() << QString();
        QTest::newRow("full-width with a space") << QStringLiteral("１ ０") << true << 10 << QString() << QString();
        QTest::newRow("zero") << QStringLiteral("0") << true << 0 << QString() << refuse;
        QTest::newRow("negative") << QStringLiteral("-3") << true << 0 << QString() << refuse;
        QTest::newRow("not a number") << QStringLiteral("abc") << true << 0 << QString() << refuse;
        QTest::newRow("100 prints unasked") << QStringLiteral("100") << true << 100 << QString() << QString();
        QTest::newRow("101 is asked, no")
            << QStringLiteral("101") << false << 0 << QStringLiteral("101 枚印刷します。よろしいですか？") << QString();
        QTest::newRow("101 is asked, yes") << QStringLiteral("101") << true << 101
                                           << QStringLiteral("101 枚印刷します。よろしいですか？") << QString();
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
