// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace quorvel {

// The geometry of one print run, in printer device pixels (counts excepted). Computed once per run
// with signed 32-bit truncating arithmetic; every position on a sheet derives from it.
struct PageLayout {
    std::int32_t PageWidth = 0;
    std::int32_t PageHeight = 0;
    std::int32_t Margin = 0;
    std::int32_t TopBand = 0;
    std::int32_t BottomBand = 0;
    std::int32_t ProblemArea = 0;
    std::int32_t RowCount = 0;
    std::int32_t ColumnCount = 0;
    std::int32_t RowHeight = 0;
    std::int32_t ColumnWidth = 0;
    std::int32_t GlyphHeight = 0;
    std::int32_t GlyphWidth = 0;
    std::int32_t LabelWidth = 0;
    std::int32_t AnswerGlyphHeight = 0;
    std::int32_t AnswerGlyphWidth = 0;

    friend bool operator==(const PageLayout&, const PageLayout&) = default;
};

// countPerSheet is 5, 10, 20 or 30.
PageLayout ComputePageLayout(std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t countPerSheet,
    bool withAnswers);

} // namespace quorvel
