// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"
#include "spinfield.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using quorvel::SpinField;

namespace {
// A window behind the fields that counts the wheel events passed on to it.
class WheelCatcher : public QWidget {
public:
    // Goes up only when the field under the wheel leaves the event unaccepted, since Qt then
    // passes it on to the parent. The count so tells a refused turn from a taken one.
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
};

// Delivered as the window system delivers a turn of the wheel, so Qt's wheel-focus rules apply too.
void turnWheelOver(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    // Qt gives focus by wheel only for spontaneous events, and an event built in code is not one
    // until marked. Without the mark, the check that the other field gains no focus would pass
    // whatever its focus policy.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // QApplication::sendEvent would clear the spontaneous mark again, so notify is called
    // directly.
    qApp->notify(widget, &event);
}
}

// Drives the field through its inner QLineEdit, key clicks and direct calls. The bounds are given
// as minimum and maximum, and 0 with 0 stands for no bounds, not for a range holding only 0: the
// rows with -3 and -7 rest on that.
class TestSpinField : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quorvel::installFontSubstitutes(); }

    void reading_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("afterFocusOut");
        // The results expected of an unbounded field when the digits exceed an int: the reading
        // stops at the end of the type instead of wrapping round.
        constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();

        // Read while focused: the text as typed. After focus leaves: brought into the bounds.
        QTest::newRow("in range") << 20 << 9999 << "36" << 36 << 36;
        QTest::newRow("below, typed") << 20 << 9999 << "5" << 5 << 20;
        QTest::newRow("above, typed") << 20 << 9999 << "12000" << 12000 << 9999;
        QTest::newRow("empty reads as minimum") << 20 << 9999 << "" << 20 << 20;
        QTest::newRow("garbage reads as minimum") << 20 << 9999 << "1x" << 20 << 20;
        QTest::newRow("spaces around a number") << 20 << 9999 << " 42 " << 42 << 42;
        QTest::newRow("unbounded keeps negatives") << 0 << 0 << "-3" << -3 << -3;
        QTest::newRow("unbounded empty reads 0") << 0 << 0 << "" << 0 << 0;
        // Digits too many for an int are a very large number, as pasted: the bound it is beyond, like typed 12000.
        QTest::newRow("pasted too large to read") << 20 << 9999 << "99999999999" << 9999 << 9999;
        QTest::newRow("pasted too small to read") << 20 << 9999 << "-99999999999" << 20 << 20;
        QTest::newRow("pasted longer than any integer") << 20 << 9999 << QString(40, u'9') << 9999 << 9999;
        QTest::newRow("full-width, too large to read") << 20 << 9999 << "９９９９９９９９９９９" << 9999 << 9999;
        QTest::newRow("unbounded, too large to read") << 0 << 0 << "99999999999" << Max << Max;
        QTest::newRow("unbounded, too small to read") << 0 << 0 << "-99999999999" << Min << Min;
        QTest::newRow("sign alone reads as minimum") << 20 << 9999 << "-" << 20 << 20;
        // As a Japanese input method types them, and as text pasted from elsewhere arrives.
        QTest::newRow("full-width digits") << 20 << 9999 << "１０" << 10 << 20;
        // Spaces are dropped inside the number as well as around it: 1, an ideographic space and 0
        // read as 10, while the letter in 1x makes the whole text garbage.
        QTest::newRow("full-width digits, ideographic space") << 0 << 0 << "１\u3000０" << 10 << 10;
        QTest::newRow("full-width digits, ASCII space") << 0 << 0 << "１ ０" << 10 << 10;
        QTest::newRow("pasted line break") << 0 << 0 << "10\n" << 10 << 10;
        QTest::newRow("full-width minus") << 0 << 0 << "－３" << -3 << -3;
        QTest::newRow("letters read as minimum") << 20 << 9999 << "abc" << 20 << 20;
        QTest::newRow("zero") << 0 << 0 << "0" << 0 << 0;
    }
    void reading()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, text);
        QFETCH(int, read);
        QFETCH(int, afterFocusOut);

        SpinField field(minimum, maximum, minimum);
        // Text set here counts as typed but not yet left: value() reads 5 as 5 even though the
        // minimum is 20.
        field.findChild<QLineEdit*>()->setText(text);
        QCOMPARE(field.value(), read);

        // Sent straight to the field, the event needs no window or real focus. It is where 5
        // becomes 20 and 12000 becomes 9999, in the value and in the text shown.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &out);
        QCOMPARE(field.value(), afterFocusOut);
        QCOMPARE(field.findChild<QLineEdit*>()->text(), QString::number(afterFocusOut));
    }

    void everyChangeOfTheTextIsAnnounced()
    {
        // What the kept settings save: each keystroke's reading, and values set from code, once each.
        SpinField field(20, 9999, 36);
        QSignalSpy changes(&field, &SpinField::valueChanged);
        field.findChild<QLineEdit*>()->selectAll();
        // The selection makes the first key replace 36, so the readings are 1, 12, 120, 1200 and
        // 12000, announced unclamped.
        QTest::keyClicks(&field, "12000");
        // value() still gives the typed 12000; setValue brings it to 9999 and announces that. The
        // next call sets the same 9999 and must stay silent, and the step down announces 9998.
        field.setValue(field.value());
        field.setValue(9999);
        field.stepBy(-1);
        QList<int> seen;
        for (const QList<QVariant>& change : changes)
            seen << change.at(0).toInt();
        QCOMPARE(seen, (QList<int> { 1, 12, 120, 1200, 12000, 9999, 9998 }));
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
        // 5 + 1 is 6, still below the minimum, so the result is 20. Clamping before the step would
        // have given 21.
        field.stepBy(1);
        QCOMPARE(field.value(), 20);

        SpinField unbounded(0, 0, 0);
        unbounded.stepBy(-1);
        QCOMPARE(unbounded.value(), -1);
        unbounded.setValue(std::numeric_limits<int>::max());
        // One more would overflow an int, so even an unbounded field must stop here.
        unbounded.stepBy(1);
        QCOMPARE(unbounded.value(), std::numeric_limits<int>::max());
    }

    void wheelStepsOnlyAFocusedField()
    {
        WheelCatcher window;
        auto* focused = new SpinField(0, 0, 5, &window);
        auto* other = new SpinField(0, 0, 5, &window);
        other->move(0, 40);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focused->setFocus();
        QVERIFY(focused->hasFocus());

        turnWheelOver(other);
        QCOMPARE(other->value(), 5);
        QVERIFY(!other->hasFocus());
        QCOMPARE(window.wheels, 1);

        turnWheelOver(focused);
        QCOMPARE(focused->value(), 6);
        // Still 1: the focused field took the turn itself, so the window behind it did not get the
        // wheel as well.
        QCOMPARE(window.wheels, 1);
    }

    void fourDigitsFitTheWindowsFields()
    {
        // QLineEdit scrolls its text, hiding part of the first digit, unless its width holds the text, its own
        // 2 px margin on each side, the cursor, the font's right bearing and one spare pixel.
        const QFont font = quorvel::uiFont(16, true);
        const QFontMetrics metrics(font);
        // A font's right bearing is negative when a glyph reaches past its advance; a positive one
        // needs no extra room, hence the maximum with 0.
        const int needed = metrics.horizontalAdvance(QStringLiteral("9999")) + 2 * 2 + 1
            + std::max(0, -metrics.minRightBearing()) + 1;
        for (const int width : { 56, 57 }) {
            SpinField field(20, 9999, 9999);
            field.setFont(font);
            field.setGeometry(0, 0, width, 26);
            field.show();
            QVERIFY(QTest::qWaitForWindowExposed(&field));
            const QLineEdit* edit = field.findChild<QLineEdit*>();
            QVERIFY2(edit->width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(edit->width()).arg(needed)));
            // A wide enough edit could also be one that sticks out of the field and is cut off, so
            // its place is checked as well as its width.
            QVERIFY(field.rect().contains(edit->geometry()));
        }
    }
};

QTEST_MAIN(TestSpinField)
#include "tst_spinfield.moc"
