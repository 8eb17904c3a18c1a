// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told beyond the names of the controls: the window's role, the number
// fields' values and steps, the quiet line's news, and the pace of a run's progress.
#include "fonts.h"
#include "printreport.h"
#include "progresswindow.h"
#include "windowkit.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTest>

using namespace quorvel;
using test::WindowHarness;

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutes(); }

    // A frame, as every application window is, not an unnamed pane.
    void theWindowIsAFrame()
    {
        WindowHarness h;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&h.form);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quorvel ") + TForm1::versionLabel());
    }

    void numberFieldsTellTheirValueBoundsAndSteps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::newRow("作成枚数") << "SpinEdit1" << 1 << 9999 << 1;
        QTest::newRow("答え最大分母") << "SpinEdit4" << 20 << 9999 << 36;
        QTest::newRow("答え最大整数") << "SpinEdit5" << 20 << 9999 << 25;
    }
    void numberFieldsTellTheirValueBoundsAndSteps()
    {
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        WindowHarness h;
        auto* field = h.form.findChild<SpinField*>(name);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(node->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* values = node->valueInterface();
        QVERIFY(values);
        QCOMPARE(values->minimumValue().toInt(), minimum);
        QCOMPARE(values->maximumValue().toInt(), maximum);
        QCOMPARE(values->currentValue().toInt(), value);
        QCOMPARE(node->text(QAccessible::Value), QString::number(value));

        QAccessibleActionInterface* actions = node->actionInterface();
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(field->value(), value + 1);
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(field->value(), std::max(value - 1, minimum));
        // A value set from outside is held to the bounds as typing is.
        values->setCurrentValue(maximum + 1);
        QCOMPARE(field->value(), maximum);
        values->setCurrentValue(minimum - 1);
        QCOMPARE(field->value(), minimum);
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(field->value(), minimum);
    }

    // The quiet line is a status line whose name is its words, shown before they change so that the change
    // is announced (atspi_check hears it); a new run takes away what the last one said.
    void theQuietLineAnnouncesItsNewsAndANewRunClearsIt()
    {
        WindowHarness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(h.form.QuietLine);
        QCOMPARE(line->role(), QAccessible::StatusBar);

        h.form.say(QStringLiteral("もう一度印刷できる用紙がありません。先に印刷してください。"));
        QVERIFY(h.form.QuietLine->isVisible());
        QCOMPARE(line->text(QAccessible::Name),
            QStringLiteral("もう一度印刷できる用紙がありません。先に印刷してください。"));
        QVERIFY(!line->state().invisible);

        QStringList saidDuringTheRun;
        h.generator = [&](ProblemTables&, ProblemType, RandomSource&, AnswerLimits&) {
            saidDuringTheRun << h.form.QuietLine->text();
        };
        h.form.BitBtns[6]->click();
        QCOMPARE(saidDuringTheRun, QStringList { QString() });
        QVERIFY(h.form.QuietLine->isHidden());
    }

    // The line after a run saved as one PDF as asked, and none after any other run.
    void aSavedRunSaysWhereInTheQuietLine()
    {
        PrintRunResult saved;
        saved.sheetsRequested = saved.sheetsHandedOver = 3;
        saved.savedFile = "/home/t/Quorvel-20260401-101500.pdf";
        QCOMPARE(printRunLine(saved, Destination::File),
            QStringLiteral("3 枚を PDF に保存しました。/home/t/Quorvel-20260401-101500.pdf"));
        PrintRunResult keyed = saved;
        keyed.keyPagesRequested = keyed.keyPagesHandedOver = 1;
        QCOMPARE(printRunLine(keyed, Destination::File),
            QStringLiteral("3 枚と答え 1 枚を PDF に保存しました。/home/t/Quorvel-20260401-101500.pdf"));
        // Printed, saved for want of a printer, stopped part way: the message says it, not the line.
        QCOMPARE(printRunLine(saved, Destination::Printer), std::nullopt);
        QCOMPARE(printRunLine(saved, Destination::NoPrinterPdf), std::nullopt);
        PrintRunResult stopped = saved;
        stopped.cancelled = true;
        QCOMPARE(printRunLine(stopped, Destination::File), std::nullopt);
    }

    // A screen reader reads out each change of the count: about 300 sheets in 1.3 s change it no more than
    // twice a second, the bar follows every sheet, and the last count is shown in the end.
    void theProgressCountChangesAtMostTwiceASecond()
    {
        ProgressWindow progress(nullptr, Destination::File);
        QProgressDialog* dialog = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QProgressDialog*>(top))
                dialog = found;
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QProgressBar*>()->accessibleName(), QStringLiteral("保存の進み具合"));

        constexpr int Sheets = 300;
        QElapsedTimer clock;
        clock.start();
        int changes = 0;
        QString shown = dialog->labelText();
        for (int sheet = 1; sheet <= Sheets; ++sheet) {
            progress.sheetDone(sheet, Sheets);
            QCOMPARE(dialog->value(), sheet);
            if (dialog->labelText() != shown) {
                shown = dialog->labelText();
                ++changes;
            }
            QTest::qWait(4);
        }
        const auto halfSeconds = static_cast<int>(clock.elapsed() / 500);
        QVERIFY2(changes <= halfSeconds + 1,
            qPrintable(QStringLiteral("%1 changes in %2 ms").arg(changes).arg(clock.elapsed())));
        QVERIFY(changes >= 1);
        QCOMPARE(progress.text(), QStringLiteral("300 枚中 300 枚目まで保存しました"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->labelText(), progress.text(), 1000);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
