#include "fonts.h"

#include <QFontDatabase>

namespace quorvel {

QString uiFontFamily() { return QStringLiteral("ＭＳ Ｐゴシック"); }

void installFontSubstitutes()
{
    if (!QFontDatabase::hasFamily(uiFontFamily()))
        QFont::insertSubstitution(uiFontFamily(), QStringLiteral("IPAPGothic"));
}

QFont uiFont(int pixelSize, bool bold)
{
    QFont font(uiFontFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace quorvel
