// SPDX-License-Identifier: GPL-3.0-or-later
#include "quietline.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace quorvel {

namespace {
    // Paints a label's lines as one row, worked out anew at every paint from the current width and
    // font, so the stored text is never shortened.
    const QString Gap = QStringLiteral("　");
}

QString quietRow(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return text;
    const auto before = static_cast<int>(lines.size()) - 1;
    // In a width of 300, a last line of 120 and two earlier lines with gaps of 12 leave 300 - 120
    // - 24 = 156, so 78 for each earlier line.
    const int room = width - metrics.horizontalAdvance(lines.back()) - before * metrics.horizontalAdvance(Gap);
    for (int i = 0; i < before; ++i)
        lines[i] = metrics.elidedText(lines[i], Qt::ElideMiddle, std::max(room / before, 0));
    // Empty lines go, so that no two gaps stand side by side.
    lines.removeAll(QString());
    return lines.join(Gap);
}

QuietLineLabel::QuietLineLabel(QWidget* parent)
    : QLabel(parent)
{
}

void QuietLineLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(
        contentsRect(), static_cast<int>(alignment()), quietRow(text(), fontMetrics(), contentsRect().width()));
}

} // namespace quorvel
