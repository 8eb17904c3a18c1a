#include "spinfield.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using quorvel::SpinField;

class TestSpinField : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("afterFocusOut");

        // Read while focused: the text as typed. After focus leaves: brought into the bounds.
        QTest::newRow("in range") << 20 << 9999 << "36" << 36 << 36;
        QTest::newRow("below, typed") << 20 << 9999 << "5" << 5 << 20;
        QTest::newRow("above, typed") << 20 << 9999 << "12000" << 12000 << 9999;
        QTest::newRow("empty reads as minimum") << 20 << 9999 << "" << 20 << 20;
        QTest::newRow("garbage reads as minimum") << 20 << 9999 << "1x" << 20 << 20;
        QTest::newRow("spaces around a number") << 20 << 9999 << " 42 " << 42 << 42;
        QTest::newRow("unbounded keeps negatives") << 0 << 0 << "-3" << -3 << -3;
        QTest::newRow("unbounded empty reads 0") << 0 << 0 << "" << 0 << 0;
        QTest::newRow("unbounded overflow reads 0") << 0 << 0 << "99999999999" << 0 << 0;
    }
    void reading()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, text);
        QFETCH(int, read);
        QFETCH(int, afterFocusOut);

        SpinField field(minimum, maximum, minimum);
        field.findChild<QLineEdit*>()->setText(text);
        QCOMPARE(field.value(), read);

        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &out);
        QCOMPARE(field.value(), afterFocusOut);
        QCOMPARE(field.findChild<QLineEdit*>()->text(), QString::number(afterFocusOut));
    }

    void setValueClamps_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("expected");
        QTest::newRow("below") << 20 << 9999 << 5 << 20;
        QTest::newRow("above") << 20 << 9999 << 12000 << 9999;
        QTest::newRow("sample-set operation") << 1 << 2 << 3 << 2;
        QTest::newRow("unbounded") << 0 << 0 << -7 << -7;
    }
    void setValueClamps()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, set);
        QFETCH(int, expected);
        SpinField field(minimum, maximum, minimum);
        field.setValue(set);
        QCOMPARE(field.value(), expected);
    }

    void arrowsStepByOneWithinBounds()
    {
        SpinField field(20, 9999, 36);
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.value(), 37);
        QTest::keyClick(&field, Qt::Key_Down);
        QTest::keyClick(&field, Qt::Key_Down);
        QCOMPARE(field.value(), 35);

        field.setValue(9999);
        field.stepBy(1);
        QCOMPARE(field.value(), 9999);

        // An out-of-range typed value steps from what was typed, then lands inside the bounds.
        field.findChild<QLineEdit*>()->setText("5");
        field.stepBy(1);
        QCOMPARE(field.value(), 20);

        SpinField unbounded(0, 0, 0);
        unbounded.stepBy(-1);
        QCOMPARE(unbounded.value(), -1);
        unbounded.setValue(std::numeric_limits<int>::max());
        unbounded.stepBy(1);
        QCOMPARE(unbounded.value(), std::numeric_limits<int>::max());
    }
};

QTEST_MAIN(TestSpinField)
#include "tst_spinfield.moc"
