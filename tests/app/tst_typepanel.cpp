// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"
#include "form1.h"
#include "panellayout.h"
#include "panelpictures.h"
#include "printkit.h"
#include "recordingsurface.h"
#include "tables.h"
#include "typepanel.h"
#include "windowkit.h"

#include <QAccessible>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

using namespace quorvel;
using test::WindowHarness;

namespace {

// Problems on a sheet printed without answers: one circled number per cell.
int cellsOn(const RecordingSurface& sheet) { return static_cast<int>(test::circledNumbers(sheet).size()); }

// A window whose generators and printer are recorded instead of run.
struct Harness : WindowHarness {
    // After this each generator call leaves its handler's name in generated, so a test can tell
    // which type was started, in what order and how often, without depending on the problems made.
    Harness() { recordGenerators(); }
};

// One problem type's buttons, read across: index i in buttons, lefts and tops goes with Counts[i].
// In the Image9Click row, index 1 is button 66 at x 248, y 56, for 10 problems. The twenty rows
// use the numbers 1 to 80 without 25, which makes 79 buttons.
struct Row {
    // Also the key to the rest: the generators are recorded under this name, and without its last
    // five characters it is the object name of the type's picture.
    const char* handler;
    std::array<int, 4> buttons; // 5, 10, 20, 30; 0 where there is none
    std::array<int, 4> lefts;
    std::array<int, 4> tops;
    bool navy;
};

// The window's arrangement, written out independently of the program's own table.
const Row Rows[] = {
    { "Image9Click", { 65, 66, 67, 68 }, { 208, 248, 288, 328 }, { 56, 56, 56, 56 }, false },
    { "Image2Click", { 1, 2, 3, 4 }, { 208, 247, 286, 328 }, { 111, 111, 111, 111 }, false },
    { "Image3Click", { 5, 6, 7, 8 }, { 207, 246, 286, 328 }, { 166, 166, 166, 166 }, false },
    { "Image4Click", { 9, 10, 11, 12 }, { 208, 247, 286, 328 }, { 223, 223, 223, 223 }, false },
    { "Image17Click", { 73, 74, 75, 76 }, { 208, 248, 287, 328 }, { 288, 288, 287, 288 }, false },
    { "Image22Click", { 13, 14, 15, 16 }, { 207, 246, 287, 326 }, { 342, 342, 343, 343 }, false },
    { "Image23Click", { 17, 18, 19, 20 }, { 207, 246, 287, 326 }, { 398, 398, 399, 399 }, false },
    { "Image24Click", { 21, 22, 23, 24 }, { 207, 246, 287, 326 }, { 454, 454, 455, 455 }, false },
    { "Image11Click", { 50, 51, 52, 53 }, { 207, 246, 287, 326 }, { 518, 518, 519, 519 }, true },
    { "Image19Click", { 69, 70, 71, 72 }, { 568, 608, 648, 688 }, { 56, 56, 56, 56 }, false },
    { "Image5Click", { 26, 27, 28, 29 }, { 568, 608, 649, 688 }, { 109, 109, 109, 109 }, false },
    { "Image6Click", { 30, 31, 32, 33 }, { 568, 608, 649, 688 }, { 164, 164, 164, 164 }, false },
    { "Image7Click", { 34, 35, 36, 37 }, { 567, 608, 649, 688 }, { 220, 219, 221, 221 }, false },
    { "Image20Click", { 77, 78, 79, 80 }, { 568, 608, 648, 688 }, { 288, 288, 288, 288 }, false },
    { "Image25Click", { 38, 39, 40, 41 }, { 566, 607, 648, 687 }, { 341, 341, 341, 341 }, false },
    { "Image26Click", { 42, 43, 44, 45 }, { 566, 607, 648, 687 }, { 396, 396, 396, 396 }, false },
    { "Image27Click", { 46, 47, 48, 49 }, { 566, 607, 648, 687 }, { 451, 451, 451, 451 }, false },
    { "Image12Click", { 54, 55, 56, 57 }, { 567, 607, 648, 687 }, { 516, 516, 516, 516 }, true },
    { "Image15Click", { 58, 59, 60, 61 }, { 765, 805, 844, 883 }, { 287, 287, 287, 287 }, true },
    { "Image16Click", { 62, 63, 64, 0 }, { 765, 817, 869, 0 }, { 404, 404, 404, 0 }, true },
};
constexpr int Counts[] = { 5, 10, 20, 30 };

// Gives an empty string when Qt has no accessible interface for the control, so such a control
// fails a name comparison instead of crashing the test.
QString accessibleName(QObject* control)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    return node ? node->text(QAccessible::Name) : QString();
}

// The handler must be one that typeByHandler knows, since its result is dereferenced unchecked.
// The name comes from the program's own japaneseName, so a comparison with it proves which type a
// control is tied to, not that the wording is right.
QString nameOf(const char* handler) { return QString::fromUtf8(japaneseName(*typeByHandler(handler)).data()); }

QPushButton* countButton(const TForm1& form, int number) { return form.BitBtns[static_cast<std::size_t>(number)]; }

} // namespace

// Clicks, keys, focus and screen-reader access to the panel are tried on a window made afresh in
// each test, as a chosen count or a typed limit stays in the window and would change the next
// test's result.
class TestTypePanel : public QObject {
    Q_OBJECT
private slots:
    void everyCountButtonSetsItsCountAndStartsItsType_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QColor>("caption");
        int total = 0;
        for (const Row& row : Rows)
            for (int i = 0; i < 4; ++i) {
                if (!row.buttons[i])
                    continue;
                const int width = row.buttons[i] >= 62 && row.buttons[i] <= 64 ? 46 : 33;
                QTest::addRow("BitBtn%d", row.buttons[i]) << row.buttons[i] << Counts[i] << QString(row.handler)
                                                          << QRect(row.lefts[i], row.tops[i], width, 49)
                                                          << (row.navy ? QColor(0, 0, 128) : QColor(0, 128, 0));
                ++total;
            }
        // A row lost from the table would only mean fewer test cases, with nothing failing. The
        // total catches that: 20 rows of 4 are 80, less the missing fourth button of Image16Click.
        QCOMPARE(total, 79);
    }
    void everyCountButtonSetsItsCountAndStartsItsType()
    {
        QFETCH(int, button);
        QFETCH(int, count);
        QFETCH(QString, handler);
        QFETCH(QRect, geometry);
        QFETCH(QColor, caption);

        Harness h;
        h.form.show();
        // Start from a count the button does not have, so a button that forgets to set it shows.
        h.form.SpinEdit2->setValue(7);
        auto* b = h.form.findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(button));
        QVERIFY(b);
        QVERIFY(b->isVisible());
        QCOMPARE(b->geometry(), geometry);
        QCOMPARE(b->text(), QString::number(count));
        QCOMPARE(b->font().pixelSize(), 24);
        QVERIFY(b->font().bold());
        QCOMPARE(b->palette().color(QPalette::ButtonText), caption);

        // The run ends inside the click: by the time mouseClick returns, the count is set, the
        // type generated and the sheet recorded. The order matters to the result, for a sheet laid
        // out before the count was set would have 7 cells.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(h.form.SpinEdit2->value(), count);
        QCOMPARE(h.generated, std::vector<std::string> { handler.toStdString() });
        QCOMPARE(h.printed.sheets.size(), std::size_t(1));
        QCOMPARE(cellsOn(h.printed.sheets[0]), count);
    }

    void everyTypeGeneratesAndPrintsThroughItsHandler()
    {
        // The real generators this time; only the printer is recorded.
        WindowHarness h;
        h.attachGlyphs();
        for (ProblemType type : AllProblemTypes) {
            // Cleared for each type, so that the one sheet counted below belongs to this type and
            // not to an earlier one.
            h.printed.sheets.clear();
            h.form.generate(type);
            const QByteArray name(handlerName(type).data(), static_cast<int>(handlerName(type).size()));
            QVERIFY2(h.t->ValidCount > 30, name.constData());
            // ValidCount must mark the end exactly: the row it numbers holds a problem, the next
            // is still blank. Together with the check above, this leaves more problems than the 30
            // cells of the sheet.
            QVERIFY2(row(h.t->monai, h.t->ValidCount).Op != 0 && row(h.t->monai, h.t->ValidCount + 1) == Problem {},
                name.constData());
            QCOMPARE(h.printed.sheets.size(), std::size_t(1));
            QCOMPARE(cellsOn(h.printed.sheets[0]), 30);
        }
    }

    void countButtonsAreNamedByTypeAndCount()
    {
        Harness h;
        h.form.show();
        std::set<QString> names;
        for (const Row& row : Rows)
            for (int i = 0; i < 4; ++i) {
                if (!row.buttons[i])
                    continue;
                const QString name = accessibleName(countButton(h.form, row.buttons[i]));
                QCOMPARE(name, nameOf(row.handler) + QStringLiteral("・%1 問").arg(Counts[i]));
                names.insert(name);
            }
        // The names went into a set, so two buttons with the same name would leave it short of 79.
        // Someone using a screen reader could not tell such a pair apart.
        QCOMPARE(names.size(), std::size_t(79));
        // In the panel's own words, as a teacher would say it.
        QCOMPARE(accessibleName(h.form.findChild<QPushButton*>("BitBtn67")),
            QStringLiteral("分数のかけ算・約分なし・（真・仮）分数×整数・20 問"));
        // Written out rather than built from japaneseName, so a wrong wording there fails here. 44
        // is the third button of its row, hence 20 problems.
        QCOMPARE(accessibleName(h.form.findChild<QPushButton*>("BitBtn44")),
            QStringLiteral("分数のわり算・約分あり・分数÷分数・20 問"));
        QCOMPARE(accessibleName(h.form.findChild<QPushButton*>("BitBtn62")),
            QStringLiteral("分数のかけ算とわり算・3 つの分数・×÷混合・5 問"));
    }

    void everyPictureIsNamed()
    {
        Harness h;
        h.form.show();
        std::set<QString> typeNames;
        for (const Row& row : Rows) {
            const QString picture = QString::fromLatin1(row.handler).chopped(5); // Image9Click: Image9
            QCOMPARE(accessibleName(h.form.findChild<PanelPicture*>(picture)), nameOf(row.handler));
            typeNames.insert(nameOf(row.handler));
        }
        // Distinct names for the 20 types; the headings checked next are kept out of the set
        // because two pairs of them share their words.
        QCOMPARE(typeNames.size(), std::size_t(20));
        const std::pair<const char*, QString> labels[] = { { "Image13", "分数のかけ算" }, { "Image14", "分数のわり算" },
            { "Image1", "約分なし" }, { "Image18", "約分なし" }, { "Image8", "約分あり" }, { "Image10", "約分あり" } };
        for (const auto& [picture, words] : labels)
            QCOMPARE(accessibleName(h.form.findChild<PanelPicture*>(picture)), words);
    }

    // A picture that starts its type is a button a screen reader can press; the others are images with
    // nothing to do. None of them takes the focus.
    void startingPicturesArePressableButtonsTheRestImages()
    {
        Harness h;
        h.form.show();
        for (const PanelPicturePlace& place : panelPictures()) {
            auto* widget = h.form.findChild<PanelPicture*>(place.name);
            QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(widget);
            // The picture's own state decides which role and actions are expected of it here. The
            // list further down then fixes which pictures are active, without which this loop
            // would pass even if none of them were.
            const bool starts = widget->isActive();
            QCOMPARE(picture->role(), starts ? QAccessible::Button : QAccessible::Graphic);
            QCOMPARE(
                picture->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), starts);
            QVERIFY(!picture->state().focusable);
        }
        QStringList starting;
        for (PanelPicture* picture : h.form.findChildren<PanelPicture*>())
            if (picture->isActive())
                starting << picture->objectName();
        starting.sort();
        QCOMPARE(starting, (QStringList { "Image17", "Image19", "Image20", "Image9" }));

        QAccessibleInterface* image19
            = QAccessible::queryAccessibleInterface(h.form.findChild<PanelPicture*>("Image19"));
        QCOMPARE(image19->text(QAccessible::Name), nameOf("Image19Click"));
        // The press is answered at once and the run follows, as after a click.
        image19->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Nothing may have started when doAction returns; QTRY_COMPARE then runs the event loop
        // until the run has been recorded.
        QVERIFY(h.generated.empty());
        QTRY_COMPARE(h.generated, std::vector<std::string> { "Image19Click" });
        // An inactive picture offers no press, and a press asked of it anyway starts nothing.
        QAccessible::queryAccessibleInterface(h.form.findChild<PanelPicture*>("Image6"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // The wait lets the event loop turn, as a run started by a press comes only later; an
        // immediate check would pass even if one were on its way.
        QTest::qWait(50);
        QCOMPARE(h.generated.size(), std::size_t(1));
    }

    // The dump a developer reads to see the window as a screen reader does, printed in the test's output
    // (tst_typepanel accessibilityDump).
    void accessibilityDump()
    {
        Harness h;
        h.form.show();
        // The message line is left out while it has nothing to say and joins the dump once say()
        // has given it words.
        QVERIFY(!quorvel::accessibilityDump(&h.form).join(u'\n').contains(QLatin1String("QuietLine")));
        h.form.say(QStringLiteral("30 枚の印刷が終わりました"));
        const QStringList lines = quorvel::accessibilityDump(&h.form);
        qInfo().noquote() << lines.join(u'\n');
        QStringList countButtons;
        for (const QString& line : lines) {
            // A line is role, name and object name, parted by tabs. QString::split keeps empty
            // parts, so a control without a name still has three and is caught by the next check,
            // with its line as the message.
            const QStringList fields = line.split(u'\t');
            QCOMPARE(fields.size(), 3);
            // Nothing a screen reader meets goes unnamed.
            QVERIFY2(!fields[1].isEmpty(), qPrintable(line));
            if (fields[2].startsWith(QLatin1String("BitBtn")) && fields[2] != QLatin1String("BitBtn25"))
                countButtons << fields[1];
        }
        QCOMPARE(countButtons.size(), 79);
        // removeDuplicates gives the number of entries it took out, so 0 means that the names
        // differ from one another.
        QCOMPARE(countButtons.removeDuplicates(), 0);
        // Whole lines are compared, so each of these ties a role and a Japanese label to one
        // particular control: swapped labels on two number fields would fail even though both are
        // named.
        QVERIFY(lines.contains(QStringLiteral("SpinBox\t作成枚数\tSpinEdit1")));
        QVERIFY(lines.contains(QStringLiteral("SpinBox\t答え最大分母\tSpinEdit4")));
        QVERIFY(lines.contains(QStringLiteral("SpinBox\t答え最大整数\tSpinEdit5")));
        QVERIFY(lines.contains(QStringLiteral("StaticText\t作成枚数\tLabel3")));
        QVERIFY(lines.contains(QStringLiteral("CheckBox\t答えつき\tCheckBox1")));
        QVERIFY(lines.contains(QStringLiteral("CheckBox\tPDF で保存\tSaveAsPdfBox")));
        QVERIFY(lines.contains(QStringLiteral("Button\tプリンタ設定\tBitBtn25")));
        QVERIFY(lines.contains(QStringLiteral("StatusBar\t30 枚の印刷が終わりました\tQuietLine")));
        QVERIFY(lines.contains(QStringLiteral("CheckBox\t答えは別紙\tCheckBox3")));
        QVERIFY(lines.contains(QStringLiteral("CheckBox\t学校の形式\tSchoolFormBox")));
        QVERIFY(lines.contains(QStringLiteral("SpinBox\t学年\tGradeField")));
        QVERIFY(lines.contains(QStringLiteral("SpinBox\t組\tClassField")));
        QVERIFY(lines.contains(QStringLiteral("CheckBox\t大きな字\tLargePrintBox")));
        QVERIFY(lines.contains(QStringLiteral("CheckBox\t1 枚ずつのファイル\tFilesPerSheetBox")));
        // Hidden controls are not there to be read.
        QVERIFY(!lines.join(u'\n').contains(QLatin1String("Button1print")));
    }

    void arrowKeysMoveBetweenCountButtonsByTheirPlaces_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right along the row") << 65 << int(Qt::Key_Right) << 66;
        QTest::newRow("left along the row") << 3 << int(Qt::Key_Left) << 2;
        // From 68 at x 328 to 69 at x 568, both at y 56: the gap between the panels does not stop
        // the move.
        QTest::newRow("right from the multiplication column to the division twin") << 68 << int(Qt::Key_Right) << 69;
        QTest::newRow("left at the window's edge stays") << 65 << int(Qt::Key_Left) << 65;
        QTest::newRow("up at the top stays") << 65 << int(Qt::Key_Up) << 65;
        QTest::newRow("down to the next type") << 65 << int(Qt::Key_Down) << 1;
        QTest::newRow("down keeps the column") << 3 << int(Qt::Key_Down) << 7;
        QTest::newRow("down across the blocks") << 12 << int(Qt::Key_Down) << 76;
        // In this row 35 sits at y 219 and 36 at 221. Two pixels must not make 35 a button above,
        // so Up goes on to 32 at y 164.
        QTest::newRow("up, a button a pixel higher") << 36 << int(Qt::Key_Up) << 32;
        QTest::newRow("along a row a pixel uneven") << 75 << int(Qt::Key_Left) << 74;
        QTest::newRow("down at the bottom stays") << 53 << int(Qt::Key_Down) << 53;
        // Nearer by the middles: 60 has its centre near x 860, 63 near 840 and 64 near 892. By
        // left edges 64 would win, 25 px against 27.
        QTest::newRow("down to the nearer wide button") << 60 << int(Qt::Key_Down) << 63;
        QTest::newRow("down from the last mixed button") << 61 << int(Qt::Key_Down) << 64;
        QTest::newRow("up from the three-fraction row") << 62 << int(Qt::Key_Up) << 58;
        QTest::newRow("left from the mixed row to the division column") << 58 << int(Qt::Key_Left) << 80;
        QTest::newRow("up from the mixed row: the printer setup is no count button") << 58 << int(Qt::Key_Up) << 58;
    }
    void arrowKeysMoveBetweenCountButtonsByTheirPlaces()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Harness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        countButton(h.form, from)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("BitBtn%1").arg(to));
        QVERIFY(h.generated.empty());
    }

    void theFocusedCountButtonsPictureShowsIt()
    {
        Harness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        // Lists all pictures showing the focus, so a comparison with one name also proves that the
        // picture shown before has been cleared.
        const auto shown = [&] {
            QStringList names;
            for (PanelPicture* picture : h.form.findChildren<PanelPicture*>())
                if (picture->isFocusShown())
                    names << picture->objectName();
            return names;
        };
        // Focus given by the program, or by the mouse, shows nothing, as the focus ring does not.
        countButton(h.form, 1)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(shown(), QStringList());
        // From 1 down to 5, in the row of Image3; then right to 6, which has the same picture, and
        // up to 2, back in the row of Image2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(shown(), QStringList { "Image3" });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(shown(), QStringList { "Image3" });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(shown(), QStringList { "Image2" });
        h.form.SpinEdit1->setFocus(Qt::TabFocusReason);
        QCOMPARE(shown(), QStringList());
        // Tab into the panel shows it too.
        h.form.BitBtn25->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(h.form.BitBtn25, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), countButton(h.form, 58));
        QCOMPARE(shown(), QStringList { "Image15" });
    }

    void enterOrSpaceOnAFocusedCountButtonStartsOneRun_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void enterOrSpaceOnAFocusedCountButtonStartsOneRun()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        test::WindowHarness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        std::vector<ProblemType> runs;
        h.generator = [&](ProblemTables&, ProblemType type, RandomSource&, AnswerLimits&) {
            // The type is noted before the key is pressed again. A second run let in by that press
            // would call this generator again and show as a further entry in runs.
            runs.push_back(type);
            // The key again while the run goes on, as a held or a second press: the window is busy.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        // From the keyboard alone, from the first button of the panel (Image9's 5, a Tab round from the
        // last control that takes the focus) to Image6's 20, and start it.
        h.form.LargePrintBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), countButton(h.form, 65));
        // From 65 down to 1, then down to 5, right over 6, 7 and 8 and across to the other panel
        // at 30, then 31 and 32.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        for (const Qt::Key step :
            { Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right })
            QTest::keyClick(QApplication::focusWidget(), step);
        QPushButton* twenty = countButton(h.form, 32);
        QCOMPARE(QApplication::focusWidget(), twenty);

        QTest::keyClick(twenty, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(runs, std::vector<ProblemType> { ProblemType::Image6 });
        // One run although the key was pressed twice, once from inside the generator: generating
        // and printing both happened once, with the 20 of button 32.
        QCOMPARE(h.printRuns, 1);
        QCOMPARE(h.form.SpinEdit2->value(), 20);
        QCOMPARE(h.printed.sheets.size(), std::size_t(1));

        // A key held down repeats: that starts nothing more. A new press is a new run.
        for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
            // The last argument marks the event as an auto-repeat, which QTest::keyClick cannot
            // do, so these events are built by hand.
            QKeyEvent repeat(type, key, Qt::KeyboardModifiers(modifiers), QString(), true);
            QApplication::sendEvent(twenty, &repeat);
        }
        QCOMPARE(runs.size(), std::size_t(1));
        QTest::keyClick(twenty, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Two, not three: the press made inside the second run was turned away as well, and the
        // window was free again after the first.
        QCOMPARE(runs.size(), std::size_t(2));
        QCOMPARE(h.printRuns, 2);
    }

    void printerSetupIsNotACountButton()
    {
        Harness h;
        // The setup button takes the place 25 that the count button numbering leaves out, so code
        // going through BitBtns as counts has to skip it.
        QCOMPARE(h.form.BitBtns[25], h.form.BitBtn25);
        QCOMPARE(h.form.BitBtn25->text(), QStringLiteral("プリンタ設定"));
    }

    void inactivePicturesStartNothing()
    {
        Harness h;
        h.form.show();
        h.t->monai[0].AWhole = 5; // a trace of an earlier run that must survive
        // Three pictures of types that start only from their buttons, and two headings. Visibility
        // is checked first, since a click that reached no picture would prove nothing.
        for (const char* name : { "Image6", "Image2", "Image16", "Image13", "Image1" }) {
            auto* picture = h.form.findChild<PanelPicture*>(name);
            QVERIFY2(picture, name);
            QVERIFY(picture->isVisible());
            QTest::mouseClick(picture, Qt::LeftButton);
        }
        QVERIFY(h.generated.empty());
        QVERIFY(h.printed.sheets.empty());
        QCOMPARE(h.form.SpinEdit2->value(), 30);
        QCOMPARE(h.t->monai[0].AWhole, 5);
    }

    void picturesTakeNoFocus()
    {
        Harness h;
        for (const PanelPicturePlace& entry : panelPictures()) {
            auto* picture = h.form.findChild<PanelPicture*>(entry.name);
            QVERIFY(picture);
            // Reading a limit as typed relies on this: a click on a picture leaves the focus in
            // the number field, so its text is not yet brought into bounds.
            QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
        }
    }

    // The program draws the panel's pictures ahead on a second thread; the window must look the same as
    // when each picture draws itself, and a screen of another pixel ratio must not get them stretched.
    void picturesDrawnAheadLookAsDrawnInPlace()
    {
        const PanelPictureCache ahead(1.0);
        // The window is given the address of the cache, so the cache is declared first and
        // outlives it.
        WindowHarness cached(&ahead);
        WindowHarness inPlace;
        const QImage a = cached.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage b = inPlace.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(a.size(), b.size());
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                // Keeps the largest difference found in a single colour channel, on the scale of 0
                // to 255, so one bad pixel is enough to fail however well the others agree.
                worst = std::max({ worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q)) });
            }
        // Lettering edges round a little differently on a transparent picture; nothing else differs.
        QVERIFY2(worst <= 12, qPrintable(QString::number(worst)));

        const PanelPicturePlace header = panelPictures().front();
        const QString name = QString::fromLatin1(header.file);
        // A picture is handed out only for the name, size and pixel ratio it was drawn for. A
        // ratio of 2, or one pixel more in width, gives a null picture, not a scaled one.
        QVERIFY(!ahead.picture(name, header.geometry.size(), 1.0).isNull());
        QVERIFY(ahead.picture(name, header.geometry.size(), 2.0).isNull());
        QVERIFY(ahead.picture(name, header.geometry.size() + QSize(1, 0), 1.0).isNull());
    }

    void activePictureRightAfterStartPrintsThirtyASheet()
    {
        Harness h;
        h.form.show();
        h.form.SpinEdit1->setValue(2);
        QTest::mouseClick(h.form.findChild<PanelPicture*>("Image19"), Qt::LeftButton);
        // Two sheets but a single generation: one call to the generator serves both of them.
        QCOMPARE(h.generated, std::vector<std::string> { "Image19Click" });
        QCOMPARE(h.printed.sheets.size(), std::size_t(2));
        QCOMPARE(cellsOn(h.printed.sheets[0]), 30);
        QCOMPARE(cellsOn(h.printed.sheets[1]), 30);
    }

    void activePictureKeepsTheLastChosenCount()
    {
        Harness h;
        h.form.show();
        QTest::mouseClick(h.form.findChild<QPushButton*>("BitBtn30"), Qt::LeftButton); // Image6's 5
        // Image9 has no count of its own and takes the 5 left in SpinEdit2 by BitBtn30.
        QTest::mouseClick(h.form.findChild<PanelPicture*>("Image9"), Qt::LeftButton);
        QCOMPARE(h.generated, (std::vector<std::string> { "Image6Click", "Image9Click" }));
        QCOMPARE(h.printed.sheets.size(), std::size_t(2));
        QCOMPARE(cellsOn(h.printed.sheets[1]), 5);

        for (const char* name : { "Image17", "Image20" })
            QTest::mouseClick(h.form.findChild<PanelPicture*>(name), Qt::LeftButton);
        QCOMPARE(h.generated.back(), std::string("Image20Click"));
        QCOMPARE(h.generated.size(), std::size_t(4));
    }

    void busyDotIsYellowWhileGeneratingAndAquaWhilePrinting()
    {
        WindowHarness h;
        std::vector<std::optional<QColor>> seen;
        h.generator
            = [&](ProblemTables&, ProblemType, RandomSource&, AnswerLimits&) { seen.push_back(h.form.busyDotColor()); };
        // The planner is called once generation is over and before the run has ended, which makes
        // it the place to look at the printing colour. It must still return a plan, or the run
        // would have nothing to print to.
        h.planner = [&](const PrinterSettings& s, const std::optional<QString>& saveAs, const QString&) {
            seen.push_back(h.form.busyDotColor());
            return h.recordingPlan(s, saveAs);
        };
        h.form.BitBtns[80]->click(); // the 30 button of Image20
        QCOMPARE(seen, (std::vector<std::optional<QColor>> { TForm1::BusyYellow, TForm1::BusyAqua }));
        QVERIFY(!h.form.busyDotColor());
    }

    void aLimitTypedButNotLeftIsReadAsTyped()
    {
        // Pictures take no focus, so the field keeps it and its text counts as typed; a count button
        // takes the focus, and the field brings its value into bounds first.
        Harness h;
        std::vector<int> limits;
        h.generator = [&](ProblemTables&, ProblemType, RandomSource&, AnswerLimits& l) {
            limits.push_back(l.denominatorLimit());
        };
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        h.form.SpinEdit4->setFocus();
        QTest::keyClick(h.form.SpinEdit4, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(h.form.SpinEdit4, "5");
        // The field keeps the focus, so the limit reaches the generator as 5, though the field's
        // minimum is 20.
        QTest::mouseClick(h.form.findChild<PanelPicture*>("Image9"), Qt::LeftButton);
        QVERIFY(h.form.SpinEdit4->hasFocus());

        QTest::keyClick(h.form.SpinEdit4, Qt::Key_A, Qt::ControlModifier);
        // An emptied field reads as its minimum, which gives the 20 in the list below.
        QTest::keyClick(h.form.SpinEdit4, Qt::Key_Backspace);
        QTest::mouseClick(h.form.findChild<PanelPicture*>("Image17"), Qt::LeftButton);

        QTest::keyClicks(h.form.SpinEdit4, "12000");
        // This click takes the focus from the field, and 12000 is brought down to 9999 before the
        // run reads it.
        QTest::mouseClick(h.form.BitBtns[1], Qt::LeftButton);
        QCOMPARE(limits, (std::vector<int> { 5, 20, 9999 }));
        QCOMPARE(h.form.SpinEdit4->value(), 9999);
    }

    // Tab reads the window as the eye does: down the multiplication panel row by row, each row's counts
    // from left to right, then the division panel, then the right-hand column from 作成枚数 to 再印刷. The
    // focus starts on 作成枚数, where a stray Enter prints nothing.
    void tabOrderFollowsTheWindow()
    {
        Harness h;
        h.form.CheckBox1->setChecked(true); // 「答えは別紙」 takes the focus only while it can be ticked
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        QCOMPARE(QApplication::focusWidget(), h.form.SpinEdit1);

        QStringList expected;
        const auto buttons = [&](int first, int last) {
            for (int i = first; i <= last; ++i)
                expected << QStringLiteral("BitBtn%1").arg(i);
        };
        // The list begins in the right-hand column because the focus starts there; Tab goes in a
        // ring, so the two panels come after it.
        expected << "SpinEdit1"
                 << "SpinEdit4"
                 << "SpinEdit5"
                 << "CheckBox1"
                 << "BitBtn25";
        buttons(58, 61); // ×÷ mixed
        buttons(62, 64); // three fractions
        expected << "SaveAsPdfBox"
                 << "CheckBox3"
                 << "ReprintSheets"
                 << "ReprintButton"
                 << "HistoryButton";
        // Then the row of sheet choices; 「1 枚ずつのファイル」 only with 「PDF で保存」, 学年 and 組 only in the
        // school's form, so these are passed over while greyed out.
        expected << "SchoolFormBox"
                 << "LargePrintBox";
        // ×: the first rows, no reduction, with reduction, various.
        for (const auto& [first, last] : { std::pair(65, 68), { 1, 12 }, { 73, 76 }, { 13, 24 }, { 50, 53 } })
            buttons(first, last);
        // ÷, row for row as ×.
        for (const auto& [first, last] : { std::pair(69, 72), { 26, 37 }, { 77, 80 }, { 38, 49 }, { 54, 57 } })
            buttons(first, last);

        QStringList visited;
        // Notes the focus first and presses Tab after, so the 91 names are followed by a 91st Tab,
        // which has to lead back to SpinEdit1. A control that swallowed Tab would show as a
        // repeated name.
        for (int i = 0; i < expected.size(); ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
        // And round again to the start.
        QCOMPARE(QApplication::focusWidget(), h.form.SpinEdit1);
    }

    // Right after the start the focus is on 作成枚数: Enter there prints nothing.
    void enterRightAfterTheStartPrintsNothing()
    {
        Harness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        // Three keys that can press a button are tried, and the focus is asked for anew before
        // each of them.
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space })
            QTest::keyClick(QApplication::focusWidget(), key);
        QVERIFY(h.generated.empty());
        // A print of sheets already made would generate nothing, so print runs are checked as
        // well.
        QCOMPARE(h.printRuns, 0);
    }
};

QTEST_MAIN(TestTypePanel)
#include "tst_typepanel.moc"
