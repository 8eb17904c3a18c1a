// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problemtypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

// The type panel as the web page lays it out: the window's own places, in client pixels of its 932 x 623
// window, with no Qt types, so the page can be built from the same table of types. Kept equal to the
// window's panel by a test.

struct WebRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct WebPicturePlace {
    const char* name; // Image1 .. Image27
    WebRect geometry;
    const char* file; // picture file under glyphs/, without ".svg"
};

// A header or block label and its words (UTF-8).
struct WebPanelLabel {
    WebPicturePlace picture;
    const char* words;
};

enum class CaptionColour { Green, Navy };

// A count button, BitBtnN, with its top-left corner; number 0 where the row has no button for the count.
struct WebCountButton {
    std::int32_t number = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
};

inline constexpr std::array<std::int32_t, 4> WebPanelCounts { 5, 10, 20, 30 };
inline constexpr std::int32_t WebCountButtonHeight = 49;

// One type: its picture and its buttons for WebPanelCounts, left to right.
struct WebPanelRow {
    ProblemType type;
    WebPicturePlace picture;
    bool pictureStarts = false; // a click on the picture starts the type with the last count chosen
    std::int32_t buttonWidth;
    CaptionColour caption;
    std::array<WebCountButton, 4> buttons;
};

std::span<const WebPanelLabel> webPanelLabels();
// In the window's order: multiplication column, division column, right-hand column, each from the top.
std::span<const WebPanelRow> webPanelRows();

// What a screen reader calls a count button: the type's Japanese name and the count, "分数のかけ算・…・20 問".
std::string webCountButtonName(ProblemType type, std::int32_t count);

} // namespace quorvel
