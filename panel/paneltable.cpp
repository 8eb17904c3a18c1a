// SPDX-License-Identifier: GPL-3.0-or-later
#include "paneltable.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace quorvel {

namespace {
    using T = ProblemType;
    using enum CaptionColour;
    // The lefts of narrow buttons in a row lie 39 to 42 apart, so a width of 33 leaves 6 to 9
    // between them. Widening it past 39 would make neighbours overlap.
    constexpr std::int32_t Narrow = 33;
    // The three-fraction type's buttons are wider: its row has only three.
    constexpr std::int32_t Wide = 46;

    // Each box is left, top, width, height: the first header spans 56 to 200 across. The leftmost
    // ÷ labels stand at 375, exactly where panelColumn begins the division column, so moving them
    // left without moving that limit would count them as part of ×.
    const PanelLabelEntry Labels[] = {
        { { "Image13", { 56, 16, 145, 33 }, "panel-header-mul" }, "分数のかけ算" },
        { { "Image14", { 416, 14, 145, 33 }, "panel-header-div" }, "分数のわり算" },
        { { "Image1", { 15, 55, 35, 215 }, "panel-label-noreduce" }, "約分なし" },
        { { "Image8", { 15, 288, 34, 214 }, "panel-label-reduce" }, "約分あり" },
        { { "Image18", { 375, 56, 35, 212 }, "panel-label-noreduce" }, "約分なし" },
        { { "Image10", { 375, 288, 34, 212 }, "panel-label-reduce" }, "約分あり" },
    };

    // The uneven lefts and tops are the window's own and are kept as they are. Green captions for the four
    // reduction blocks, navy for the various-shapes and mixed-operation types.
    const PanelTypeEntry Rows[] = {
        { .type = T::Image9,
            .picture = { "Image9", { 56, 56, 145, 49 }, "panel-mul-proper-improper" },
            .pictureStarts = true,
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 65, 208, 56 }, { 66, 248, 56 }, { 67, 288, 56 }, { 68, 328, 56 } } } },
        { .type = T::Image2,
            .picture = { "Image2", { 56, 111, 145, 49 }, "panel-mul-frac-whole" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 1, 208, 111 }, { 2, 247, 111 }, { 3, 286, 111 }, { 4, 328, 111 } } } },
        { .type = T::Image3,
            .picture = { "Image3", { 56, 167, 145, 49 }, "panel-mul-frac-frac" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 5, 207, 166 }, { 6, 246, 166 }, { 7, 286, 166 }, { 8, 328, 166 } } } },
        { .type = T::Image4,
            .picture = { "Image4", { 56, 223, 145, 49 }, "panel-mul-mixed-mixed" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 9, 208, 223 }, { 10, 247, 223 }, { 11, 286, 223 }, { 12, 328, 223 } } } },
        { .type = T::Image17,
            .picture = { "Image17", { 56, 288, 145, 49 }, "panel-mul-proper-improper" },
            .pictureStarts = true,
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 73, 208, 288 }, { 74, 248, 288 }, { 75, 287, 287 }, { 76, 328, 288 } } } },
        { .type = T::Image22,
            .picture = { "Image22", { 56, 343, 145, 49 }, "panel-mul-frac-whole" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 13, 207, 342 }, { 14, 246, 342 }, { 15, 287, 343 }, { 16, 326, 343 } } } },
        { .type = T::Image23,
            .picture = { "Image23", { 56, 399, 145, 49 }, "panel-mul-frac-frac" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 17, 207, 398 }, { 18, 246, 398 }, { 19, 287, 399 }, { 20, 326, 399 } } } },
        { .type = T::Image24,
            .picture = { "Image24", { 56, 455, 145, 49 }, "panel-mul-mixed-mixed" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 21, 207, 454 }, { 22, 246, 454 }, { 23, 287, 455 }, { 24, 326, 455 } } } },
        { .type = T::Image11,
            .picture = { "Image11", { 55, 518, 145, 49 }, "panel-various" },
            .buttonWidth = Narrow,
            .caption = Navy,
            .buttons = { { { 50, 207, 518 }, { 51, 246, 518 }, { 52, 287, 519 }, { 53, 326, 519 } } } },
        { .type = T::Image19,
            .picture = { "Image19", { 416, 56, 145, 49 }, "panel-div-proper-improper" },
            .pictureStarts = true,
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 69, 568, 56 }, { 70, 608, 56 }, { 71, 648, 56 }, { 72, 688, 56 } } } },
        { .type = T::Image5,
            .picture = { "Image5", { 416, 109, 145, 49 }, "panel-div-frac-whole" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 26, 568, 109 }, { 27, 608, 109 }, { 28, 649, 109 }, { 29, 688, 109 } } } },
        { .type = T::Image6,
            .picture = { "Image6", { 416, 165, 145, 49 }, "panel-div-frac-frac" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 30, 568, 164 }, { 31, 608, 164 }, { 32, 649, 164 }, { 33, 688, 164 } } } },
        { .type = T::Image7,
            .picture = { "Image7", { 416, 221, 145, 49 }, "panel-div-mixed-mixed" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 34, 567, 220 }, { 35, 608, 219 }, { 36, 649, 221 }, { 37, 688, 221 } } } },
        { .type = T::Image20,
            .picture = { "Image20", { 416, 288, 144, 49 }, "panel-div-proper-improper" },
            .pictureStarts = true,
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 77, 568, 288 }, { 78, 608, 288 }, { 79, 648, 288 }, { 80, 688, 288 } } } },
        { .type = T::Image25,
            .picture = { "Image25", { 415, 341, 145, 49 }, "panel-div-frac-whole" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 38, 566, 341 }, { 39, 607, 341 }, { 40, 648, 341 }, { 41, 687, 341 } } } },
        { .type = T::Image26,
            .picture = { "Image26", { 415, 396, 145, 49 }, "panel-div-frac-frac" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 42, 566, 396 }, { 43, 607, 396 }, { 44, 648, 396 }, { 45, 687, 396 } } } },
        { .type = T::Image27,
            .picture = { "Image27", { 415, 452, 145, 49 }, "panel-div-mixed-mixed" },
            .buttonWidth = Narrow,
            .caption = Green,
            .buttons = { { { 46, 566, 451 }, { 47, 607, 451 }, { 48, 648, 451 }, { 49, 687, 451 } } } },
        { .type = T::Image12,
            .picture = { "Image12", { 416, 516, 145, 49 }, "panel-various" },
            .buttonWidth = Narrow,
            .caption = Navy,
            .buttons = { { { 54, 567, 516 }, { 55, 607, 516 }, { 56, 648, 516 }, { 57, 687, 516 } } } },
        { .type = T::Image15,
            .picture = { "Image15", { 765, 232, 150, 49 }, "panel-mixed-ops" },
            .buttonWidth = Narrow,
            .caption = Navy,
            .buttons = { { { 58, 765, 287 }, { 59, 805, 287 }, { 60, 844, 287 }, { 61, 883, 287 } } } },
        // The three-fraction type has no 30 button.
        { .type = T::Image16,
            .picture = { "Image16", { 766, 349, 150, 49 }, "panel-three-fractions" },
            .buttonWidth = Wide,
            .caption = Navy,
            .buttons = { { { 62, 765, 404 }, { 63, 817, 404 }, { 64, 869, 404 } } } },
    };
}

// Sorts a box into a column by its left edge alone; its width and top play no part. Each limit
// belongs to the column on its right: a button at 328 is Multiplication, a label at 375 is already
// Division, and a picture at 765 is RightHand.
PanelColumn panelColumn(const PanelRect& place)
{
    // The ÷ panel starts with its labels; the right-hand column with the fields' captions, clear of the
    // ÷ panel's last buttons (which end at 721).
    constexpr std::int32_t DivisionLeft = 375;
    constexpr std::int32_t RightHandLeft = 737;
    if (place.left < DivisionLeft)
        return PanelColumn::Multiplication;
    return place.left < RightHandLeft ? PanelColumn::Division : PanelColumn::RightHand;
}

std::span<const PanelLabelEntry> panelLabelTable() { return Labels; }

// A view of the static table, valid as long as the program runs. The order of the rows is more
// than display order: countButtonNeighbour settles ties by it, so moving a row can change where an
// arrow key leads.
std::span<const PanelTypeEntry> panelTypeTable() { return Rows; }

// Joins the button's own corner with the width its row shares and the height common to all
// buttons. slot must be within row.buttons and hold a button: a slot numbered 0 would still yield
// a rectangle, so the searches below leave such slots out before asking for one.
PanelRect countButtonRect(const PanelTypeEntry& row, std::size_t slot)
{
    const CountButtonEntry& button = row.buttons[slot];
    return { button.left, button.top, row.buttonWidth, CountButtonHeight };
}

std::string countButtonWords(ProblemType type, std::int32_t count)
{
    return std::string(japaneseName(type)) + "・" + std::to_string(count) + " 問";
}

// Names the sheet-count field instead of giving its value, so the words depend on the button alone
// and stay true when the teacher changes the field.
std::string countButtonWarning(std::int32_t count)
{
    return "クリックするとすぐに印刷します（" + std::to_string(count) + " 題 × 作成枚数）";
}

namespace {
    // A button's box as the window measures it: the last pixel row and column inside, the centre rounded
    // down, so that the keys pick the same neighbour in the window and on the page.
    struct ButtonBox {
        // All four edges are inclusive: a button at left 208 with width 33 spans 208 to 240 and
        // has its centre at 224. A wide one at 765 with width 46 spans 765 to 810, and its centre
        // of 787.5 becomes 787.
        std::int32_t left, top, right, bottom;
        std::int32_t centreX() const { return (left + right) / 2; }
        std::int32_t centreY() const { return (top + bottom) / 2; }
    };

    // The - 1 gives the last pixel inside. Without it, two boxes that merely touch would share an
    // edge and count as in line in countButtonNeighbour.
    ButtonBox boxOf(const PanelRect& r) { return { r.left, r.top, r.left + r.width - 1, r.top + r.height - 1 }; }

    // Finds a button's box by its number, searching the whole table. The first match is taken, so
    // numbers must stay unique across rows; one that no row uses, such as 25, gives nothing.
    std::optional<ButtonBox> buttonBox(std::int32_t number)
    {
        // 0 marks a slot without a button, so it is turned away before the search could match such
        // a slot.
        if (number == 0)
            return std::nullopt;
        for (const PanelTypeEntry& row : Rows) {
            for (std::size_t i = 0; i < row.buttons.size(); ++i) {
                if (row.buttons[i].number == number)
                    return boxOf(countButtonRect(row, i));
            }
        }
        return std::nullopt;
    }
}

// Returns the number of the nearest button ahead that overlaps the starting one across the
// direction of travel, or 0. The search covers the whole table, not just the button's row or
// panel: Right from 68, the last of its row, crosses to the ÷ panel. An unknown from also gives 0,
// so a caller cannot tell it from having no neighbour.
std::int32_t countButtonNeighbour(std::int32_t from, ArrowKey key)
{
    const std::optional<ButtonBox> start = buttonBox(from);
    if (!start)
        return 0;
    const ButtonBox& a = *start;
    const bool horizontal = key == ArrowKey::Left || key == ArrowKey::Right;
    // Turns a move left or up into a positive distance, so one comparison serves all four keys:
    // from 66 at 248, Left finds 65 at 208 with dx -40 and along 40.
    const std::int32_t sign = key == ArrowKey::Right || key == ArrowKey::Down ? 1 : -1;
    std::int32_t best = 0;
    // Pairs compare by their first part, then by their second. Distance ahead therefore decides,
    // and sideways offset matters only between buttons equally far ahead: 39 ahead and 1 aside
    // beats 40 ahead and level.
    std::pair bestDistance { std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() };
    // In the table's order, so that of two buttons as near the first wins, as it always has.
    for (const PanelTypeEntry& row : Rows) {
        for (std::size_t i = 0; i < row.buttons.size(); ++i) {
            const std::int32_t number = row.buttons[i].number;
            // An empty slot must not compete: it could win the search with number 0, which reads
            // as no neighbour.
            if (number == 0 || number == from)
                continue;
            const ButtonBox b = boxOf(countButtonRect(row, i));
            const std::int32_t dx = b.centreX() - a.centreX();
            const std::int32_t dy = b.centreY() - a.centreY();
            const std::int32_t along = sign * (horizontal ? dx : dy);
            // Asks for overlap rather than equal edges, because the table's positions are uneven.
            // Button 74 has top 288 and 75 has top 287, yet Right must join them. Going down from
            // 1, which spans 208 to 240, button 5 at 207 to 239 is in line, while 6 at 246 to 278
            // is not.
            const bool inLine
                = horizontal ? b.top <= a.bottom && a.top <= b.bottom : b.left <= a.right && a.left <= b.right;
            const std::pair distance { along, std::abs(horizontal ? dy : dx) };
            // along > 0 drops buttons behind the start or level with it. The strict comparison
            // keeps the earlier button when both distances are equal.
            if (along > 0 && inLine && distance < bestDistance) {
                best = number;
                bestDistance = distance;
            }
        }
    }
    // Still 0 when nothing lies ahead, as for Right from 61, whose centre is the furthest right in
    // the table: the keys do not wrap round.
    return best;
}

} // namespace quorvel
