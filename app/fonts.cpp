// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFont>

namespace quorvel {

QString uiFontFamily() { return QStringLiteral("ＭＳ Ｐゴシック"); }

void installFontSubstitutes()
{
    // A substitute is only taken where the family itself is missing. Asking whether it is would read
    // the whole font list before the window's first paint needs any of it.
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
