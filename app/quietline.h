// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QFontMetrics;

namespace quorvel {

// The window's quiet line: one row of news along its bottom edge, which a screen reader reads as a status
// line. Its text may hold several lines (what a run did, and that it could not be kept); they share the one
// row the window has room for, while the text, and so what is read out, keeps every word.
class QuietLineLabel final : public QLabel {
public:
    explicit QuietLineLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The lines of text (separated by '\n') as one row of at most width pixels in metrics' font: the last line
// whole, as the latest news, and the ones before it shortened in their middle to make room, a path's
// start and file name staying in sight. A last line wider than the row alone is cut at the row's end.
QString quietRow(const QString& text, const QFontMetrics& metrics, int width);

} // namespace quorvel
