// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the program's own window as a teacher would and checks what the real print service made of
// it. Needs cupsd with the cups-pdf queue "PDF" as the default printer (scripts/start-cups.sh).

#include "cupsspooler.h"
#include "form1.h"
#include "form2.h"
#include "tables.h"
#include "testutil.h"
#include "windowkit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

namespace {

QDir pdfFolder() { return QDir(QDir::homePath() + QStringLiteral("/PDF")); }

// The files cups-pdf wrote for the jobs this test prints: two-sheet runs ("Quorvel worksheet 1 of 2" ...),
// and three sheets with a key of one page ("Quorvel answer key 1 of 1"). The print service tests print
// three sheets too, but never alongside this test.
QStringList pdfs()
{
    return pdfFolder().entryList(
        { QStringLiteral("Quorvel_worksheet_?_of_2*.pdf"), QStringLiteral("Quorvel_worksheet_?_of_3*.pdf"),
            QStringLiteral("Quorvel_answer_key_1_of_1*.pdf") },
        QDir::Files, QDir::Name);
}

// cups-pdf writes its files a moment after the job was handed over.
QStringList waitForNewPdfs(const QStringList& before, int expected)
{
    QElapsedTimer timer;
    timer.start();
    QStringList fresh;
    while (timer.elapsed() < 60000) {
        fresh.clear();
        for (const QString& name : pdfs())
            if (!before.contains(name))
                fresh << name;
        if (fresh.size() >= expected) {
            QTest::qWait(500); // let the last file be written out
            break;
        }
        QTest::qWait(200);
    }
    return fresh;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

int pageCount(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), { pdf });
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The number of fraction bars on each bar line of the problem area, top to bottom. A bar is a
// horizontal dark run much longer than any stroke of a digit or sign.
QList<int> barsPerLine(const QImage& page)
{
    const int minimumRun = page.width() / 40;
    QList<int> lines;
    int previousRuns = 0;
    // Below the header band and above the answer strip.
    for (int y = page.height() / 10; y < page.height() * 6 / 10; ++y) {
        int runs = 0, length = 0;
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 160) {
                ++length;
            } else {
                runs += length >= minimumRun;
                length = 0;
            }
        }
        runs += length >= minimumRun;
        if (runs > 0 && previousRuns == 0)
            lines << runs;
        previousRuns = runs;
    }
    return lines;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
    test::OwnTables t;
private slots:
    void init()
    {
        m_before = pdfs();
        m_jobsSent = 0;
    }

    // cups-pdf keeps a PDF of every job it receives. Remove this test's own, passed or failed, once they
    // have landed; any from before the test stay.
    void cleanup()
    {
        QStringList kept;
        for (const QString& name : waitForNewPdfs(m_before, m_jobsSent)) {
            if (!pdfFolder().remove(name))
                kept << name;
        }
        QVERIFY2(kept.isEmpty(), qPrintable(kept.join(QStringLiteral(", "))));
    }

    void countButtonPrintsOneJobPerSheetOnTheRealQueue()
    {
        QTemporaryDir folder;
        CupsSpooler cups;
        test::WindowHarness h;
        h.printThrough(cups, folder.path());
        h.systemPrinter = PrinterSettings::from(QPrinter(QPrinter::HighResolution)); // as the program asks
        h.attachGlyphs();
        TForm1& form = h.form;
        const QStringList& messages = h.messages;
        const test::OwnTables& t = h.t;
        form.show();

        // Two sheets with answers, then the 10 button of fraction × fraction.
        form.SpinEdit1->setValue(2);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QVERIFY(form.CheckBox1->isChecked());
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn6")), Qt::LeftButton);
        m_jobsSent = 2;

        QVERIFY(t->ValidCount > 10);
        for (std::int32_t i = 0; i < t->ValidCount; ++i) {
            QCOMPARE(t->monai[static_cast<std::size_t>(i)].AWhole, 0);
            QCOMPARE(t->monai[static_cast<std::size_t>(i)].BWhole, 0);
        }
        QVERIFY(!form.busyDotColor());
        // A message here means the queue was not there (the sheets went to a fallback PDF) or refused.
        QCOMPARE(messages, QStringList());

        const QStringList fresh = waitForNewPdfs(m_before, m_jobsSent);
        QCOMPARE(fresh.size(), 2);
        for (const QString& name : fresh)
            QCOMPARE(pageCount(pdfFolder().filePath(name)), 1);

        QTemporaryDir dir;
        const QString prefix = dir.filePath(QStringLiteral("sheet"));
        run(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdfFolder().filePath(fresh.first()), prefix });
        const QImage page(prefix + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // Fraction × fraction: every problem shows two bars side by side on its bar line.
        const QList<int> lines = barsPerLine(page);
        QVERIFY2(lines.size() >= 5, qPrintable(QString::number(lines.size())));
        for (int bars : lines)
            QCOMPARE(bars, 2);
    }

    // 「答えつき」 and 「答えは別紙」, 3 sheets and a 20 button: three one-page sheet jobs, then the key of the
    // three as one one-page job of its own.
    void theKeyComesAfterTheSheetsAsAJobOfItsOwn()
    {
        QTemporaryDir folder;
        CupsSpooler cups;
        test::WindowHarness h;
        h.printThrough(cups, folder.path());
        h.systemPrinter = PrinterSettings::from(QPrinter(QPrinter::HighResolution));
        h.attachGlyphs();
        TForm1& form = h.form;
        form.show();
        form.SpinEdit1->setValue(3);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QTest::mouseClick(form.CheckBox3, Qt::LeftButton);
        QVERIFY(form.CheckBox3->isChecked());
        QTest::mouseClick(form.BitBtns[3], Qt::LeftButton); // a 20 button
        m_jobsSent = 4;
        QCOMPARE(h.messages, QStringList());

        const QStringList fresh = waitForNewPdfs(m_before, m_jobsSent);
        QCOMPARE(fresh.size(), 4);
        for (const char* job : { "Quorvel_worksheet_1_of_3_", "Quorvel_worksheet_2_of_3_", "Quorvel_worksheet_3_of_3_",
                 "Quorvel_answer_key_1_of_1_" }) {
            QStringList named;
            for (const QString& name : fresh)
                if (name.startsWith(QLatin1String(job)))
                    named << name;
            QVERIFY2(named.size() == 1, job);
            QCOMPARE(pageCount(pdfFolder().filePath(named[0])), 1);
        }
    }

    // With the queue refusing jobs, the first job is refused and nothing more is sent: the three sheets
    // land in one readable PDF in the fallback folder, and the message names it.
    void aRefusingQueueLeavesTheSheetsInOnePdf()
    {
        QTemporaryDir folder;
        QCOMPARE(QProcess::execute(QStringLiteral("cupsreject"), { QStringLiteral("PDF") }), 0);
        struct Accept {
            ~Accept() { QProcess::execute(QStringLiteral("cupsaccept"), { QStringLiteral("PDF") }); }
        } acceptAgain;

        CupsSpooler cups;
        test::WindowHarness h;
        h.printThrough(cups, folder.path());
        h.attachGlyphs();
        TForm1& form = h.form;
        const QStringList& messages = h.messages;
        form.show();
        form.SpinEdit1->setValue(3);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn3")), Qt::LeftButton); // a 20 button

        const QStringList saved = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(saved.size(), 1);
        const QString path = QDir(folder.path()).filePath(saved[0]);
        QCOMPARE(pageCount(path), 3);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QStringLiteral("3 枚中 0 枚をプリンタに送りました。")), qPrintable(messages[0]));
        QVERIFY2(messages[0].endsWith(QStringLiteral("残りの 3 枚は PDF ファイルに保存しました。\n") + path),
            qPrintable(messages[0]));
    }

private:
    QStringList m_before;
    int m_jobsSent = 0;
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
