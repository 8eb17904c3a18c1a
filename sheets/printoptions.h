// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pagelayout.h"

#include <cstdint>

namespace quorvel {

// Where a run prints the answers: nowhere, in the strip at the bottom of each sheet, or on key pages of
// their own after the sheets, which are then numbered and laid out as without answers. A kept run's file
// holds it as its number: add new placements at the end, never reorder them.
enum class AnswerPlacement { Off, Strip, Key };

// Where 「答えつき」 and 「答えは別紙」 put the answers. 「答えは別紙」 keeps its tick while there are no answers,
// so that answers ticked off and on again go where they last went.
constexpr AnswerPlacement answerPlacementOf(bool withAnswers, bool answersOnKey)
{
    return !withAnswers ? AnswerPlacement::Off : answersOnKey ? AnswerPlacement::Key : AnswerPlacement::Strip;
}

// The window's options as the print run reads them, each at the moment it is needed (the controls
// are the only store of these values).
class PrintOptions {
public:
    virtual ~PrintOptions() = default;
    // SpinEdit1: the number of sheets, read once per run. 0 or less prints nothing.
    virtual std::int32_t sheetCount() = 0;
    // SpinEdit2: problems per sheet, 5, 10, 20 or 30; read once per run, for the layout.
    virtual std::int32_t countPerSheet() = 0;
    // CheckBox1: read for the layout and, in the strip, again before the answer of every problem.
    virtual bool withAnswers() = 0;
    // 「答えは別紙」: whether answers, when there are any, go on a key.
    virtual bool answersOnKey() { return false; }

    // Read once per run, for the layout: where the answers go. A key takes the answers of every problem
    // of the sheets delivered, without reading withAnswers() again.
    AnswerPlacement answerPlacement() { return answerPlacementOf(withAnswers(), answersOnKey()); }
    // Read once per run, for the layout and the header: 「学校の形式」 and 「大きな字」.
    virtual SheetStyle sheetStyle() { return {}; }
};

// Options fixed for a whole run: for tools, tests and benchmarks.
class FixedPrintOptions : public PrintOptions {
public:
    FixedPrintOptions(std::int32_t sheets, std::int32_t perSheet, bool answers)
        : FixedPrintOptions(sheets, perSheet, answers ? AnswerPlacement::Strip : AnswerPlacement::Off)
    {
    }
    FixedPrintOptions(std::int32_t sheets, std::int32_t perSheet, AnswerPlacement placement)
        : m_sheets(sheets)
        , m_perSheet(perSheet)
        , m_placement(placement)
    {
    }
    std::int32_t sheetCount() override { return m_sheets; }
    std::int32_t countPerSheet() override { return m_perSheet; }
    bool withAnswers() override { return m_placement != AnswerPlacement::Off; }
    bool answersOnKey() override { return m_placement == AnswerPlacement::Key; }
    SheetStyle sheetStyle() override { return m_style; }
    void setSheetStyle(const SheetStyle& style) { m_style = style; }

private:
    std::int32_t m_sheets;
    std::int32_t m_perSheet;
    AnswerPlacement m_placement;
    SheetStyle m_style;
};

} // namespace quorvel
