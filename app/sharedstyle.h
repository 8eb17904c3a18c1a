// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QPointer>
#include <QStyle>

namespace quorvel {

// The one instance of a proxy style that the window's controls of a kind share; the application owns it.
template <class Style> QStyle* sharedStyle()
{
    static QPointer<Style> style;
    if (!style) {
        style = new Style;
        style->setParent(qApp);
    }
    return style;
}

} // namespace quorvel
