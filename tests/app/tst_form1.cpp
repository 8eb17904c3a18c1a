// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw.h"
#include "fonts.h"
#include "form1.h"
#include "keylayout.h"
#include "pagelayout.h"
#include "tables.h"
#include "windowkit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QSettings>
#include <QTest>

using namespace quorvel;
using test::WindowHarness;

namespace {
QColor colourOf(const QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }

// 100 rows, so that three sheets of 20 never reach the shuffle and every run draws the same cells.
void fillFixedRows(ProblemTables& tables)
{
    for (std::int32_t k = 1; k <= 100; ++k)
        row(tables.monai, k) = { 0, k % 9 + 1, 11, 0, k % 7 + 1, 13, 1 + k % 2, 0, 1, 2, 0, 0, 0, 0, 0, 0 };
    tables.ValidCount = 100;
}

using Ops = std::vector<std::string>;

// What a sheet of 20 on the harness's A4 page draws before its first problem: the header, and on a keyed
// run the sheet's number.
Ops sheetTop(std::int32_t numbered = 0)
{
    RecordingSurface surface;
    const GlyphTables glyphs;
    const DrawContext ctx { surface, ComputePageLayout(test::A4.width, test::A4.height, 20, false), glyphs };
    DrawHeader(ctx);
    if (numbered)
        DrawSheetNumber(ctx, numbered);
    return surface.operations();
}

// The three sheets of 20 a print run draws from the fixed rows on the harness's A4 page, as the printing
// library has them for placement.
test::PrintLog printedFromFixedRows(AnswerPlacement placement)
{
    test::OwnTables t;
    fillFixedRows(*t);
    test::PrintLog log;
    test::RecordingTarget target(log);
    FixedPrintOptions options(3, 20, placement);
    Rng random;
    const GlyphTables glyphs;
    printSheets(*t, target, glyphs, options, random);
    return log;
}

QStringList jobNames(const test::PrintLog& log)
{
    QStringList names;
    for (const std::string& name : log.jobNames)
        names << QString::fromStdString(name);
    return names;
}
}

class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutes(); }

    void startupDefaults()
    {
        WindowHarness h;
        QCOMPARE(h.form.SpinEdit1->value(), 1);
        QCOMPARE(h.form.SpinEdit2->value(), 30);
        QCOMPARE(h.form.SpinEdit3->value(), 1);
        QCOMPARE(h.form.SpinEdit4->value(), 36);
        QCOMPARE(h.form.SpinEdit5->value(), 25);
        QVERIFY(!h.form.CheckBox1->isChecked());

        QCOMPARE(h.form.size(), QSize(932, 623));
        QCOMPARE(colourOf(&h.form, QPalette::Window), QColor(0, 0, 128));
        QVERIFY(h.form.windowTitle().startsWith("Quorvel "));
        QVERIFY(h.form.windowTitle().size() > QStringLiteral("Quorvel ").size());
        QCOMPARE(h.form.Label4->text(), h.form.windowTitle());
        QVERIFY(!h.form.windowIcon().isNull());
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
        QTest::newRow("CheckBox3") << "CheckBox3" << QRect(766, 504, 150, 22) << "答えは別紙" << 19 << true << white;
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

        WindowHarness h;
        h.form.CheckBox1->setChecked(true); // 「答えは別紙」 wears its colours where it applies
        h.form.show();
        auto* w = h.form.findChild<QWidget*>(name);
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

    // No visible control covers another: 「答えは別紙」 came last, into the room the window had left.
    void visibleControlsDoNotOverlap()
    {
        WindowHarness h;
        h.form.show();
        QList<QWidget*> shown;
        for (QWidget* w : h.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            // The busy dot is drawn over the panel's corner on purpose.
            if (w->isVisible() && !w->objectName().isEmpty() && w->objectName() != QLatin1String("BusyDot"))
                shown << w;
        QVERIFY(shown.contains(h.form.CheckBox3));
        QStringList overlapping;
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    overlapping << shown[i]->objectName() + QStringLiteral(" / ") + shown[j]->objectName();
        QCOMPARE(overlapping, QStringList());
    }

    // 「答えは別紙」 takes a tick only under 「答えつき」, and keeps it while greyed out, without effect.
    void answerKeyBoxWorksOnlyWithAnswers()
    {
        WindowHarness h;
        h.form.show();
        QCheckBox* answers = h.form.CheckBox1;
        QCheckBox* key = h.form.CheckBox3;
        QVERIFY(!key->isEnabled());
        QTest::mouseClick(key, Qt::LeftButton);
        QVERIFY(!key->isChecked());

        QTest::mouseClick(answers, Qt::LeftButton);
        QVERIFY(key->isEnabled());
        QTest::mouseClick(key, Qt::LeftButton);
        QVERIFY(key->isChecked());

        QTest::mouseClick(answers, Qt::LeftButton);
        QVERIFY(!key->isEnabled());
        QVERIFY(key->isChecked());
        // Without answers the kept tick prints neither a key nor numbers: three plain sheets.
        h.generator = [](ProblemTables& tables, ProblemType, RandomSource&, AnswerLimits&) { fillFixedRows(tables); };
        h.form.SpinEdit1->setValue(3);
        h.form.BitBtns[3]->click();
        QCOMPARE(jobNames(h.printed),
            QStringList({ "Quorvel worksheet 1 of 3", "Quorvel worksheet 2 of 3", "Quorvel worksheet 3 of 3" }));
        const test::PrintLog plain = printedFromFixedRows(AnswerPlacement::Off);
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(h.printed.sheets[i].operations(), plain.sheets[i].operations());

        QTest::mouseClick(answers, Qt::LeftButton);
        QVERIFY(key->isEnabled() && key->isChecked());
    }

    // A click on a 20 button with both boxes ticked and 作成枚数 3: three sheets, numbered 1 to 3 and laid
    // out as without answers, then one key page whose blocks hold the answers the strip would have shown.
    // With 「答えは別紙」 unticked the sheets are those the print run has always drawn.
    void bothBoxesPrintNumberedSheetsAndThenTheKey()
    {
        WindowHarness h;
        h.generator = [](ProblemTables& tables, ProblemType, RandomSource&, AnswerLimits&) { fillFixedRows(tables); };
        h.form.SpinEdit1->setValue(3);
        const auto click = [&] {
            h.printed = {};
            h.form.BitBtns[3]->click(); // the 20 button of fraction × whole number
            return h.printed;
        };
        const test::PrintLog plain = click();
        h.form.CheckBox1->setChecked(true);
        const test::PrintLog strip = click();
        h.form.CheckBox3->setChecked(true);
        const test::PrintLog keyed = click();

        const QStringList sheets { "Quorvel worksheet 1 of 3", "Quorvel worksheet 2 of 3", "Quorvel worksheet 3 of 3" };
        QCOMPARE(jobNames(strip), sheets);
        QCOMPARE(jobNames(keyed), sheets + QStringList { "Quorvel answer key 1 of 1" });
        QCOMPARE(keyed.faults, std::string());

        // Unticked, the sheets are exactly those of a print run with answers in the strip.
        const test::PrintLog before = printedFromFixedRows(AnswerPlacement::Strip);
        QCOMPARE(strip.sheets.size(), std::size_t(3));
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(strip.sheets[i].operations(), before.sheets[i].operations());

        // Keyed, a sheet is the sheet without answers with its number under the header, and has no strip.
        const std::size_t headerOps = sheetTop().size();
        for (std::int32_t sheet = 1; sheet <= 3; ++sheet) {
            const Ops& bare = plain.sheets[static_cast<std::size_t>(sheet - 1)].operations();
            Ops expected = sheetTop(sheet);
            expected.insert(expected.end(), bare.begin() + static_cast<std::ptrdiff_t>(headerOps), bare.end());
            QCOMPARE(keyed.sheets[static_cast<std::size_t>(sheet - 1)].operations(), expected);
        }

        // The key page's block of each sheet shows the answers of that sheet's strip, number by number.
        const KeyLayout key = ComputeKeyLayout(test::A4.width, test::A4.height, 20, 3);
        QCOMPARE(key.PageCount, 1);
        for (std::int32_t sheet = 1; sheet <= 3; ++sheet) {
            const test::AnswersByNumber answers = test::stripAnswers(strip.sheets[static_cast<std::size_t>(sheet - 1)]);
            QCOMPARE(answers.size(), std::size_t(20));
            QVERIFY(test::keyAnswers(keyed.sheets[3], key, sheet) == answers);
        }
    }

    void windowFontResolvesToAnInstalledJapaneseFamily()
    {
        const QString resolved = QFontInfo(uiFont(12)).family();
        QVERIFY2(resolved == uiFontFamily() || resolved == QStringLiteral("IPAPGothic"), qPrintable(resolved));
    }

    void spinBounds()
    {
        WindowHarness h;
        QCOMPARE(std::pair(h.form.SpinEdit1->minimum(), h.form.SpinEdit1->maximum()), std::pair(1, 9999));
        QVERIFY(!h.form.SpinEdit2->isBounded());
        QCOMPARE(std::pair(h.form.SpinEdit3->minimum(), h.form.SpinEdit3->maximum()), std::pair(1, 2));
        QCOMPARE(std::pair(h.form.SpinEdit4->minimum(), h.form.SpinEdit4->maximum()), std::pair(20, 9999));
        QCOMPARE(std::pair(h.form.SpinEdit5->minimum(), h.form.SpinEdit5->maximum()), std::pair(20, 9999));
    }

    // The hidden controls are for the program alone: no key reaches them, and assistive technology, which
    // can press a hidden button (Button1 prints at once), does not see them.
    void hiddenControlsAreOutOfReach()
    {
        WindowHarness h;
        h.form.show();
        const QStringList captions = { "Button1print", "Button2数画像", "Button3答え計算", "Button4配列クリア", "test",
            "Button6monai=sozai", "Button7" };
        std::vector<QWidget*> hidden { h.form.SpinEdit2, h.form.SpinEdit3 };
        for (int i = 1; i <= 7; ++i) {
            QPushButton* button = h.form.HiddenButtons[static_cast<std::size_t>(i)];
            QCOMPARE(button->objectName(), QStringLiteral("Button%1").arg(i));
            QCOMPARE(button->text(), captions[i - 1]);
            hidden.push_back(button);
        }
        for (QWidget* control : hidden) {
            QVERIFY(!control->isVisible());
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);
            QVERIFY2(!h.form.isAncestorOf(control), qPrintable(control->objectName()));
        }

        // Nothing in the window's accessibility tree is both unseen and able to act.
        std::vector<QAccessibleInterface*> nodes { QAccessible::queryAccessibleInterface(&h.form) };
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            QAccessibleInterface* node = nodes[n];
            const QString name = node->object() ? node->object()->objectName() : QString();
            QVERIFY2(std::ranges::find(hidden, node->object()) == hidden.end(), qPrintable(name));
            if (node->state().invisible && node->actionInterface())
                QVERIFY2(node->actionInterface()->actionNames().isEmpty(), qPrintable(name));
            for (int i = 0; i < node->childCount(); ++i)
                nodes.push_back(node->child(i));
        }
        QVERIFY(nodes.size() > 100);

        // Walking the whole tab chain never lands on a hidden control.
        QWidget* w = h.form.BitBtn25;
        for (int steps = 0; steps < 200; ++steps) {
            w = w->nextInFocusChain();
            if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&h.form) && w->isEnabled())
                QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        }
    }

    // 作成枚数 is held to 1 .. 9999 as the limits are, however the number comes, and no count outside is
    // ever kept in the settings file, not even for a keystroke.
    void sheetCountIsHeldToItsBounds_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("keys"); // typed after selecting all; "up"/"down" for an arrow
        QTest::addColumn<bool>("paste");
        QTest::addColumn<int>("held");
        QTest::newRow("down from 1") << 1 << "down" << false << 1;
        QTest::newRow("up from 9999") << 9999 << "up" << false << 9999;
        QTest::newRow("typed 0") << 5 << "0" << false << 1;
        QTest::newRow("typed -5") << 5 << "-5" << false << 1;
        QTest::newRow("typed 123456") << 5 << "123456" << false << 9999;
        QTest::newRow("pasted 123456") << 5 << "123456" << true << 9999;
        QTest::newRow("pasted -5") << 5 << "-5" << true << 1;
        QTest::newRow("typed 40 stays") << 5 << "40" << false << 40;
    }
    void sheetCountIsHeldToItsBounds()
    {
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(int, held);
        WindowHarness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        SpinField* field = h.form.SpinEdit1;
        field->setValue(start);
        QSet<int> kept;
        connect(field, &SpinField::valueChanged, this,
            [&] { kept.insert(QSettings(h.settings.fileName(), QSettings::IniFormat).value("sheetCount").toInt()); });
        field->setFocus(Qt::TabFocusReason);
        if (keys == QLatin1String("up") || keys == QLatin1String("down")) {
            QTest::keyClick(field, keys == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
        } else {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            if (paste) {
                QApplication::clipboard()->setText(keys);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(field, keys);
            }
        }
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(field->value(), held);
        QCOMPARE(field->text(), QString::number(held));
        QCOMPARE(h.settings.load().sheetCount, held);
        for (const int count : kept)
            QVERIFY2(count >= 1 && count <= 9999, qPrintable(QString::number(count)));

        // Enter ends the typing as leaving the field does.
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, "0");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("1"));
    }

    void clearZeroesMonaiAndCoversTheDot()
    {
        WindowHarness h;
        h.t->monai[0].AWhole = 3;
        h.t->monai[TableRows - 1].Spare15 = 9;
        h.t->sozai[5].ANum = 4;
        h.t->ProblemIndex = 7;
        h.t->ValidCount = 8;
        h.form.drawBusyDot(TForm1::BusyYellow);
        QCOMPARE(h.form.busyDotColor(), std::optional<QColor>(TForm1::BusyYellow));

        h.form.Button4Click();
        QVERIFY(!h.form.busyDotColor());
        QCOMPARE(h.t->monai[0], Problem {});
        QCOMPARE(h.t->monai[TableRows - 1], Problem {});
        // The clear touches monai only.
        QCOMPARE(h.t->sozai[5].ANum, 4);
        QCOMPARE(h.t->ProblemIndex, 7);
        QCOMPARE(h.t->ValidCount, 8);
        h.form.Button4Click();
        QCOMPARE(h.t->monai[0], Problem {});
    }

    void hiddenToolButtonsRunTheSampleSetTools()
    {
        WindowHarness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        h.form.SpinEdit3->setValue(2);
        h.form.HiddenButtons[5]->click();
        QCOMPARE(h.t->ValidCount, 10000);
        QCOMPARE(h.t->ProblemIndex, 10000);
        QCOMPARE(row(h.t->sozai, 1).Op, 2);
        QCOMPARE(row(h.t->sozai, 9999).Op, 2);
        QCOMPARE(row(h.t->sozai, 10000), Problem {});

        // The running count is written on the window at (10, 20).
        const QImage shot = h.form.grab(QRect(10, 20, 60, 20)).toImage();
        const int ink = test::countPixels(shot, shot.rect(), [](QRgb pixel) { return pixel != qRgb(0, 0, 128); });
        QVERIFY(ink > 10);

        h.form.HiddenButtons[6]->click();
        QCOMPARE(row(h.t->monai, 1), row(h.t->sozai, 1));
        QCOMPARE(row(h.t->monai, 9999), row(h.t->sozai, 9999));
    }

    void busyDotPaintsInsideTheCoveredArea()
    {
        WindowHarness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        h.form.drawBusyDot(TForm1::BusyAqua);
        const QImage shot = h.form.grab().toImage();
        const auto aqua = [](QRgb pixel) { return pixel == TForm1::BusyAqua.rgb(); };
        const int inside = test::countPixels(shot, TForm1::BusyDotArea, aqua);
        const int outside = test::countPixels(shot, QRect(0, 0, 100, 100), aqua) - inside;
        QVERIFY(inside > 20);
        QCOMPARE(outside, 0);

        h.form.coverBusyDot();
        const QImage covered = h.form.grab().toImage();
        // The block label below reaches a few pixels into the covered area; above it all is navy again.
        for (int y = TForm1::BusyDotArea.top(); y < 55; ++y)
            for (int x = TForm1::BusyDotArea.left(); x <= TForm1::BusyDotArea.right(); ++x)
                QCOMPARE(covered.pixelColor(x, y), QColor(0, 0, 128));
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
