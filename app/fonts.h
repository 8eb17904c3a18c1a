// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace quorvel {

// The window's font family. Where it is missing (it ships only with Windows) it is mapped to
// IPAPGothic, its metric-compatible substitute from fonts-ipafont-gothic.
QString uiFontFamily();
void installFontSubstitutes();

QFont uiFont(int pixelSize, bool bold = false);

} // namespace quorvel
