// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "glyphtables.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <QString>

#include <array>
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

    // d in 0..9.
    const GlyphPicture& digit(int d) const { return m_digits[static_cast<std::size_t>(d)]; }
    const GlyphPicture& comma() const { return m_comma; }
    const GlyphPicture& plus() const { return m_plus; }
    const GlyphPicture& minus() const { return m_minus; }
    const GlyphPicture& times() const { return m_times; }
    const GlyphPicture& divide() const { return m_divide; }
    const GlyphPicture& equals() const { return m_equals; }
    const GlyphPicture& parenOpen() const { return m_parenOpen; }
    const GlyphPicture& parenClose() const { return m_parenClose; }
    const GlyphPicture& nameLabel() const { return m_nameLabel; }
    const GlyphPicture& cup() const { return m_cup; }
    // 「こたえ」, the title of an answer key page, in the hand of the name label.
    const GlyphPicture& keyTitle() const { return m_keyTitle; }
    // 年, 組 and 番 of the header in the school's form, each as wide as a character of the name label,
    // and the ／ of its score box in a digit's frame.
    const GlyphPicture& year() const { return m_year; }
    const GlyphPicture& classGroup() const { return m_classGroup; }
    const GlyphPicture& pupilNumber() const { return m_pupilNumber; }
    const GlyphPicture& slash() const { return m_slash; }
    // n in 1..30.
    const GlyphPicture& circled(int n) const { return m_circled[static_cast<std::size_t>(n - 1)]; }

private:
    std::array<GlyphPicture, 10> m_digits;
    GlyphPicture m_comma;
    GlyphPicture m_plus;
    GlyphPicture m_minus;
    GlyphPicture m_times;
    GlyphPicture m_divide;
    GlyphPicture m_equals;
    GlyphPicture m_parenOpen;
    GlyphPicture m_parenClose;
    GlyphPicture m_nameLabel;
    GlyphPicture m_cup;
    GlyphPicture m_keyTitle;
    GlyphPicture m_year;
    GlyphPicture m_classGroup;
    GlyphPicture m_pupilNumber;
    GlyphPicture m_slash;
    std::array<GlyphPicture, 30> m_circled;
};

// Points every slot of the three tables at its picture in set: DigitGlyphs 0..9 the digits and 10 the
// comma; SymbolGlyphs plus, minus, times, divide, equals, (, ), name label, comma, cup, key title;
// NumberGlyphs 1..30 the circled numbers (slot 0 stays null).
void fillGlyphTables(GlyphTables& tables, const GlyphSet& set);

} // namespace quorvel
