// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "glyphtables.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QPainter;
class QRectF;

namespace quorvel {

// One hand-drawn picture with its natural size in picture pixels. The SVG is parsed once when loaded
// and kept as a few vector paths in picture coordinates, so drawing it is a handful of path draws
// under a transform, not a fresh parse. A picture that could not be loaded is empty and draws nothing.
class GlyphPicture {
public:
    GlyphPicture() = default;

    // Loads an SVG file or resource; a missing or unreadable file gives an empty picture.
    static GlyphPicture load(const QString& path);

    bool isEmpty() const { return m_size.isEmpty(); }
    QSize naturalSize() const { return m_size; }

    // Stretches the whole picture into target, whatever its own aspect ratio. Leaves the painter's
    // state as it found it.
    void draw(QPainter& painter, const QRectF& target) const;

    // One path with the pen and brush it is drawn with, in picture coordinates.
    struct Stroke {
        QPainterPath path;
        QPen pen;
        QBrush brush;
    };

private:
    std::vector<Stroke> m_strokes;
    QSize m_size;
};

// Every sheet glyph, loaded once from :/glyphs/ and kept for the program's lifetime. The glyph tables
// point into it, so it is neither copied nor moved.
class GlyphSet {
public:
    GlyphSet();
    GlyphSet(const GlyphSet&) = delete;
    GlyphSet& operator=(const GlyphSet&) = delete;

    // The picture of a slot of the glyph tables (glyphSlots()); an empty picture for a slot without one.
    const GlyphPicture& picture(GlyphTable table, std::int32_t index) const;

    // d in 0..9.
    const GlyphPicture& digit(int d) const { return picture(GlyphTable::Digit, d); }
    const GlyphPicture& comma() const { return picture(GlyphTable::Digit, 10); }
    const GlyphPicture& plus() const { return picture(GlyphTable::Symbol, 0); }
    const GlyphPicture& minus() const { return picture(GlyphTable::Symbol, 1); }
    const GlyphPicture& times() const { return picture(GlyphTable::Symbol, 2); }
    const GlyphPicture& divide() const { return picture(GlyphTable::Symbol, 3); }
    const GlyphPicture& equals() const { return picture(GlyphTable::Symbol, 4); }
    const GlyphPicture& parenOpen() const { return picture(GlyphTable::Symbol, 5); }
    const GlyphPicture& parenClose() const { return picture(GlyphTable::Symbol, 6); }
    const GlyphPicture& nameLabel() const { return picture(GlyphTable::Symbol, 7); }
    const GlyphPicture& cup() const { return picture(GlyphTable::Symbol, 9); }
    // 「こたえ」, the title of an answer key page, in the hand of the name label.
    const GlyphPicture& keyTitle() const { return picture(GlyphTable::Symbol, 10); }
    // 年, 組 and 番 of the header in the school's form, each as wide as a character of the name label,
    // and the ／ of its score box in a digit's frame.
    const GlyphPicture& year() const { return picture(GlyphTable::Symbol, YearSymbol); }
    const GlyphPicture& classGroup() const { return picture(GlyphTable::Symbol, ClassSymbol); }
    const GlyphPicture& pupilNumber() const { return picture(GlyphTable::Symbol, PupilNumberSymbol); }
    const GlyphPicture& slash() const { return picture(GlyphTable::Symbol, SlashSymbol); }
    // n in 1..30.
    const GlyphPicture& circled(int n) const { return picture(GlyphTable::Number, n); }

private:
    // One picture per file, keyed by its name: a file that fills two slots (the comma) is one picture.
    std::map<std::string, GlyphPicture, std::less<>> m_pictures;
    GlyphPicture m_none;
};

// Points every slot of the three tables at its picture in set: DigitGlyphs 0..9 the digits and 10 the
// comma; SymbolGlyphs plus, minus, times, divide, equals, (, ), name label, comma, cup, key title, 年, 組, 番, ／;
// NumberGlyphs 1..30 the circled numbers (slot 0 stays null).
void fillGlyphTables(GlyphTables& tables, const GlyphSet& set);

} // namespace quorvel
