// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "historylimits.h"
#include "keptrun.h"
#include "runfilenames.h"
#include "sheetlist.h"
#include "webrun.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The web page's history: its runs kept in the browser in the window's run file format, with the
// window's limits, and opened again from there or from a run file of either edition.
//
// What became of a sheet, as far as a page can know: the print dialog opened with it is all a page learns
// of a printer, so such a sheet is Printed; a sheet in a ZIP the browser downloaded is Saved. A sheet
// never shown in a print dialog nor downloaded stays NotDelivered. No place is named: the page never
// learns the printer, nor where the browser put the ZIP.

// A click's run of the page as the window keeps its runs: the options it was made with, its record, and
// the sheets (by number) that went to the print dialog or into a ZIP. paper is the paper's name ("A4").
KeptRun webKeptRun(const WebRunOptions& options, RunRecord record, std::int64_t startedAt, std::string paper,
    std::span<const std::int32_t> printed, std::span<const std::int32_t> saved);

// Sheets (by number; those outside the run passed over) marked as state, unless printed or saved already:
// a sheet that came out stays so.
void markSheets(KeptRun& run, std::span<const std::int32_t> sheets, SheetFate::State state);

// A kept run as a row of the page's 「履歴」, every column in the teacher's words.
struct HistoryRow {
    std::string started; // 「2026/12/18 09:30」, where the teacher is
    std::string type; // the type's name
    std::string counts; // 「10 問 × 3 枚」
    std::string answers; // 「なし」「用紙の下」「別紙」
    std::string style; // 「学校の形式（6 年 2 組）」 …, or 「ふつう」
    std::string unprinted; // 「※ 2, 5-7 枚目」 for sheets neither printed nor saved; empty when none
};
HistoryRow historyRow(const KeptRun& run, const LocalTime& started);

// The options a click would give to make a new run like run: its type, counts, limits, answers and sheet
// choices, with a seed of 0 (the page gives its own) and the page of run.
WebRunOptions optionsLike(const KeptRun& run);

// The pages of a reprint of sheets of run, exactly as they first came out: the sheets and, for a keyed
// run, a key of those sheets; with answersOnly the key pages of those sheets alone.
std::vector<DrawnPage> reprintPages(const KeptRun& run, std::span<const std::int32_t> sheets, bool answersOnly);

// The page's fixed words for 「履歴」: the controls' names and descriptions, the headers, and the lines.
struct HistoryWords {
    std::string open; // 「履歴」, the button beside 「再印刷」
    std::string openDescription;
    std::string title; // 「印刷の履歴」
    std::string list; // the list's name for a screen reader
    std::vector<std::string> headers; // 日時 … 未印刷, as HistoryRow's members
    std::string sheets; // 「用紙の番号」
    std::string sheetsDescription;
    std::string reprint, reprintDescription; // 「再印刷」
    std::string answersOnly, answersOnlyDescription; // 「答えだけ」
    std::string files, filesDescription; // 「1 枚ずつのファイル」
    std::string startLike, startLikeDescription; // 「同じ設定で新しく」
    std::string writeFile, writeFileDescription; // 「ファイルに書き出す」
    std::string openFile, openFileDescription; // 「ファイルから開く」
    std::string close; // 「閉じる」
    std::string empty; // 「まだ印刷した記録がありません。」
    std::string cannotKeep; // said once when the browser keeps nothing
    std::string gone; // a run no longer in the browser's store
    std::string nothingToReprint; // 「再印刷」 before any run was kept
};
HistoryWords historyWords();

// 「6年2組.quorvel を開きました。」
std::string openedWords(std::string_view fileName);

} // namespace quorvel
