// SPDX-License-Identifier: GPL-3.0-or-later
// Renders panel pictures the way the main window shows them, for eyeballing legibility.
//
//   QT_QPA_PLATFORM=offscreen panelpreview out.png glyphs/panel-*.svg
//
// Each picture gets one row on the window's navy: stretched into its box on the window, the same
// box enlarged 3x without smoothing (to judge single pixels), and the picture at its source size.

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

const QColor kWindowNavy(0, 0, 128);
constexpr int kGap = 12;
constexpr int kZoom = 3;

// The box a picture is stretched into on the window, chosen by its source size and name.
QSize windowBoxFor(const QString &path, QSize source)
{
    if (source == QSize(45, 214))
        return {35, 214};
    if (source == QSize(214, 45))
        return {145, 33};
    const QString name = QFileInfo(path).completeBaseName();
    if (name == QLatin1String("panel-mixed-ops") || name == QLatin1String("panel-three-fractions"))
        return {150, 49};
    return {145, 49};
}

QImage render(QSvgRenderer &svg, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kWindowNavy);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

struct Row {
    QImage atWindow;
    QImage zoomed;
    QImage atSource;
    int height() const { return std::max({atWindow.height(), zoomed.height(), atSource.height()}); }
    int width() const { return atWindow.width() + zoomed.width() + atSource.width() + 2 * kGap; }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        err << "usage: panelpreview OUT.png PICTURE.svg...\n";
        return 2;
    }

    std::vector<Row> rows;
    for (const QString &path : args.mid(1)) {
        QSvgRenderer svg(path);
        if (!svg.isValid()) {
            err << "cannot read " << path << "\n";
            return 1;
        }
        const QSize source = svg.defaultSize();
        const QImage atWindow = render(svg, windowBoxFor(path, source));
        rows.push_back({atWindow, atWindow.scaled(atWindow.size() * kZoom), render(svg, source)});
    }

    int width = 0;
    int height = kGap;
    for (const Row &row : rows) {
        width = std::max(width, row.width() + 2 * kGap);
        height += row.height() + kGap;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(kWindowNavy);
    QPainter painter(&sheet);
    int top = kGap;
    for (const Row &row : rows) {
        int left = kGap;
        for (const QImage *image : {&row.atWindow, &row.zoomed, &row.atSource}) {
            painter.drawImage(left, top, *image);
            left += image->width() + kGap;
        }
        top += row.height() + kGap;
    }
    painter.end();

    if (!sheet.save(args.first())) {
        err << "cannot write " << args.first() << "\n";
        return 1;
    }
    return 0;
}
