// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's way into its history: kept runs as run files' bytes, the rows of 「履歴」, and the run
// opened from the page's store or a run file, whose sheets it draws again. Converts values and decides
// nothing; quorvel_web_history.d.ts declares what each function gives.

#include "heldrun.h"
#include "jsoptions.h"
#include "keptrunwords.h"
#include "webhistory.h"
#include "webwords.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

using emscripten::val;
using namespace quorvel;

namespace {

// The run opened last in 「履歴」, whole: its sheets are drawn from it as the teacher asks.
std::optional<KeptRun> openedRun;

val bytesOf(const std::vector<std::uint8_t>& bytes)
{
    // new Uint8Array(view) copies: the module's memory may move when it grows.
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

LocalTime localTime(const val& time)
{
    return { time["year"].as<std::int32_t>(), time["month"].as<std::int32_t>(), time["day"].as<std::int32_t>(),
        time["hour"].as<std::int32_t>(), time["minute"].as<std::int32_t>(), time["second"].as<std::int32_t>() };
}

val rowOf(const HistoryRow& row)
{
    val out = val::object();
    out.set("started", row.started);
    out.set("type", row.type);
    out.set("counts", row.counts);
    out.set("answers", row.answers);
    out.set("style", row.style);
    out.set("unprinted", row.unprinted);
    return out;
}

// The sheets a teacher likely wants again, as a list: those not known printed, else all of them.
std::string chosenSheets(const KeptRun& run)
{
    std::vector<std::int32_t> chosen = run.sheetsNotDone();
    if (chosen.empty()) {
        for (std::int32_t sheet = 1; sheet <= static_cast<std::int32_t>(run.sheets.size()); ++sheet)
            chosen.push_back(sheet);
    }
    return sheetListText(chosen);
}

// A run as the page stores it: its file's bytes, and what the list and the limits read without them.
val entryOf(const KeptRun& run, const val& started)
{
    const std::vector<std::uint8_t> bytes = encodeKeptRun(run);
    val out = val::object();
    out.set("startedAt", static_cast<double>(run.startedAt));
    out.set("chosen", chosenSheets(run));
    out.set("size", static_cast<double>(bytes.size()));
    out.set("sheets", static_cast<std::int32_t>(run.sheets.size()));
    out.set("settled", run.isSettled());
    out.set("row", rowOf(historyRow(run, localTime(started))));
    out.set("fileName", runFileName(timestampedStem(localTime(started))));
    out.set("paper", run.paper);
    out.set("bytes", bytesOf(bytes));
    return out;
}

std::vector<std::int32_t> numbers(const val& array) { return emscripten::vecFromJSArray<std::int32_t>(array); }

val keepRun(val options, val started, const std::string& paper, val printed, val saved)
{
    const WebRun* run = heldWebRun();
    if (!run || !run->error().empty())
        return val::null();
    return entryOf(webKeptRun(webRunOptions(options), run->record(),
                       static_cast<std::int64_t>(started["ms"].as<double>()), paper, numbers(printed), numbers(saved)),
        started);
}

val optionsOf(const WebRunOptions& options)
{
    val out = val::object();
    out.set("handler", options.handler);
    out.set("countPerSheet", options.countPerSheet);
    out.set("sheetCount", options.sheetCount);
    out.set("denominatorLimit", options.denominatorLimit);
    out.set("wholeLimit", options.wholeLimit);
    out.set("withAnswers", options.withAnswers);
    out.set("answersOnKey", options.answersOnKey);
    out.set("schoolForm", options.schoolForm);
    out.set("grade", options.grade);
    out.set("classNumber", options.classNumber);
    out.set("largePrint", options.largePrint);
    return out;
}

val openRun(val bytes, const std::string& fileName)
{
    const std::vector<std::uint8_t> data = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    KeptRunFault fault = KeptRunFault::None;
    std::optional<KeptRun> decoded = decodeKeptRun(data, &fault);
    val out = val::object();
    // A file refused leaves the run opened before as it was.
    out.set("error", decoded ? std::string() : runFileFaultWords(fault, fileName));
    if (!decoded)
        return out;
    openedRun = std::move(decoded);
    const KeptRun& run = *openedRun;
    out.set("startedAt", static_cast<double>(run.startedAt));
    out.set("sheets", static_cast<std::int32_t>(run.sheets.size()));
    out.set("chosen", chosenSheets(run));
    out.set("width", run.page.width);
    out.set("height", run.page.height);
    out.set("like", optionsOf(optionsLike(run)));
    return out;
}

val openedEntry(val started) { return openedRun ? entryOf(*openedRun, started) : val::null(); }

val pagesOf(const std::vector<DrawnPage>& drawn, bool sheetsOnly)
{
    val pages = val::array();
    for (const DrawnPage& page : drawn) {
        if (sheetsOnly && page.keyPage > 0)
            continue;
        val p = val::object();
        p.set("sheet", page.sheet);
        p.set("keyPage", page.keyPage);
        p.set("name", pageWords(page.sheet, page.keyPage));
        p.set("ops", val::global("Int32Array").new_(emscripten::typed_memory_view(page.ops.size(), page.ops.data())));
        pages.call<void>("push", p);
    }
    return pages;
}

// What: "sheets" (the sheets and their key), "answers" (the key alone), "sheet" (the sheets without a key,
// for a file each), "none" (only the list read).
val openedPages(const std::u16string& list, const std::string& what)
{
    val out = val::object();
    if (!openedRun)
        return out;
    const KeptRun& run = *openedRun;
    const SheetList chosen = readSheetList(list, run.record.sheetsDrawn());
    out.set("error", chosen.error == SheetListError::None ? std::string() : sheetListWords(run.record.sheetsDrawn()));
    val sheets = val::array();
    for (const std::int32_t sheet : chosen.sheets)
        sheets.call<void>("push", sheet);
    out.set("sheets", sheets);
    // "none": the list read, nothing drawn.
    out.set("pages",
        what == "none" ? val::array() : pagesOf(reprintPages(run, chosen.sheets, what == "answers"), what == "sheet"));
    return out;
}

val markOpened(val sheets, const std::string& state, val started)
{
    if (!openedRun)
        return val::null();
    markSheets(*openedRun, numbers(sheets), state == "saved" ? SheetFate::State::Saved : SheetFate::State::Printed);
    return entryOf(*openedRun, started);
}

// The weights as two typed arrays, copied in one go each: a store of 100 runs is weighed at every keep.
val dropRuns(val sizes, val settled)
{
    const std::vector<double> bytes = emscripten::convertJSArrayToNumberVector<double>(sizes);
    const std::vector<std::uint8_t> done = emscripten::convertJSArrayToNumberVector<std::uint8_t>(settled);
    std::vector<KeptRunWeight> newestFirst;
    newestFirst.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        newestFirst.push_back({ static_cast<std::int64_t>(bytes[i]), i < done.size() && done[i] != 0 });
    val out = val::array();
    for (const std::size_t i : runsToDrop(newestFirst, HistoryLimits {}))
        out.call<void>("push", static_cast<std::int32_t>(i));
    return out;
}

val words()
{
    const HistoryWords w = historyWords();
    val out = val::object();
    const std::pair<const char*, const std::string*> fields[] = {
        { "open", &w.open },
        { "openDescription", &w.openDescription },
        { "title", &w.title },
        { "list", &w.list },
        { "sheets", &w.sheets },
        { "sheetsDescription", &w.sheetsDescription },
        { "reprint", &w.reprint },
        { "reprintDescription", &w.reprintDescription },
        { "answersOnly", &w.answersOnly },
        { "answersOnlyDescription", &w.answersOnlyDescription },
        { "files", &w.files },
        { "filesDescription", &w.filesDescription },
        { "startLike", &w.startLike },
        { "startLikeDescription", &w.startLikeDescription },
        { "writeFile", &w.writeFile },
        { "writeFileDescription", &w.writeFileDescription },
        { "openFile", &w.openFile },
        { "openFileDescription", &w.openFileDescription },
        { "close", &w.close },
        { "empty", &w.empty },
        { "cannotKeep", &w.cannotKeep },
        { "gone", &w.gone },
        { "nothingToReprint", &w.nothingToReprint },
    };
    for (const auto& [name, text] : fields)
        out.set(name, *text);
    val headers = val::array();
    for (const std::string& header : w.headers)
        headers.call<void>("push", header);
    out.set("headers", headers);
    out.set("largestFile", static_cast<double>(MaxKeptRunBytes));
    return out;
}

std::string opened(const std::string& fileName) { return openedWords(fileName); }

std::string badSheetList(int sheetCount) { return sheetListWords(sheetCount); }

} // namespace

EMSCRIPTEN_BINDINGS(quorvel_history)
{
    emscripten::function("historyWords", &words);
    emscripten::function("keepRun", &keepRun);
    emscripten::function("openRun", &openRun);
    emscripten::function("openedEntry", &openedEntry);
    emscripten::function("openedPages", &openedPages);
    emscripten::function("markOpened", &markOpened);
    emscripten::function("runsToDrop", &dropRuns);
    emscripten::function("openedWords", &opened);
    emscripten::function("sheetListWords", &badSheetList);
}
