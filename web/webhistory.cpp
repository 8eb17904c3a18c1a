// SPDX-License-Identifier: GPL-3.0-or-later
#include "webhistory.h"

#include "glyphtables.h"
#include "keptrunwords.h"
#include "memorypages.h"
#include "printrun.h"
#include "problemtypes.h"

#include <algorithm>
#include <utility>

namespace quorvel {

// Builds, marks and reads back the kept runs behind the page's 「履歴」. A click's options and record
// become a KeptRun with one fate per drawn sheet, and markSheets changes those fates then and
// again when an opened run is reprinted or saved. From a KeptRun come the list row, the options
// for a similar new run, and the pages, drawn again from its record instead of being stored.
// Nothing here holds state between calls; the caller owns the run. While a run is built, the
// record must be in place before the fates are sized, and the fates sized before any sheet is
// marked.
KeptRun webKeptRun(const WebRunOptions& options, RunRecord record, std::int64_t startedAt, std::string paper,
    std::span<const std::int32_t> printed, std::span<const std::int32_t> saved)
{
    KeptRun run;
    run.startedAt = startedAt;
    run.type = typeByHandler(options.handler).value_or(ProblemType::Image9);
    run.denominatorLimit = options.denominatorLimit;
    run.wholeLimit = options.wholeLimit;
    run.paper = std::move(paper);
    run.page = options.page;
    run.record = std::move(record);
    run.sheets.resize(static_cast<std::size_t>(run.record.sheetsDrawn()));
    markSheets(run, saved, SheetFate::State::Saved);
    markSheets(run, printed, SheetFate::State::Printed);
    return run;
}

// Sheet numbers count from 1 and fates from 0: in a run of 3 sheets, number 3 marks index 2, while
// 0 and 4 are passed over. The first mark wins, so webKeptRun, which marks saved before printed,
// leaves a sheet named in both lists as Saved.
void markSheets(KeptRun& run, std::span<const std::int32_t> sheets, SheetFate::State state)
{
    for (const std::int32_t sheet : sheets) {
        // The test for numbers below 1 has to stay: 0 would pass the size test, and taking 1 from
        // it as a size_t would wrap to a huge index.
        if (sheet < 1 || static_cast<std::size_t>(sheet) > run.sheets.size())
            continue;
        SheetFate& fate = run.sheets[static_cast<std::size_t>(sheet) - 1];
        if (!fate.isDone())
            fate = { state, -1, 0 };
    }
}

HistoryRow historyRow(const KeptRun& run, const LocalTime& started)
{
    const std::vector<std::int32_t> unprinted = run.sheetsNotDone();
    return {
        .started = startedWords(started),
        .type = std::string(japaneseName(run.type)),
        .counts = countsWords(run.record.countPerSheet, static_cast<std::int32_t>(run.sheets.size())),
        .answers = answersWords(run.record.placement),
        .style = styleWords(run.record.style),
        .unprinted = unprinted.empty() ? std::string() : "※ " + sheetListText(unprinted) + " 枚目",
    };
}

WebRunOptions optionsLike(const KeptRun& run)
{
    WebRunOptions options;
    options.handler = std::string(handlerName(run.type));
    options.countPerSheet = run.record.countPerSheet;
    options.sheetCount = run.record.sheetCount;
    options.denominatorLimit = run.denominatorLimit;
    options.wholeLimit = run.wholeLimit;
    // Two switches carry the placement: Off gives false and false, Key gives true and true, and
    // any other placement gives true and false.
    options.withAnswers = run.record.placement != AnswerPlacement::Off;
    options.answersOnKey = run.record.placement == AnswerPlacement::Key;
    options.page = run.page;
    options.schoolForm = run.record.style.schoolForm;
    options.grade = run.record.style.grade;
    options.classNumber = run.record.style.classNumber;
    options.largePrint = run.record.style.largePrint;
    return options;
}

// The target appends to pages as the record is drawn, and the hook hands it each RunPage as that
// page begins. The hook holds target by reference, so both must live until the drawing call
// returns.
std::vector<DrawnPage> reprintPages(const KeptRun& run, std::span<const std::int32_t> sheets, bool answersOnly)
{
    std::vector<DrawnPage> pages;
    MemoryPages target(run.page, pages);
    const GlyphTables glyphs; // the page names each glyph by table and index; the browser has the pictures
    SheetPainter painter;
    PrintRunHooks hooks;
    hooks.pageBegun = [&target](const RunPage& page) { target.pageBegun(page); };
    if (answersOnly)
        reprintKey(run.record, sheets, target, glyphs, painter, hooks);
    else
        reprintSheets(run.record, sheets, target, glyphs, painter, hooks);
    return pages;
}

HistoryWords historyWords()
{
    return {
        .open = "履歴",
        .openDescription = "前に印刷した回を一覧から選んで、もう一度印刷します",
        .title = "印刷の履歴",
        .list = "印刷した回の一覧（新しい順）",
        .headers = { "日時", "種類", "枚数", "答え", "形式", "未印刷" },
        .sheets = "用紙の番号",
        .sheetsDescription = "選んだ回の用紙の番号を「3, 7-9」のように入れます",
        .reprint = "再印刷",
        .reprintDescription = "番号の用紙を最初と同じに、もう一度印刷します",
        .answersOnly = "答えだけ",
        .answersOnlyDescription = "番号の用紙の答えだけを印刷します",
        .files = "1 枚ずつのファイル",
        .filesDescription = "番号の用紙を 1 枚ずつの PDF ファイルにして、まとめてダウンロードします",
        .startLike = "同じ設定で新しく",
        .startLikeDescription = "同じ種類、問題数、枚数、答えの設定で、新しい問題を印刷します",
        .writeFile = "ファイルに書き出す",
        .writeFileDescription = "選んだ回を、ほかのパソコンやブラウザの Quorvel で開けるファイルにします",
        .openFile = "ファイルから開く",
        .openFileDescription = "ほかの Quorvel で書き出した回のファイルを開いて、履歴に加えます",
        .close = "閉じる",
        .empty = noRunsWords(),
        // The sheets print either way; the teacher learns why 「履歴」 will stay empty.
        .cannotKeep = "このブラウザには印刷の記録を残せません（保存できないか、いっぱいです）。印刷はできます。",
        .gone = "その回の記録がもうありません。",
        .nothingToReprint = nothingToReprintWords(),
    };
}

std::string openedWords(std::string_view fileName) { return std::string(fileName) + " を開きました。"; }

} // namespace quorvel
