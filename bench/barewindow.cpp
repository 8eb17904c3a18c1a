// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's yardsticks: a bare window of the main window's size, with the program's fonts
// installed as it installs them, and nothing else; with --label, the same window showing one caption of
// the main window in its font, which is what any text at all costs the first paint.
#include "firstpaint.h"
#include "fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    quorvel::installFontSubstitutes();
    QWidget window;
    window.resize(932, 623);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* caption = new QLabel(QStringLiteral("作 成 枚 数"), &window);
        caption->setFont(quorvel::uiFont(19, true));
        caption->setGeometry(737, 41, 101, 19);
    }
    quorvel::afterFirstPaint(&window, [] {});
    window.show();
    return app.exec();
}
