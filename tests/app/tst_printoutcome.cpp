// What the window tells the user after a print run that did not reach a printer.

#include "qtprinttarget.h"
#include "windowkit.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using test::WindowHarness;

class TestPrintOutcome : public QObject {
    Q_OBJECT
private slots:
    void aPrinterThatCannotStartIsNamedAndTheWindowStaysUsable()
    {
        WindowHarness h;
        h.attachGlyphs();
        h.refusal = { .beginAt = 1, .device = "Staff Room Laser" };
        h.form.SpinEdit1->setValue(3);

        h.form.Image19Click();
        QCOMPARE(h.messages, QStringList { QStringLiteral("印刷を開始できませんでした。\nStaff Room Laser") });
        QVERIFY(!h.form.busyDotColor());

        h.form.Image9Click();
        QCOMPARE(h.printRuns, 2);
        QCOMPARE(h.messages.size(), 2);
    }

    void withoutAnyPrinterTheSheetsGoToAPdfAndTheUserIsToldWhere()
    {
        QTemporaryDir folder;
        WindowHarness h;
        h.attachGlyphs();
        h.form.setPrintTargetFactory([&](QPrinter& settings) {
            return std::make_unique<QtPrintTarget>(PrinterSettings::from(settings), false, folder.path());
        });
        h.form.SpinEdit1->setValue(2);

        h.form.Image17Click();
        QCOMPARE(h.messages.size(), 1);
        const QString prefix = QStringLiteral("プリンタが見つからないため、PDF ファイルに保存しました。\n");
        QVERIFY(h.messages[0].startsWith(prefix));
        const QFileInfo pdf(h.messages[0].mid(prefix.size()));
        QCOMPARE(pdf.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QVERIFY(pdf.fileName().startsWith(QStringLiteral("Quorvel-")));
        QVERIFY(pdf.size() > 1000);
        QVERIFY(!h.form.busyDotColor());
    }
};

QTEST_MAIN(TestPrintOutcome)
#include "tst_printoutcome.moc"
