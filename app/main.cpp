#include "fonts.h"
#include "form1.h"
#include "form2.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    quorvel::installFontSubstitutes();

    quorvel::TForm1 form1;
    form1.FormCreate();
    quorvel::TForm2 form2;
    form1.setGlyphContainer(&form2);
    form1.move(form1.screen()->availableGeometry().center() - form1.rect().center());
    form1.show();
    return app.exec();
}
