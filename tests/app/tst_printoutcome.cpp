// What a print run tells the teacher, and where the sheets end up, when the printer or the disk does not
// do as asked.

#include "form1.h"
#include "form2.h"
#include "printkit.h"
#include "printreport.h"
#include "recordingsurface.h"
#include "testutil.h"
#include "windowkit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quorvel;

namespace {

// A printer that refuses to start any job.
class RefusingTarget final : public PrintTarget {
public:
    int begun = 0;
    PageSize pageSize() override { return { 4961, 7016 }; }
    JobStatus beginJob(const PrintJob&) override
    {
        ++begun;
        return JobStatus::failure("Staff Room Laser", FailureReason::PrinterRefused);
    }
    DrawingSurface& surface() override { return m_surface; }
    JobStatus endJob() override { return JobStatus::success(); }

private:
    RecordingSurface m_surface;
};

// Hands every sheet to a real target and writes down what was drawn on it as well.
class TeeTarget final : public PrintTarget, private DrawingSurface {
public:
    TeeTarget(std::unique_ptr<PrintTarget> real, test::PrintLog& log)
        : m_real(std::move(real))
        , m_log(log)
    {
    }
    PageSize pageSize() override { return m_real->pageSize(); }
    JobStatus beginJob(const PrintJob& job) override
    {
        m_log.sheets.emplace_back();
        return m_real->beginJob(job);
    }
    DrawingSurface& surface() override { return *this; }
    JobStatus endJob() override { return m_real->endJob(); }
    JobStatus finish() override { return m_real->finish(); }
    std::string savedFile() const override { return m_real->savedFile(); }

private:
    void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override
    {
        m_log.sheets.back().stretchDraw(glyph, rect);
        m_real->surface().stretchDraw(glyph, rect);
    }
    void setPenWidth(std::int32_t width) override
    {
        m_log.sheets.back().setPenWidth(width);
        m_real->surface().setPenWidth(width);
    }
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
    {
        m_log.sheets.back().line(x1, y1, x2, y2);
        m_real->surface().line(x1, y1, x2, y2);
    }

    std::unique_ptr<PrintTarget> m_real;
    test::PrintLog& m_log;
};

// 100 rows, so that three sheets of 30 never reach the shuffle and every run draws the same cells.
void fillFixedRows(ProblemTables& tables)
{
    for (std::int32_t k = 1; k <= 100; ++k)
        row(tables.monai, k) = { 0, k % 9 + 1, 11, 0, k % 7 + 1, 13, 1 + k % 2, 0, 1, 2, 0, 0, 0, 0, 0, 0 };
    tables.ValidCount = 100;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPrintOutcome : public QObject {
    Q_OBJECT
    test::OwnTables t;

private slots:
    void aRefusedJobSendsItAndTheRestToOnePdf_data()
    {
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("refuseFrom");
        QTest::addColumn<int>("printed");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした。\n");
        QTest::newRow("all printed: nothing to say") << 3 << 0 << 3 << QString();
        QTest::newRow("refused at job 1")
            << 3 << 1 << 0 << refused + "3 枚中 0 枚を印刷しました。\n残りの 3 枚は PDF ファイルに保存しました。";
        QTest::newRow("refused at job 4 of 5")
            << 5 << 4 << 3 << refused + "5 枚中 3 枚を印刷しました。\n残りの 2 枚は PDF ファイルに保存しました。";
        QTest::newRow("refused at the end of the last job")
            << 3 << 3 << 2 << refused + "3 枚中 2 枚を印刷しました。\n残りの 1 枚は PDF ファイルに保存しました。";
    }
    void aRefusedJobSendsItAndTheRestToOnePdf()
    {
        QFETCH(int, sheets);
        QFETCH(int, refuseFrom);
        QFETCH(int, printed);
        QFETCH(QString, message);
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        spooler.refuseFrom = refuseFrom;
        test::WindowHarness w;
        w.attachGlyphs();
        w.printThrough(spooler, folder.path());
        w.form.SpinEdit1->setValue(sheets);

        w.form.Image19Click();

        QCOMPARE(spooler.accepted(), printed);
        // Nothing more goes to a printer that has refused once.
        QCOMPARE(static_cast<int>(spooler.jobs.size()), refuseFrom == 0 ? sheets : refuseFrom);
        const QStringList saved = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        if (message.isEmpty()) {
            QVERIFY(w.messages.isEmpty());
            QVERIFY(saved.isEmpty());
            return;
        }
        QCOMPARE(saved.size(), 1);
        const QString path = QDir(folder.path()).filePath(saved[0]);
        QVERIFY(saved[0].startsWith("Quorvel-"));
        QCOMPARE(test::pdfPageCount(contents(path)), sheets - printed);
        // The printer as the print service named it: the machine's default printer, or the fake's own name.
        const QString printer = w.form.printerSettings().printerName;
        QCOMPARE(
            w.messages, QStringList { message.arg(printer.isEmpty() ? "Staff Room Laser" : printer) + "\n" + path });
        QVERIFY(!w.form.busyDotColor());
    }

    void aPrinterThatCannotStartIsNamedAndTheWindowStaysUsable()
    {
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        test::WindowHarness w;
        w.attachGlyphs();
        w.printThrough(spooler, folder.path());
        int targets = 0;
        w.form.setPrintTargetFactory([&](Destination, const PrinterSettings&) {
            ++targets;
            return std::make_unique<RefusingTarget>();
        });
        w.form.SpinEdit1->setValue(3);

        w.form.Image19Click();
        QCOMPARE(w.messages.size(), 1);
        QVERIFY(w.messages[0].contains(QStringLiteral("Staff Room Laser")));
        QVERIFY(!w.form.busyDotColor());

        w.form.Image9Click();
        QCOMPARE(targets, 2);
        QCOMPARE(w.messages.size(), 2);
    }

    void withoutAnyPrinterTheSheetsGoToAPdfAndTheUserIsToldWhere()
    {
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        spooler.printerInstalled = false;
        test::WindowHarness w;
        w.attachGlyphs();
        w.printThrough(spooler, folder.path());
        w.form.SpinEdit1->setValue(2);

        w.form.Image17Click();
        QCOMPARE(w.messages.size(), 1);
        const QString prefix = QStringLiteral("プリンタが見つからないため、PDF ファイルに保存しました。\n");
        QVERIFY(w.messages[0].startsWith(prefix));
        const QFileInfo pdf(w.messages[0].mid(prefix.size()));
        QCOMPARE(pdf.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QVERIFY(pdf.fileName().startsWith(QStringLiteral("Quorvel-")));
        QCOMPARE(test::pdfPageCount(contents(pdf.filePath())), 2);
        QVERIFY(spooler.jobs.empty());
        QVERIFY(!w.form.busyDotColor());
    }

    void aFallbackThatCannotBeSavedSaysSoAndLeavesNoFile()
    {
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        spooler.refuseFrom = 2;
        test::WindowHarness w;
        w.attachGlyphs();
        w.printThrough(spooler, folder.filePath("gone"));
        w.form.SpinEdit1->setValue(3);

        w.form.Image9Click();

        QCOMPARE(w.messages.size(), 1);
        QVERIFY2(w.messages[0].contains(QStringLiteral("3 枚中 1 枚を印刷しました。")), qPrintable(w.messages[0]));
        QVERIFY2(w.messages[0].contains(QStringLiteral("保存できませんでした")), qPrintable(w.messages[0]));
        QVERIFY(!w.messages[0].contains(QStringLiteral("保存しました")));
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void aFileChosenInPrinterSetupIsOnlyReplacedWhenTheTeacherSaysSo()
    {
        QTemporaryDir folder;
        const QString chosen = folder.filePath("sheets.pdf");
        for (const bool answer : { false, true }) {
            {
                QFile earlier(chosen);
                QVERIFY(earlier.open(QIODevice::WriteOnly));
                earlier.write("last week's sheets");
            }
            test::RecordingSpooler spooler;
            test::WindowHarness w;
            w.attachGlyphs();
            w.printThrough(spooler, folder.path());
            PrinterSettings settings = w.form.printerSettings();
            settings.outputFileName = chosen;
            w.form.setPrinterSettings(settings);
            QStringList questions;
            w.form.setConfirmer([&](const QString& q) { return questions << q, answer; });
            w.form.SpinEdit1->setValue(2);

            w.form.Image9Click();

            QCOMPARE(questions, QStringList { chosen + QStringLiteral(" は既にあります。上書きしますか？") });
            if (answer) {
                QCOMPARE(test::pdfPageCount(contents(chosen)), 2);
                QVERIFY(w.messages.isEmpty());
            } else {
                QCOMPARE(contents(chosen), QByteArray("last week's sheets"));
                QCOMPARE(w.messages,
                    QStringList { QStringLiteral("印刷を取りやめました。%1 はそのままです。").arg(chosen) });
            }
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "sheets.pdf" });
            QVERIFY(!w.form.busyDotColor());
        }
    }

    // Printer setup opens on the current printer and paper, and a confirm that changes nothing keeps them.
    void printerSetupConfirmedUnchangedKeepsThePaper()
    {
        TForm1 form(*t);
        PrinterSettings letter = form.printerSettings();
        letter.pageLayout
            = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12));
        form.setPrinterSettings(letter);
        for (const bool confirm : { true, false }) {
            QTimer::singleShot(200, [confirm] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                confirm ? dialog->accept() : dialog->reject();
            });
            form.BitBtn25Click();
            const QPageLayout kept = form.printerSettings().pageLayout;
            QVERIFY(kept.pageSize().isEquivalentTo(QPageSize(QPageSize::Letter)));
            QCOMPARE(kept.orientation(), QPageLayout::Landscape);
            QCOMPARE(form.printerSettings().printerName, letter.printerName);
        }
    }

    // 「PDF で保存」: the run becomes one PDF where the teacher says, with the very sheets the printer
    // would have been handed; cancelling the save dialog does nothing at all.
    void pdfModeSavesTheSheetsThePrinterWouldHaveReceived()
    {
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        test::WindowHarness w;
        w.attachGlyphs();
        w.printThrough(spooler, folder.path());
        w.form.setGenerator(
            [](ProblemTables& tables, ProblemType, RandomSource&, AnswerLimits&) { fillFixedRows(tables); });
        test::PrintLog printed, saved;
        w.form.setPrintTargetFactory([&](Destination d, const PrinterSettings& s) -> std::unique_ptr<PrintTarget> {
            if (d == Destination::File)
                return std::make_unique<TeeTarget>(makePrintTarget(d, s, spooler, {}), saved);
            // On the page the printer would have had.
            const QRect page = s.pageLayout.paintRectPixels(PrintResolution);
            return std::make_unique<test::RecordingTarget>(
                printed, test::Refusal {}, PageSize { page.width(), page.height() });
        });
        QStringList proposed;
        QString answer = folder.filePath("class 5-2.pdf");
        w.form.setSavePathAsker([&](const QString& p) { return proposed << p, answer; });
        w.form.SpinEdit1->setValue(3);
        w.form.CheckBox1->setChecked(true);

        w.form.BitBtns[4]->click(); // printed, to compare with
        w.form.CheckBox2->setChecked(true);
        w.form.BitBtns[4]->click();

        QCOMPARE(proposed.size(), 1);
        QVERIFY(QRegularExpression(R"(/Quorvel-\d{8}-\d{6}\.pdf$)").match(proposed[0]).hasMatch());
        QCOMPARE(QFileInfo(proposed[0]).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QCOMPARE(test::pdfPageCount(contents(answer)), 3);
        QCOMPARE(saved.sheets.size(), std::size_t(3));
        QCOMPARE(printed.sheets.size(), std::size_t(3));
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(saved.sheets[i].operations(), printed.sheets[i].operations());
        QVERIFY(spooler.jobs.empty());
        QVERIFY(w.messages.isEmpty());

        // Cancel: no generation, no sheet, no file; the next proposal is in the folder used last.
        int generated = 0;
        w.form.setGenerator([&](ProblemTables&, ProblemType, RandomSource&, AnswerLimits&) { ++generated; });
        answer.clear();
        w.form.BitBtns[4]->click();
        QCOMPARE(generated, 0);
        QCOMPARE(saved.sheets.size(), std::size_t(3));
        QCOMPARE(printed.sheets.size(), std::size_t(3));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "class 5-2.pdf" });
        QVERIFY(w.messages.isEmpty());
    }

    // The words for each reason, and that a run that went as asked says nothing.
    void messagesNameTheReason()
    {
        PrintRunResult full;
        full.sheetsRequested = 4;
        full.status = JobStatus::failure("/media/usb/sheets.pdf", FailureReason::DiskFull);
        QCOMPARE(*printRunMessage(full, Destination::File),
            QStringLiteral("ファイルに保存できませんでした（ディスクの空きがありません）。\n/media/usb/sheets.pdf"));

        PrintRunResult cancelled;
        cancelled.sheetsRequested = 10;
        cancelled.sheetsPrinted = 4;
        cancelled.cancelled = true;
        QCOMPARE(*printRunMessage(cancelled, Destination::Printer),
            QStringLiteral("印刷を中止しました。\n10 枚中 4 枚を印刷しました。"));

        PrintRunResult done;
        done.sheetsRequested = done.sheetsPrinted = 2;
        done.savedFile = "/tmp/x.pdf";
        QVERIFY(!printRunMessage(done, Destination::Printer));
        QVERIFY(!printRunMessage(done, Destination::File));
        QCOMPARE(failureText(FailureReason::FileTooLarge), QStringLiteral("ファイルの大きさの上限を超えました"));
        QCOMPARE(failureText(FailureReason::NoPermission), QStringLiteral("書き込みの権限がありません"));
    }
};

QTEST_MAIN(TestPrintOutcome)
#include "tst_printoutcome.moc"
