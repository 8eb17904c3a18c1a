// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printoptions.h"
#include "problem.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// A run's sheets as they came out, enough to print any of them again exactly: the rows themselves (the
// shuffle moves rows in monai while a run goes on), each sheet's cells column by column, sheet after
// sheet, for every sheet drawn, printed or not.
struct RunRecord {
    std::int32_t countPerSheet = 0; // as read for the layout
    AnswerPlacement placement = AnswerPlacement::Off;
    SheetStyle style; // as read for the layout
    bool threeOperands = false; // whether monai held three-operand problems, which large print makes room for
    std::int32_t sheetCount = 0; // the sheets asked for, as the jobs were named: "2 of sheetCount"
    std::int32_t cellsPerSheet = 0;
    std::vector<Problem> rows;
    // With the strip, whether each cell's answer was drawn (the box is read again before every answer);
    // empty otherwise.
    std::vector<bool> answered;

    // Sheets 1..sheetsDrawn() can be printed again.
    std::int32_t sheetsDrawn() const
    {
        return cellsPerSheet > 0 ? static_cast<std::int32_t>(rows.size()) / cellsPerSheet : 0;
    }
    // Sheet's rows, in the order its cells were filled; sheet in 1..sheetsDrawn().
    std::span<const Problem> rowsOf(std::int32_t sheet) const
    {
        return std::span<const Problem>(rows).subspan(
            static_cast<std::size_t>(sheet - 1) * static_cast<std::size_t>(cellsPerSheet),
            static_cast<std::size_t>(cellsPerSheet));
    }
};

} // namespace quorvel
