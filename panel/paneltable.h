// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problem.h"
#include "problemtypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

// The type panel's one table: where the window puts its pictures and count buttons, in client pixels of
// its 932 x 623 window. No Qt types, so the web page lays out the same panel from it; the window reads it
// through panellayout.h, which gives the places Qt's types.

struct PanelRect {
    friend bool operator==(const PanelRect&, const PanelRect&) = default;

    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct PanelPictureEntry {
    const char* name; // Image1 .. Image27
    PanelRect geometry;
    const char* file; // picture file under glyphs/, without ".svg"
};

// A header or block label and its words (UTF-8).
struct PanelLabelEntry {
    PanelPictureEntry picture;
    const char* words;
};

enum class CaptionColour { Green, Navy };

// A count button, BitBtnN, with its top-left corner; number 0 where the row has no button for the count.
struct CountButtonEntry {
    std::int32_t number = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
};

// A type's buttons offer the counts a sheet holds, left to right.
inline constexpr std::array<std::int32_t, 4> PanelCounts = CountsPerSheet;
// The count a picture that starts its type prints with until a count button is clicked (SpinEdit2).
inline constexpr std::int32_t DefaultCountPerSheet = 30;
inline constexpr std::int32_t CountButtonHeight = 49;

// One type: its picture and its buttons for PanelCounts, left to right, all CountButtonHeight high and
// buttonWidth wide.
struct PanelTypeEntry {
    ProblemType type;
    PanelPictureEntry picture;
    bool pictureStarts = false; // a click on the picture starts the type with the last count chosen
    std::int32_t buttonWidth;
    CaptionColour caption;
    std::array<CountButtonEntry, 4> buttons;
};

// The window's three columns, left to right: the × panel, the ÷ panel, and the right-hand column beside
// the fields. A screen too narrow for the window shows them one under another, each arranged as here.
enum class PanelColumn { Multiplication, Division, RightHand };

// The column a place of the table lies in, by where it starts.
PanelColumn panelColumn(const PanelRect& place);

std::span<const PanelLabelEntry> panelLabelTable();
// In the window's order: multiplication column, division column, right-hand column, each from the top.
std::span<const PanelTypeEntry> panelTypeTable();

// The box of the row's button for PanelCounts[slot].
PanelRect countButtonRect(const PanelTypeEntry& row, std::size_t slot);

// What a screen reader calls a count button: the type's Japanese name and the count, "分数のかけ算・…・20 問".
std::string countButtonWords(ProblemType type, std::int32_t count);

// What a count button warns of: that a click prints at once, 「クリックするとすぐに印刷します（20 題 × 作成枚数）」.
std::string countButtonWarning(std::int32_t count);

enum class ArrowKey { Left, Right, Up, Down };

// The count button an arrow key moves the focus to from BitBtn from: the nearest one that way among those
// in line with it (their spans across that way overlap), the one less off the line when two are as near.
// 0 when there is none, or from is no count button.
std::int32_t countButtonNeighbour(std::int32_t from, ArrowKey key);

} // namespace quorvel
