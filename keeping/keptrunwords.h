// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keptrun.h"
#include "pagelayout.h"
#include "runfilenames.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// What the window and the web page say of kept runs, in the same Japanese (UTF-8) in both.

// A sheet list that cannot be read: 「用紙の番号は 1 から 3 までで、「3, 7-9」のように入れてください。」
std::string sheetListWords(std::int32_t sheetCount);

// A run file refused, by its file's name: 「6年2組.quorvel は壊れていて、読めません。」
std::string runFileFaultWords(KeptRunFault fault, std::string_view fileName);

// 「再印刷」 with no run to print again: 「もう一度印刷できる用紙がありません。先に印刷してください。」
std::string nothingToReprintWords();

// A history with no run yet: 「まだ印刷した記録がありません。」
std::string noRunsWords();

// A row of the history: when the run started (「2026/12/18 09:30」, local time), its counts
// (「10 問 × 3 枚」), where its answers went (「なし」「用紙の下」「別紙」) and how its sheets looked
// (「学校の形式（6 年 2 組）、大きな字」, or 「ふつう」).
std::string startedWords(const LocalTime& started);
std::string countsWords(std::int32_t countPerSheet, std::int32_t sheets);
std::string answersWords(AnswerPlacement placement);
std::string styleWords(const SheetStyle& style);

} // namespace quorvel
