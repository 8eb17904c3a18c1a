#include "fonts.h"
#include "form1.h"
#include "tables.h"
#include "testutil.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

using namespace quorvel;

namespace {
QColor colourOf(const QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }
}

class TestForm1 : public QObject {
    Q_OBJECT
    test::OwnTables t;
private slots:
    void initTestCase() { installFontSubstitutes(); }

    void startupDefaults()
    {
        TForm1 form(*t);
        QCOMPARE(form.SpinEdit1->value(), 1);
        QCOMPARE(form.SpinEdit2->value(), 30);
        QCOMPARE(form.SpinEdit3->value(), 1);
        QCOMPARE(form.SpinEdit4->value(), 36);
        QCOMPARE(form.SpinEdit5->value(), 25);
        QVERIFY(!form.CheckBox1->isChecked());

        QCOMPARE(form.size(), QSize(932, 623));
        QCOMPARE(colourOf(&form, QPalette::Window), QColor(0, 0, 128));
        QVERIFY(form.windowTitle().startsWith("Quorvel "));
        QVERIFY(form.windowTitle().size() > QStringLiteral("Quorvel ").size());
        QCOMPARE(form.Label4->text(), form.windowTitle());
        QVERIFY(!form.windowIcon().isNull());
    }

    void visibleControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("textColour");

        const QColor white(255, 255, 255), navy(0, 0, 128), yellow(255, 255, 0);
        QTest::newRow("Label3") << "Label3" << QRect(737, 41, 101, 19) << "作 成 枚 数" << 19 << true << white;
        QTest::newRow("Label1") << "Label1" << QRect(737, 73, 118, 19) << "答え最大分母" << 19 << true << white;
        QTest::newRow("Label2") << "Label2" << QRect(736, 105, 118, 19) << "答え最大整数" << 19 << true << white;
        QTest::newRow("Label4") << "Label4" << QRect(599, 610, 324, 12) << QString() << 12 << false << yellow;
        QTest::newRow("SpinEdit1") << "SpinEdit1" << QRect(859, 40, 57, 26) << QString() << 16 << true << navy;
        QTest::newRow("SpinEdit4") << "SpinEdit4" << QRect(860, 73, 56, 26) << QString() << 16 << true << navy;
        QTest::newRow("SpinEdit5") << "SpinEdit5" << QRect(860, 105, 57, 26) << QString() << 16 << true << navy;
        QTest::newRow("CheckBox1") << "CheckBox1" << QRect(737, 134, 97, 17) << "答えつき" << 19 << true << white;
        QTest::newRow("BitBtn25") << "BitBtn25" << QRect(765, 162, 150, 57) << "プリンタ設定" << 21 << true << navy;
    }
    void visibleControls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, textColour);

        TForm1 form(*t);
        form.show();
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(w->font().family(), uiFontFamily());
        QCOMPARE(w->font().pixelSize(), pixelSize);
        QCOMPARE(w->font().bold(), bold);
        if (!text.isEmpty()) {
            const QString shown = w->property("text").toString();
            QCOMPARE(shown, text);
        }
        const auto role = qobject_cast<QPushButton*>(w) ? QPalette::ButtonText
            : qobject_cast<SpinField*>(w)               ? QPalette::Text
                                                        : QPalette::WindowText;
        QCOMPARE(colourOf(w, role), textColour);
    }

    void windowFontResolvesToAnInstalledJapaneseFamily()
    {
        const QString resolved = QFontInfo(uiFont(12)).family();
        QVERIFY2(resolved == uiFontFamily() || resolved == QStringLiteral("IPAPGothic"), qPrintable(resolved));
    }

    void spinBounds()
    {
        TForm1 form(*t);
        QVERIFY(!form.SpinEdit1->isBounded());
        QVERIFY(!form.SpinEdit2->isBounded());
        QCOMPARE(std::pair(form.SpinEdit3->minimum(), form.SpinEdit3->maximum()), std::pair(1, 2));
        QCOMPARE(std::pair(form.SpinEdit4->minimum(), form.SpinEdit4->maximum()), std::pair(20, 9999));
        QCOMPARE(std::pair(form.SpinEdit5->minimum(), form.SpinEdit5->maximum()), std::pair(20, 9999));
    }

    void hiddenControlsStayHiddenAndTakeNoFocus()
    {
        TForm1 form(*t);
        form.show();
        const QStringList captions = { "Button1print", "Button2数画像", "Button3答え計算", "Button4配列クリア", "test",
            "Button6monai=sozai", "Button7" };
        for (int i = 1; i <= 7; ++i) {
            auto* button = form.findChild<QPushButton*>(QStringLiteral("Button%1").arg(i));
            QVERIFY(button);
            QCOMPARE(button->text(), captions[i - 1]);
            QVERIFY(!button->isVisible());
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        for (const char* name : { "SpinEdit2", "SpinEdit3" }) {
            auto* spin = form.findChild<SpinField*>(name);
            QVERIFY(spin);
            QVERIFY(!spin->isVisible());
            QCOMPARE(spin->focusPolicy(), Qt::NoFocus);
        }

        // Walking the whole tab chain never lands on a hidden control.
        QWidget* w = form.BitBtn25;
        for (int steps = 0; steps < 200; ++steps) {
            w = w->nextInFocusChain();
            if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&form) && w->isEnabled())
                QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        }
    }

    void clearZeroesMonaiAndCoversTheDot()
    {
        TForm1 form(*t);
        t->monai[0].AWhole = 3;
        t->monai[TableRows - 1].Spare15 = 9;
        t->sozai[5].ANum = 4;
        t->ProblemIndex = 7;
        t->ValidCount = 8;
        form.drawBusyDot(TForm1::BusyYellow);
        QCOMPARE(form.busyDotColor(), std::optional<QColor>(TForm1::BusyYellow));

        form.Button4Click();
        QVERIFY(!form.busyDotColor());
        QCOMPARE(t->monai[0], Problem {});
        QCOMPARE(t->monai[TableRows - 1], Problem {});
        // The clear touches monai only.
        QCOMPARE(t->sozai[5].ANum, 4);
        QCOMPARE(t->ProblemIndex, 7);
        QCOMPARE(t->ValidCount, 8);
        form.Button4Click();
        QCOMPARE(t->monai[0], Problem {});
        t->sozai[5] = {};
    }

    void hiddenToolButtonsRunTheSampleSetTools()
    {
        TForm1 form(*t);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SpinEdit3->setValue(2);
        form.HiddenButtons[5]->click();
        QCOMPARE(t->ValidCount, 10000);
        QCOMPARE(t->ProblemIndex, 10000);
        QCOMPARE(row(t->sozai, 1).Op, 2);
        QCOMPARE(row(t->sozai, 9999).Op, 2);
        QCOMPARE(row(t->sozai, 10000), Problem {});

        // The running count is written on the window at (10, 20).
        const QImage shot = form.grab(QRect(10, 20, 60, 20)).toImage();
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ink += shot.pixelColor(x, y) != QColor(0, 0, 128);
        QVERIFY(ink > 10);

        form.HiddenButtons[6]->click();
        QCOMPARE(row(t->monai, 1), row(t->sozai, 1));
        QCOMPARE(row(t->monai, 9999), row(t->sozai, 9999));
        t->sozai.fill(Problem {});
        t->clearMonai();
    }

    void busyDotPaintsInsideTheCoveredArea()
    {
        TForm1 form(*t);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.drawBusyDot(TForm1::BusyAqua);
        const QImage shot = form.grab().toImage();
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (shot.pixelColor(x, y) == TForm1::BusyAqua)
                    (TForm1::BusyDotArea.contains(x, y) ? inside : outside)++;
        QVERIFY(inside > 20);
        QCOMPARE(outside, 0);

        form.coverBusyDot();
        const QImage covered = form.grab().toImage();
        // The block label below reaches a few pixels into the covered area; above it all is navy again.
        for (int y = TForm1::BusyDotArea.top(); y < 55; ++y)
            for (int x = TForm1::BusyDotArea.left(); x <= TForm1::BusyDotArea.right(); ++x)
                QCOMPARE(covered.pixelColor(x, y), QColor(0, 0, 128));
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
