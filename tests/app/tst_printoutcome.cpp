// What a print run tells the teacher, and where the sheets end up, when the printer or the disk does not
// do as asked.

#include "form1.h"
#include "form2.h"
#include "printkit.h"
#include "printreport.h"
#include "recordingsurface.h"
#include "testutil.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPrintOutcome : public QObject {
    Q_OBJECT
    test::OwnTables t;

    // A window printing to spooler, saving what the printer did not take in folder.
    struct Window {
        TForm1 form;
        TForm2 glyphs;
        QStringList messages;
        Window(ProblemTables& tables, Spooler& spooler, const QString& folder)
            : form(tables)
        {
            form.setGlyphContainer(&glyphs);
            form.setNotifier([this](const QString& m) { messages << m; });
            form.setSpooler(&spooler);
            form.setFallbackFolder(folder);
        }
    };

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
        Window w(*t, spooler, folder.path());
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
        Window w(*t, spooler, folder.path());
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
        Window w(*t, spooler, folder.path());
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
        Window w(*t, spooler, folder.filePath("gone"));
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
            Window w(*t, spooler, folder.path());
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
