// SPDX-License-Identifier: GPL-3.0-or-later
// Renders SVG pictures with QSvgRenderer (the renderer the program prints with) into one PNG contact sheet,
// each on white inside a thin grey outline of its frame, so placement in the frame can be judged by eye.
//
//   svgpreview [--scale S] [--size WxH] [--cols N] -o sheet.png a.svg b.svg ...
//
// --scale draws each picture at S times its natural size (default 2); --size draws every picture into a
// fixed WxH box instead, as the print run does when it stretches a glyph.

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: svgpreview [--scale S] [--size WxH] [--cols N] -o out.png file.svg...\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    double scale = 2.0;
    QSize fixedSize;
    int columns = 10;
    QString output;
    std::vector<QString> inputs;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == QLatin1String("--scale") && hasValue) {
            scale = QString::fromLocal8Bit(argv[++i]).toDouble();
        } else if (arg == QLatin1String("--size") && hasValue) {
            const QStringList parts = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char('x'));
            if (parts.size() != 2)
                return usage();
            fixedSize = QSize(parts[0].toInt(), parts[1].toInt());
        } else if (arg == QLatin1String("--cols") && hasValue) {
            columns = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
        } else if (arg == QLatin1String("-o") && hasValue) {
            output = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return usage();
        } else {
            inputs.push_back(arg);
        }
    }
    if (output.isEmpty() || inputs.empty() || scale <= 0)
        return usage();

    std::vector<std::unique_ptr<QSvgRenderer>> renderers;
    std::vector<QSize> sizes;
    for (const QString& file : inputs) {
        auto renderer = std::make_unique<QSvgRenderer>(file);
        if (!renderer->isValid()) {
            std::fprintf(stderr, "svgpreview: cannot read %s\n", qPrintable(file));
            return 1;
        }
        const QSize natural = renderer->defaultSize();
        sizes.push_back(fixedSize.isValid() ? fixedSize : (QSizeF(natural) * scale).toSize());
        renderers.push_back(std::move(renderer));
    }

    // Rows are as tall as their tallest picture, columns as wide as the widest picture of the sheet.
    constexpr int gap = 8;
    int cellWidth = 0;
    for (const QSize& s : sizes)
        cellWidth = std::max(cellWidth, s.width());
    const int count = static_cast<int>(inputs.size());
    const int rows = (count + columns - 1) / columns;
    std::vector<int> rowHeights(rows, 0);
    for (int i = 0; i < count; ++i)
        rowHeights[i / columns] = std::max(rowHeights[i / columns], sizes[i].height());
    int sheetHeight = gap;
    for (int h : rowHeights)
        sheetHeight += h + gap;
    const int sheetWidth = gap + std::min(count, columns) * (cellWidth + gap);

    QImage sheet(sheetWidth, sheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    int top = gap;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const int i = row * columns + col;
            if (i >= count)
                break;
            const QRect box(gap + col * (cellWidth + gap), top, sizes[i].width(), sizes[i].height());
            renderers[i]->render(&painter, QRectF(box));
            painter.setPen(QPen(QColor(190, 190, 190), 1));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
        top += rowHeights[row] + gap;
    }
    painter.end();
    if (!sheet.save(output)) {
        std::fprintf(stderr, "svgpreview: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
