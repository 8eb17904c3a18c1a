// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "paneltable.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <array>
#include <span>
#include <vector>

namespace quorvel {

// The type panel's table (paneltable.h) in Qt's types: client pixels of the main window. Data only,
// shared by the panel's widgets and by the pictures drawn ahead.

// A picture stretched into its box.
struct PanelPicturePlace {
    const char* name; // Image1 .. Image27
    QRect geometry;
    const char* file; // file name under :/glyphs/
};

// A picture that is no type: a column header or a block label, and the words it shows (UTF-8).
struct PanelLabel {
    PanelPicturePlace picture;
    const char* words;
};

// A count button: BitBtnN with its top-left corner; number 0 where the row has no such button.
struct CountButtonPlace {
    int number = 0;
    QPoint topLeft;
};

// One type: its picture, and its count buttons for PanelCounts from left to right, with the width and the
// caption colour they share. All buttons are CountButtonHeight high.
struct PanelTypeRow {
    ProblemType type;
    PanelPicturePlace picture;
    bool pictureStarts = false; // a click on the picture itself starts the type
    int buttonWidth;
    QColor caption;
    std::array<CountButtonPlace, 4> buttons;
};

std::span<const PanelLabel> panelLabels();
// In the window's order: multiplication column, division column, right-hand column, each from the top.
std::span<const PanelTypeRow> panelTypeRows();
// Every picture of the panel: the labels', then the types'.
std::vector<PanelPicturePlace> panelPictures();

} // namespace quorvel
