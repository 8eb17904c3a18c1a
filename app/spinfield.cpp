#include "spinfield.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace quorvel {

SpinField::SpinField(int minimum, int maximum, int value, QWidget* parent)
    : QAbstractSpinBox(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    // Our own reading rules apply, so Qt must not second-guess the text while it is typed.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setValue(value);
}

int SpinField::value() const
{
    bool ok = false;
    const int typed = lineEdit()->text().trimmed().toInt(&ok, 10);
    return ok ? typed : m_minimum;
}

void SpinField::setValue(int value) { lineEdit()->setText(QString::number(clamped(value))); }

int SpinField::clamped(int value) const { return isBounded() ? std::clamp(value, m_minimum, m_maximum) : value; }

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

} // namespace quorvel
