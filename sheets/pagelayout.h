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
    // The header's glyph box (name label, brackets, a keyed sheet's number): the problems' own, except
    // in large print, where the header keeps the size it has without it.
    std::int32_t HeaderGlyphHeight = 0;
    std::int32_t HeaderGlyphWidth = 0;
    // 「大きな字」 took effect: cells are numbered RowCount to a column, not ten, and the answer strip holds
    // lines of five answers, a fifth of the page apart across and TopBand apart down.
    bool LargePrint = false;

    friend bool operator==(const PageLayout&, const PageLayout&) = default;
};

// How a sheet looks beyond its count and answers; every choice off is the sheet as it always was.
struct SheetStyle {
    bool schoolForm = false; // 「学校の形式」: 年・組・番, the name and a score box in the header
    bool largePrint = false; // 「大きな字」 (see ComputePageLayout)
    std::int32_t grade = 0; // printed before 年 in the school's form, 1..99; 0 leaves it blank
    std::int32_t classNumber = 0; // printed before 組, 1..99; 0 leaves it blank
    friend bool operator==(const SheetStyle&, const SheetStyle&) = default;
};

// The style the sheet choices ask for. 学年 and 組 belong to the school's form: without it they print
// nothing, whatever their fields hold.
constexpr SheetStyle chosenSheetStyle(bool schoolForm, bool largePrint, std::int32_t grade, std::int32_t classNumber)
{
    return { .schoolForm = schoolForm,
        .largePrint = largePrint,
        .grade = schoolForm ? grade : 0,
        .classNumber = schoolForm ? classNumber : 0 };
}

// The size problems are drawn at. Large (「大きな字」) is for 5 and 10 problems, and as large as the widest
// problem lets: one of two operands, or of three.
enum class PrintSize { Normal, Large, LargeThreeOperands };

// countPerSheet is 5, 10, 20 or 30. A large size draws 5 and 10 problems large, in one or two columns, with
// answers in lines of five in the strip; it changes nothing for 20 and 30.
PageLayout ComputePageLayout(std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t countPerSheet,
    bool withAnswers, PrintSize size = PrintSize::Normal);

} // namespace quorvel
