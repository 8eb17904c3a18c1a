// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"
#include "fonts.h"
#include "typepanel.h"
#include "windowkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace quorvel;
using test::countPixels;
using test::WindowHarness;

namespace {

// What the mouse should find over a visible control of the window: a pointing hand over what acts on a click,
// and over what prints at once a tooltip that says so. Written from the window's design, not from the code
// that styles it.
struct UnderTheMouse {
    bool pointingHand;
    QString toolTip;
};

UnderTheMouse expectedUnderTheMouse(const QWidget* control)
{
    const QString name = control->objectName();
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    // A count button's tooltip first says which button it is, in the words a screen reader uses.
    if (button && name.startsWith(QLatin1String("BitBtn")) && name != QLatin1String("BitBtn25"))
        return { true,
            button->accessibleName()
                + QStringLiteral("\nクリックするとすぐに印刷します（%1 題 × 作成枚数）").arg(button->text()) };
    if (QStringList { "Image9", "Image17", "Image19", "Image20" }.contains(name))
        return { true, QStringLiteral("クリックするとすぐに印刷します（今の問題数 × 作成枚数）") };
    // 「PDF で保存」 says what it changes: the next click saves instead of printing.
    if (name == QLatin1String("SaveAsPdfBox"))
        return { true, QStringLiteral("印刷せずに、作成した用紙を 1 つの PDF ファイルに保存します") };
    // 「答えは別紙」 too, and why it may be greyed out.
    if (name == QLatin1String("CheckBox3"))
        return { true,
            QStringLiteral(
                "答えを用紙の下ではなく、すべての用紙のあとに別の紙で印刷します（「答えつき」のときに選べます）") };
    // The printer setup and the check boxes act on a click too, without printing.
    return { button != nullptr, QString() };
}

QStyleOptionButton optionOf(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return option;
}

QRect indicatorOf(const QCheckBox* box)
{
    const QStyleOptionButton option = optionOf(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
}

// Pixels for which counts is true in the band, width wide, just inside the edge of area.
template <typename Predicate> int countBandPixels(const QImage& picture, const QRect& area, int width, Predicate counts)
{
    return countPixels(picture, area, counts)
        - countPixels(picture, area.adjusted(width, width, -width, -width), counts);
}

QImage pictureOf(QWidget* widget) { return widget->grab().toImage(); }

// The contrast ratio of two colours as the accessibility guidelines define it, 1 to 21.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const auto [dark, light] = std::minmax({ luminance(a), luminance(b) });
    return (light + 0.05) / (dark + 0.05);
}

// Moves the focus with Tab, as a keyboard user does, until it reaches target.
bool tabTo(QWidget* target)
{
    for (int i = 0; i < 100 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutes(); }

    void pointingHandAndToolTipOverWhatActsOnAClickOnly()
    {
        WindowHarness h;
        h.form.show();
        int countButtons = 0, activePictures = 0, otherButtons = 0, inert = 0;
        for (QWidget* control : h.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible())
                continue;
            const UnderTheMouse expected = expectedUnderTheMouse(control);
            const QByteArray name = control->objectName().toUtf8();
            QVERIFY2((control->cursor().shape() == Qt::PointingHandCursor) == expected.pointingHand, name);
            QVERIFY2(control->toolTip() == expected.toolTip, name + ": " + control->toolTip().toUtf8());
            if (!expected.pointingHand)
                ++inert;
            else if (expected.toolTip.isEmpty())
                ++otherButtons;
            else if (qobject_cast<QPushButton*>(control))
                ++countButtons;
            else if (!qobject_cast<QAbstractButton*>(control))
                ++activePictures;
        }
        QCOMPARE(countButtons, 79);
        QCOMPARE(activePictures, 4);
        QVERIFY(otherButtons >= 2); // the printer setup and 答えつき
        // 22 inactive pictures, 4 labels, 3 number fields, the busy dot and the reprint field; 学年 and 組
        // with their labels.
        QCOMPARE(inert, 35);
        // The number fields' text shows the text cursor, not a hand.
        QCOMPARE(h.form.SpinEdit1->findChild<QLineEdit*>()->cursor().shape(), Qt::IBeamCursor);
    }

    void countCaptionsFitInsideTheirButtons()
    {
        // Room for a pixel either side of the caption's advance, inside what the style keeps for the label.
        constexpr int Margin = 1;
        WindowHarness h;
        int checked = 0;
        for (QPushButton* button : h.form.BitBtns) {
            if (!button || button == h.form.BitBtn25)
                continue;
            const QStyleOptionButton option = optionOf(button);
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 2 * Margin;
            QVERIFY2(button->rect().contains(contents), qPrintable(button->objectName()));
            QVERIFY2(needed <= contents.width(),
                qPrintable(QStringLiteral("%1: %2 > %3").arg(button->objectName()).arg(needed).arg(contents.width())));
            ++checked;
        }
        QCOMPARE(checked, 79);
    }

    void checkBoxHasAFrameAndATick()
    {
        WindowHarness h;
        h.form.show();
        QCheckBox* box = h.form.CheckBox1;
        const QRect indicator = indicatorOf(box);
        QVERIFY(indicator.width() >= 12 && indicator.height() >= 12);
        QVERIFY(box->rect().contains(indicator));
        // A frame that shows is unlike both the navy ground and the white face; a shade of navy round a white
        // square (as the platform style draws it on this window) or a near-white edge does not count.
        const auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        const auto framing = [&](QRgb p) { return distance(p, Navy) >= 96 && distance(p, White) >= 96; };
        const auto dark = [](QRgb p) { return qGray(p) < 128; };
        const int perimeter = 2 * (indicator.width() + indicator.height()) - 4;
        const QRect inside = indicator.adjusted(3, 3, -3, -3);

        const QImage unticked = pictureOf(box);
        QVERIFY2(countPixels(unticked, indicator, framing) >= perimeter,
            qPrintable(QString::number(countPixels(unticked, indicator, framing))));
        QCOMPARE(countPixels(unticked, inside, dark), 0);

        box->setChecked(true);
        const QImage ticked = pictureOf(box);
        QVERIFY(countPixels(ticked, inside, dark) >= inside.width() + inside.height());
    }

    void keyboardFocusWearsAYellowRing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ringAroundIndicator");
        QTest::newRow("count button") << "BitBtn2" << false;
        QTest::newRow("three-fraction count button") << "BitBtn63" << false;
        QTest::newRow("check box") << "CheckBox1" << true;
        QTest::newRow("printer setup") << "BitBtn25" << false;
        QTest::newRow("number field") << "SpinEdit4" << false;
        QTest::newRow("sheet numbers to print again") << "ReprintSheets" << false;
        QTest::newRow("print again") << "ReprintButton" << false;
    }
    // The ring is RingWidth of yellow just inside the control's edge, where the navy window meets it, lined
    // with a pixel of navy where the control's light face meets it: each of its two sides stands off what
    // it touches by at least 3:1.
    void keyboardFocusWearsAYellowRing()
    {
        QFETCH(QString, name);
        QFETCH(bool, ringAroundIndicator);
        constexpr int RingWidth = 2;

        WindowHarness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        auto* control = h.form.findChild<QWidget*>(name);
        QVERIFY(control);
        const auto ringArea
            = [&] { return ringAroundIndicator ? indicatorOf(qobject_cast<QCheckBox*>(control)) : control->rect(); };
        const auto yellow = [](QRgb p) { return QColor(p) == FocusYellow; };

        // The focus starts on 作成枚数, and shows there at once.
        QCOMPARE(QApplication::focusWidget(), h.form.SpinEdit1);
        const QImage first = pictureOf(h.form.SpinEdit1);
        QCOMPARE(countBandPixels(first, first.rect(), RingWidth, yellow),
            countBandPixels(first, first.rect(), RingWidth, [](QRgb) { return true; }));

        QVERIFY(tabTo(control));
        const QImage focused = pictureOf(control);
        const QRect area = ringArea();
        const int band = countBandPixels(focused, area, RingWidth, [](QRgb) { return true; });
        QCOMPARE(countBandPixels(focused, area, RingWidth, yellow), band);
        const QRect lining = area.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth);
        QVERIFY(contrast(FocusYellow, Navy) >= 3.0);
        // The lining and what it touches on the control's face, midway along its top.
        QCOMPARE(focused.pixelColor(lining.center().x(), lining.top()), Navy);
        const QColor face = focused.pixelColor(lining.center().x(), lining.top() + 1);
        QVERIFY2(contrast(Navy, face) >= 3.0, qPrintable(face.name()));

        // The ring leaves with the focus.
        QTest::keyClick(control, Qt::Key_Tab);
        QVERIFY(!control->hasFocus());
        QCOMPARE(countPixels(pictureOf(control), control->rect(), yellow), 0);
    }

    // While a count button has the keyboard's focus, its type's picture wears the ring too, all round its
    // box, and no other picture does.
    void theFocusedTypesPictureWearsTheRing()
    {
        constexpr int RingWidth = 2;
        WindowHarness h;
        h.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.form));
        const auto yellow = [](QRgb p) { return QColor(p) == FocusYellow; };
        const auto ringed = [&] {
            QStringList names;
            for (PanelPicture* picture : h.form.findChildren<PanelPicture*>()) {
                const QImage image = pictureOf(picture);
                const int band = countBandPixels(image, picture->rect(), RingWidth, [](QRgb) { return true; });
                const int ring = countBandPixels(image, picture->rect(), RingWidth, yellow);
                if (ring == band)
                    names << picture->objectName();
                else if (countPixels(image, picture->rect(), yellow) != 0)
                    names << picture->objectName() + QStringLiteral(" (partly)");
            }
            return names;
        };
        QCOMPARE(ringed(), QStringList());
        QVERIFY(tabTo(h.form.BitBtns[6]));
        QCOMPARE(ringed(), QStringList { "Image3" });
        QVERIFY(tabTo(h.form.BitBtns[80]));
        QCOMPARE(ringed(), QStringList { "Image20" }); // 144 px wide, not 145
        QVERIFY(tabTo(h.form.BitBtns[63]));
        QCOMPARE(ringed(), QStringList { "Image16" }); // its buttons stand below it
        QVERIFY(tabTo(h.form.SaveAsPdfBox));
        QCOMPARE(ringed(), QStringList());
    }
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
