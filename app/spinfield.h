// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fieldrules.h"

#include <QAbstractSpinBox>

#include <optional>

namespace quorvel {

// text read as the number fields read it: full-width digits and minus as their ASCII forms, spaces and
// line breaks anywhere ignored. Nothing when it is not a decimal integer; a number too large to read, of
// any length, reads as the nearest limit of long long. The reading itself is the shared fields' rule;
// this folds Qt's text into the form that rule reads.
std::optional<long long> readFieldNumber(const QString& text);

// Integer spin field. Its value is its text read as a decimal integer; full-width digits and minus
// (as a Japanese input method types them) read as their ASCII forms, and spaces and line breaks anywhere
// are ignored. Text that is still not an integer reads as the minimum. While the field has focus the value
// is the text as typed, unclamped; a value set from code, and the text when focus leaves, are brought into
// the bounds. A number too large for an int reads as the maximum (too small: the minimum), or as the int's
// own limit in a field without bounds. Minimum == maximum == 0 means no bounds. The mouse wheel steps the
// field only while it has focus; otherwise the wheel goes on to the widget below. Drawn with narrow arrows
// so 4 digits of a 16 px bold font fit a 56 x 26 px field.
// Assistive technology sees a spin box with its value, its bounds and increase and decrease actions.
class SpinField : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)
public:
    SpinField(int minimum, int maximum, int value, QWidget* parent = nullptr);
    SpinField(const FieldBounds& bounds, int value, QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);

    int minimum() const { return m_bounds.minimum; }
    int maximum() const { return m_bounds.maximum; }
    bool isBounded() const { return m_bounds.isBounded(); }
    // value brought into the bounds, as the field brings it when the focus leaves.
    int clamped(int value) const;

    void stepBy(int steps) override;

signals:
    // The text changed, by typing or from code; value is what it now reads as.
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    FieldBounds m_bounds;
};

} // namespace quorvel
