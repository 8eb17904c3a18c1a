// The start-up benchmark's yardstick: a bare window of the main window's size and nothing else.
#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(932, 623);
    quorvel::afterFirstPaint(&window, [] {});
    window.show();
    return app.exec();
}
