// SPDX-License-Identifier: GPL-3.0-or-later
#include "spinfield.h"

#include "colours.h"
#include "look.h"
#include "sharedstyle.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <limits>

namespace quorvel {

namespace {
    // The platform styles give the arrows about 16 px and the text generous margins, which leaves a
    // 56 px field room for three digits only; and their light grey arrows vanish on white. This style
    // draws the whole field: a one-pixel frame, a narrow column of arrow buttons with navy arrows, and
    // the rest for the text. The text field runs under the frame on the left, top and bottom: QLineEdit
    // keeps its own 2 px margin there, and it needs its width for 4 digits plus that margin, the cursor
    // and the font's bearings (47 px for "9999" in the 16 px bold window font).
    //
    //   +-------------------------+--+
    //   |  9999                   |^ |   up: upper half of the column inside the frame
    //   |                         +--+
    //   |                         |v |   down: lower half
    //   +-------------------------+--+
    //    <------ edit field -----><-->  ButtonWidth, the right frame line included
    class SpinFieldStyle final : public QProxyStyle {
    public:
        static constexpr int ButtonWidth = 9;

        QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
            const QWidget* widget) const override
        {
            if (control != CC_SpinBox)
                return QProxyStyle::subControlRect(control, option, sub, widget);
            const QRect& r = option->rect;
            const QRect buttons(r.right() - ButtonWidth + 1, r.top() + 1, ButtonWidth - 1, r.height() - 2);
            const int upHeight = buttons.height() / 2;
            switch (sub) {
            case SC_SpinBoxFrame:
                return r;
            case SC_SpinBoxEditField:
                return r.adjusted(0, 0, -ButtonWidth, 0);
            case SC_SpinBoxUp:
                return buttons.adjusted(0, 0, 0, upHeight - buttons.height());
            case SC_SpinBoxDown:
                return buttons.adjusted(0, upHeight, 0, 0);
            default:
                return QRect();
            }
        }

        void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
            const QWidget* widget) const override
        {
            if (control != CC_SpinBox) {
                QProxyStyle::drawComplexControl(control, option, painter, widget);
                return;
            }
            const QColor face(222, 226, 240), pressedFace(180, 188, 220), edge(140, 144, 168);
            const QColor arrow = option->state & State_Enabled ? QColor(0, 0, 128) : QColor(150, 150, 160);
            painter->save();
            painter->fillRect(option->rect, option->palette.base());
            for (const SubControl sub : { SC_SpinBoxUp, SC_SpinBoxDown }) {
                const QRect button = subControlRect(control, option, sub, widget);
                const bool pressed = (option->activeSubControls & sub) && (option->state & State_Sunken);
                painter->fillRect(button, pressed ? pressedFace : face);
                painter->fillRect(button.left(), button.top(), 1, button.height(), edge);
                if (sub == SC_SpinBoxDown)
                    painter->fillRect(button.left(), button.top(), button.width(), 1, edge);

                // A solid triangle as wide as the face, so it reads at a glance.
                const QRectF area(button.left() + 1, button.top(), button.width() - 1, button.height());
                const qreal half = area.width() / 2, rise = sub == SC_SpinBoxUp ? -2.0 : 2.0;
                const QPointF c = area.center();
                const QPointF points[]
                    = { { c.x() - half, c.y() - rise }, { c.x() + half, c.y() - rise }, { c.x(), c.y() + rise } };
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(Qt::NoPen);
                painter->setBrush(arrow);
                painter->drawPolygon(points, 3);
                painter->setRenderHint(QPainter::Antialiasing, false);
            }
            // On the navy window a focused field wears the window's focus ring, for keyboard users.
            if (option->state & State_HasFocus) {
                drawFocusRing(painter, option->rect);
            } else {
                const QRect& r = option->rect;
                painter->setPen(QColor(96, 96, 112));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(r.adjusted(0, 0, -1, -1));
            }
            painter->restore();
        }
    };

    QStyle* spinFieldStyle() { return sharedStyle<SpinFieldStyle>(); }

    // Qt's own description of a spin box reads the value and bounds of QSpinBox only, and gives the
    // increase and decrease actions to QSpinBox only; a screen reader would find 0 of 0 to 0 and no way
    // to step the field.
    class SpinFieldAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
    public:
        explicit SpinFieldAccessible(SpinField* field)
            : QAccessibleWidget(field, QAccessible::SpinBox)
        {
        }

        void* interface_cast(QAccessible::InterfaceType type) override
        {
            if (type == QAccessible::ValueInterface)
                return static_cast<QAccessibleValueInterface*>(this);
            return QAccessibleWidget::interface_cast(type);
        }

        QString text(QAccessible::Text t) const override
        {
            return t == QAccessible::Value ? field()->text() : QAccessibleWidget::text(t);
        }

        QVariant currentValue() const override { return field()->value(); }
        void setCurrentValue(const QVariant& value) override { field()->setValue(value.toInt()); }
        QVariant maximumValue() const override { return bound(&SpinField::maximum, INT_MAX); }
        QVariant minimumValue() const override { return bound(&SpinField::minimum, INT_MIN); }
        QVariant minimumStepSize() const override { return 1; }

        QStringList actionNames() const override
        {
            return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
        }
        void doAction(const QString& action) override
        {
            if (!field()->isEnabled())
                return;
            if (action == increaseAction())
                field()->stepBy(1);
            else if (action == decreaseAction())
                field()->stepBy(-1);
            else
                QAccessibleWidget::doAction(action);
        }
        QStringList keyBindingsForAction(const QString& action) const override
        {
            if (action == increaseAction())
                return { QStringLiteral("Up") };
            if (action == decreaseAction())
                return { QStringLiteral("Down") };
            return QAccessibleWidget::keyBindingsForAction(action);
        }

    private:
        SpinField* field() const { return static_cast<SpinField*>(widget()); }
        QVariant bound(int (SpinField::*limit)() const, int unbounded) const
        {
            return field()->isBounded() ? (field()->*limit)() : unbounded;
        }
    };

    QAccessibleInterface* spinFieldAccessibility(const QString& className, QObject* object)
    {
        if (className == QLatin1String(SpinField::staticMetaObject.className()) && object->isWidgetType())
            return new SpinFieldAccessible(static_cast<SpinField*>(object));
        return nullptr;
    }

    // A Japanese input method types full-width digits, a full-width minus and ideographic spaces;
    // compatibility normalisation maps each to its ASCII form.
    QString asciiDigits(const QString& text)
    {
        QString folded = text.normalized(QString::NormalizationForm_KC);
        folded.removeIf([](QChar c) { return c.isSpace(); });
        return folded;
    }
}

SpinField::SpinField(int minimum, int maximum, int value, QWidget* parent)
    : SpinField(FieldBounds { minimum, maximum }, value, parent)
{
}

SpinField::SpinField(const FieldBounds& bounds, int value, QWidget* parent)
    : QAbstractSpinBox(parent)
    , m_bounds(bounds)
{
    [[maybe_unused]] static const bool described = (QAccessible::installFactory(spinFieldAccessibility), true);
    // Our own reading rules apply, so Qt must not second-guess the text while it is typed.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    // Not WheelFocus: a wheel turned over the window must not grab the field and change it.
    setFocusPolicy(Qt::StrongFocus);
    setStyle(spinFieldStyle());
    // The field paints the white itself, so the text may run over the frame's inner pixels without hiding it.
    QPalette editPalette = lineEdit()->palette();
    editPalette.setColor(QPalette::Base, Qt::transparent);
    lineEdit()->setPalette(editPalette);
    setValue(value);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        const int now = this->value();
        emit valueChanged(now);
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, now);
            QAccessible::updateAccessibility(&event);
        }
    });
    // Enter, like leaving the field, ends the typing: the value is brought into the bounds.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { setValue(this->value()); });
}

std::optional<long long> readFieldNumber(const QString& text) { return readFieldText(asciiDigits(text).toStdString()); }

int SpinField::value() const { return typedFieldValue(m_bounds, asciiDigits(lineEdit()->text()).toStdString()); }

void SpinField::setValue(int value) { lineEdit()->setText(QString::number(clamped(value))); }

int SpinField::clamped(int value) const { return clampedFieldValue(m_bounds, value); }

void SpinField::stepBy(int steps)
{
    // Widen first: stepping an unbounded field at INT_MAX must not overflow.
    const long long next = static_cast<long long>(value()) + steps;
    const long long limited
        = std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setValue(static_cast<int>(limited));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinField::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

QValidator::State SpinField::validate(QString&, int&) const { return QValidator::Acceptable; }

void SpinField::fixup(QString&) const { }

void SpinField::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    setValue(value());
}

void SpinField::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::wheelEvent(event);
}

} // namespace quorvel
