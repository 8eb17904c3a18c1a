// SPDX-License-Identifier: GPL-3.0-or-later
#include "panellayout.h"

#include "colours.h"

namespace quorvel {

namespace {
    // Turns the panel's plain tables into Qt rectangles, points and colours, and serves them to
    // the widgets and the picture drawing. The labels and the type rows are converted on the first
    // call and kept in static vectors, so later calls return spans over the same storage and no
    // caller owns it. panelPictures reads both and returns a fresh list that belongs to its
    // caller.
    QRect toRect(const PanelRect& r) { return { r.left, r.top, r.width, r.height }; }

    PanelPicturePlace toPlace(const PanelPictureEntry& entry)
    {
        return { entry.name, toRect(entry.geometry), entry.file };
    }

    QColor toColour(CaptionColour caption) { return caption == CaptionColour::Green ? Green : Navy; }

    PanelTypeRow toRow(const PanelTypeEntry& entry)
    {
        PanelTypeRow row { .type = entry.type,
            .picture = toPlace(entry.picture),
            .pictureStarts = entry.pictureStarts,
            .buttonWidth = entry.buttonWidth,
            .caption = toColour(entry.caption),
            .buttons = {} };
        // Copied by position, so a button keeps its place among the counts. A number of 0 is
        // carried over unchanged and still marks a gap in the row.
        for (std::size_t i = 0; i < entry.buttons.size(); ++i)
            row.buttons[i] = { entry.buttons[i].number, { entry.buttons[i].left, entry.buttons[i].top } };
        return row;
    }
}

// Converted once, on first use; the pictures drawn ahead may ask from their own thread, which a function's
// static waits for.
std::span<const PanelLabel> panelLabels()
{
    static const std::vector<PanelLabel> labels = [] {
        std::vector<PanelLabel> out;
        for (const PanelLabelEntry& entry : panelLabelTable())
            out.push_back({ toPlace(entry.picture), entry.words });
        return out;
    }();
    return labels;
}

std::span<const PanelTypeRow> panelTypeRows()
{
    static const std::vector<PanelTypeRow> rows = [] {
        std::vector<PanelTypeRow> out;
        for (const PanelTypeEntry& entry : panelTypeTable())
            out.push_back(toRow(entry));
        return out;
    }();
    return rows;
}

std::vector<PanelPicturePlace> panelPictures()
{
    // Not cleared of repeats: a picture file used in two places is listed twice.
    std::vector<PanelPicturePlace> pictures;
    for (const PanelLabel& label : panelLabels())
        pictures.push_back(label.picture);
    for (const PanelTypeRow& row : panelTypeRows())
        pictures.push_back(row.picture);
    return pictures;
}

} // namespace quorvel
