// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "glyphset.h"

#include <QWidget>

namespace quorvel {

// The glyph container: a window that is created at start-up and never shown. It owns the sheet
// glyph pictures for the program's lifetime; the glyph tables only point into it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Form2"));
    }

    const GlyphSet& glyphs() const { return m_glyphs; }

private:
    GlyphSet m_glyphs;
};

} // namespace quorvel
