// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <optional>

namespace quorvel {

// The busy dot, "●" at (20, 20) of the window: yellow while a run generates, aqua while it prints.
// Shown at once, even while a click handler is still running; covering it leaves the window's navy.
class BusyDot final : public QWidget {
public:
    static constexpr QColor Yellow { 255, 255, 0 };
    static constexpr QColor Aqua { 0, 255, 255 };
    // The covering rectangle (10, 10)-(50, 60) of the window, which the dot's widget fills.
    static constexpr QRect Area { QPoint(10, 10), QPoint(49, 59) };

    explicit BusyDot(QWidget* window);

    void show(const QColor& color);
    void cover();
    std::optional<QColor> color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_color;
};

} // namespace quorvel
