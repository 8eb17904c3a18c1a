#include "fonts.h"
#include "form1.h"
#include "form2.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    quorvel::installFontSubstitutes();

    // The window is Japanese; Qt's own dialogs (the printer setup) should be too.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    quorvel::TForm1 form1(quorvel::programTables());
    form1.FormCreate();
    quorvel::TForm2 form2;
    form1.setGlyphContainer(&form2);
    form1.move(form1.screen()->availableGeometry().center() - form1.rect().center());
    form1.show();
    return app.exec();
}
