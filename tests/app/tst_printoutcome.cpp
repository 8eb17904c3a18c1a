// What the window tells the user after a print run that did not reach a printer.

#include "form1.h"
#include "form2.h"
#include "qtprinttarget.h"
#include "recordingsurface.h"
#include "testutil.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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
        return JobStatus::failure("Staff Room Laser");
    }
    DrawingSurface& surface() override { return m_surface; }
    JobStatus endJob() override { return JobStatus::success(); }

private:
    RecordingSurface m_surface;
};

} // namespace

class TestPrintOutcome : public QObject {
    Q_OBJECT
    test::OwnTables t;
private slots:
    void aPrinterThatCannotStartIsNamedAndTheWindowStaysUsable()
    {
        TForm1 form(*t);
        TForm2 glyphs;
        form.setGlyphContainer(&glyphs);
        QStringList messages;
        form.setNotifier([&](const QString& m) { messages << m; });
        int targets = 0;
        form.setPrintTargetFactory([&](QPrinter&) {
            ++targets;
            return std::make_unique<RefusingTarget>();
        });
        form.SpinEdit1->setValue(3);

        form.Image19Click();
        QCOMPARE(messages, QStringList { QStringLiteral("印刷を開始できませんでした。\nStaff Room Laser") });
        QVERIFY(!form.busyDotColor());

        form.Image9Click();
        QCOMPARE(targets, 2);
        QCOMPARE(messages.size(), 2);
    }

    void withoutAnyPrinterTheSheetsGoToAPdfAndTheUserIsToldWhere()
    {
        QTemporaryDir folder;
        TForm1 form(*t);
        TForm2 glyphs;
        form.setGlyphContainer(&glyphs);
        QStringList messages;
        form.setNotifier([&](const QString& m) { messages << m; });
        form.setPrintTargetFactory([&](QPrinter& settings) {
            return std::make_unique<QtPrintTarget>(PrinterSettings::from(settings), false, folder.path());
        });
        form.SpinEdit1->setValue(2);

        form.Image17Click();
        QCOMPARE(messages.size(), 1);
        const QString prefix = QStringLiteral("プリンタが見つからないため、PDF ファイルに保存しました。\n");
        QVERIFY(messages[0].startsWith(prefix));
        const QFileInfo pdf(messages[0].mid(prefix.size()));
        QCOMPARE(pdf.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QVERIFY(pdf.fileName().startsWith(QStringLiteral("Quorvel-")));
        QVERIFY(pdf.size() > 1000);
        QVERIFY(!form.busyDotColor());
    }
};

QTEST_MAIN(TestPrintOutcome)
#include "tst_printoutcome.moc"
