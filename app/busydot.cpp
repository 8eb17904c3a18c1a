// SPDX-License-Identifier: GPL-3.0-or-later
#include "busydot.h"

#include "fonts.h"

#include <QPainter>

namespace quorvel {

BusyDot::BusyDot(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("BusyDot"));
    setGeometry(Area);
    // Clicks go to what lies below, as they did when the window painted the dot itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget::show();
}

void BusyDot::show(const QColor& color)
{
    m_color = color;
    // Handlers run to their end without returning to the event loop, so paint now rather than later.
    repaint();
}

void BusyDot::cover()
{
    m_color.reset();
    repaint();
}

void BusyDot::paintEvent(QPaintEvent*)
{
    if (!m_color)
        return;
    QPainter painter(this);
    painter.setFont(uiFont(24));
    painter.setPen(*m_color);
    // At (20, 20) of the window, as the dot always stood.
    const QPoint origin = QPoint(20, 20) - Area.topLeft();
    painter.drawText(
        QRect(origin, QSize(Area.right() - 20, Area.bottom() - 20)), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("●"));
}

} // namespace quorvel
