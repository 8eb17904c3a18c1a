// SPDX-License-Identifier: GPL-3.0-or-later
#include "look.h"

#include "colours.h"
#include "paneltable.h"
#include "sharedstyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

namespace quorvel {

namespace {
    // The caption keeps clear of the yellow; the navy lining may touch a wide caption's bearings.
    constexpr int RingWidth = FocusRingWidth;

    // The platform style draws its check box in the window's base colour with an outline derived from the
    // navy ground, which leaves a plain white square, and its focus marks in a highlight colour that is
    // lost on navy. This style draws the box and the focus ring itself and otherwise leaves the platform
    // look alone. A push button's label is centred inside the ring, so the ring never covers it:
    //
    //   +=================+   <- ring, RingWidth, drawn while the keyboard moves the focus
    //   ||               ||
    //   ||      10       ||   <- SE_PushButtonContents: the button less the ring
    //   ||               ||
    //   +=================+
    class LookStyle final : public QProxyStyle {
    public:
        static constexpr int IndicatorSize = 15;

        int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
        {
            if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
                return IndicatorSize;
            return QProxyStyle::pixelMetric(metric, option, widget);
        }

        QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
        {
            if (element == SE_PushButtonContents)
                return option->rect.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth);
            return QProxyStyle::subElementRect(element, option, widget);
        }

        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
            const QWidget* widget) const override
        {
            switch (element) {
            case PE_FrameFocusRect:
                return; // the ring instead
            case PE_PanelLineEdit: {
                // A text field shows where typing goes as the number fields do: whenever it has the focus.
                const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
                QStyleOptionFrame plain = frame ? *frame : QStyleOptionFrame();
                if (!frame)
                    plain.QStyleOption::operator=(*option);
                plain.state &= ~State_HasFocus;
                QProxyStyle::drawPrimitive(element, &plain, painter, widget);
                if (option->state & State_HasFocus)
                    drawFocusRing(painter, option->rect);
                return;
            }
            case PE_IndicatorCheckBox:
                drawCheckBox(*option, painter);
                return;
            default:
                QProxyStyle::drawPrimitive(element, option, painter, widget);
            }
        }

        void drawControl(
            ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
        {
            const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            if (!button || (element != CE_PushButton && element != CE_CheckBox)) {
                QProxyStyle::drawControl(element, option, painter, widget);
                return;
            }
            // Without the focus flag the platform style draws none of its own focus marks.
            QStyleOptionButton plain(*button);
            plain.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            if (showsFocus(*option))
                drawFocusRing(painter,
                    element == CE_PushButton ? option->rect : subElementRect(SE_CheckBoxIndicator, option, widget));
        }

    private:
        // As the platform styles do: a mouse user is not shown where the focus went, a keyboard user always.
        static bool showsFocus(const QStyleOption& option)
        {
            return (option.state & State_HasFocus) && (option.state & State_KeyboardFocusChange);
        }

        // A white box in a two-line frame, light outside so it stands off the navy and dark inside so the box
        // has an edge, and a navy tick across it when checked. The focus ring covers both lines.
        static void drawCheckBox(const QStyleOption& option, QPainter* painter)
        {
            const bool enabled = option.state & State_Enabled;
            const QColor rim(200, 204, 228), edge(64, 64, 96);
            const QColor face = !enabled      ? QColor(200, 200, 208)
                : option.state & State_Sunken ? QColor(222, 226, 240)
                                              : White;
            const QRect& r = option.rect;
            const QRect inside = r.adjusted(2, 2, -2, -2);
            painter->save();
            painter->fillRect(r, rim);
            painter->fillRect(r.adjusted(1, 1, -1, -1), edge);
            painter->fillRect(inside, face);
            if (option.state & State_On) {
                const QRectF box = QRectF(inside).adjusted(1.5, 1.5, -1.5, -1.5);
                const QPointF tick[] = {
                    { box.left(), box.top() + box.height() * 0.5 },
                    { box.left() + box.width() * 0.4, box.bottom() - box.height() * 0.05 },
                    { box.right(), box.top() + box.height() * 0.05 },
                };
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(
                    QPen(enabled ? Navy : QColor(120, 120, 140), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter->drawPolyline(tick, 3);
            }
            painter->restore();
        }
    };

    QStyle* lookStyle() { return sharedStyle<LookStyle>(); }
}

void drawFocusRing(QPainter* painter, const QRect& r)
{
    const auto frame = [painter](const QRect& box, int width) {
        painter->drawRect(box.left(), box.top(), box.width(), width);
        painter->drawRect(box.left(), box.bottom() - width + 1, box.width(), width);
        painter->drawRect(box.left(), box.top(), width, box.height());
        painter->drawRect(box.right() - width + 1, box.top(), width, box.height());
    };
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(FocusYellow);
    frame(r, FocusRingWidth);
    painter->setBrush(Navy);
    frame(r.adjusted(FocusRingWidth, FocusRingWidth, -FocusRingWidth, -FocusRingWidth), 1);
    painter->restore();
}

void styleCheckBox(QCheckBox* box)
{
    box->setStyle(lookStyle());
    box->setCursor(Qt::PointingHandCursor);
}

void styleCountButton(QPushButton* button, std::int32_t count, const QString& name)
{
    styleCommandButton(button);
    QFont caption = button->font();
    caption.setStretch(QFont::SemiCondensed);
    button->setFont(caption);
    const QString warning = QString::fromStdString(countButtonWarning(count));
    button->setToolTip(name + u'\n' + warning);
    // A screen reader reads the name, then the description, which is the tooltip unless set: once is enough.
    button->setAccessibleDescription(warning);
}

void styleTextField(QLineEdit* field) { field->setStyle(lookStyle()); }

void styleCommandButton(QPushButton* button)
{
    button->setStyle(lookStyle());
    button->setCursor(Qt::PointingHandCursor);
}

void styleActivePicture(QWidget* picture)
{
    picture->setCursor(Qt::PointingHandCursor);
    picture->setToolTip(QStringLiteral("クリックするとすぐに印刷します（今の問題数 × 作成枚数）"));
}

} // namespace quorvel
