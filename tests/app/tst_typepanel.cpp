#include "form1.h"
#include "panelpictures.h"
#include "printkit.h"
#include "recordingsurface.h"
#include "tables.h"
#include "typepanel.h"
#include "windowkit.h"

#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace quorvel;
using test::WindowHarness;

namespace {

// Problems on a sheet printed without answers: one circled number per cell.
int cellsOn(const RecordingSurface& sheet) { return static_cast<int>(test::circledNumbers(sheet).size()); }

// A window whose generators and printer are recorded instead of run.
struct Harness : WindowHarness {
    Harness() { recordGenerators(); }
};

struct Row {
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

} // namespace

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
            h.printed.sheets.clear();
            h.form.generate(type);
            const QByteArray name(handlerName(type).data(), static_cast<int>(handlerName(type).size()));
            QVERIFY2(h.t->ValidCount > 30, name.constData());
            QVERIFY2(row(h.t->monai, h.t->ValidCount).Op != 0 && row(h.t->monai, h.t->ValidCount + 1) == Problem {},
                name.constData());
            QCOMPARE(h.printed.sheets.size(), std::size_t(1));
            QCOMPARE(cellsOn(h.printed.sheets[0]), 30);
        }
    }

    void printerSetupIsNotACountButton()
    {
        Harness h;
        QCOMPARE(h.form.BitBtns[25], h.form.BitBtn25);
        QCOMPARE(h.form.BitBtn25->text(), QStringLiteral("プリンタ設定"));
    }

    void inactivePicturesStartNothing()
    {
        Harness h;
        h.form.show();
        h.t->monai[0].AWhole = 5; // a trace of an earlier run that must survive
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
        for (const PictureRow& entry : panelPictures()) {
            auto* picture = h.form.findChild<PanelPicture*>(entry.name);
            QVERIFY(picture);
            QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
        }
    }

    // The program draws the panel's pictures ahead on a second thread; the window must look the same as
    // when each picture draws itself, and a screen of another pixel ratio must not get them stretched.
    void picturesDrawnAheadLookAsDrawnInPlace()
    {
        const PanelPictureCache ahead(1.0);
        WindowHarness cached(&ahead);
        WindowHarness inPlace;
        const QImage a = cached.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage b = inPlace.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(a.size(), b.size());
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                worst = std::max({ worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                    std::abs(qBlue(p) - qBlue(q)) });
            }
        // Lettering edges round a little differently on a transparent picture; nothing else differs.
        QVERIFY2(worst <= 12, qPrintable(QString::number(worst)));

        const PictureRow& header = panelPictures().front();
        const QString name = QString::fromLatin1(header.picture);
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
        h.planner = [&](const PrinterSettings& s, const std::optional<QString>& saveAs, const QString&) {
            seen.push_back(h.form.busyDotColor());
            return h.recordingPlan(s, saveAs);
        };
        h.form.Image20Click();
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
        QTest::mouseClick(h.form.findChild<PanelPicture*>("Image9"), Qt::LeftButton);
        QVERIFY(h.form.SpinEdit4->hasFocus());

        QTest::keyClick(h.form.SpinEdit4, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(h.form.SpinEdit4, Qt::Key_Backspace);
        QTest::mouseClick(h.form.findChild<PanelPicture*>("Image17"), Qt::LeftButton);

        QTest::keyClicks(h.form.SpinEdit4, "12000");
        QTest::mouseClick(h.form.BitBtns[1], Qt::LeftButton);
        QCOMPARE(limits, (std::vector<int> { 5, 20, 9999 }));
        QCOMPARE(h.form.SpinEdit4->value(), 9999);
    }

    void tabOrderFollowsTheWindow()
    {
        Harness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        QCOMPARE(QApplication::focusWidget(), h.form.BitBtns[1]);

        QStringList expected;
        auto buttons = [&](int first, int last) {
            for (int i = first; i <= last; ++i)
                expected << QStringLiteral("BitBtn%1").arg(i);
        };
        buttons(1, 24);
        expected << "CheckBox1"
                 << "BitBtn25"
                 << "SpinEdit1";
        buttons(26, 49);
        expected << "SpinEdit4"
                 << "SpinEdit5";
        buttons(50, 80);
        expected << "SaveAsPdfBox"; // 「PDF で保存」, added after the window's own controls

        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
        // And round again to the start.
        QCOMPARE(QApplication::focusWidget(), h.form.BitBtns[1]);
    }
};

QTEST_MAIN(TestTypePanel)
#include "tst_typepanel.moc"
