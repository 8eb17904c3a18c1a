// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's way into the core: converts between JavaScript values and the core's, and decides
// nothing. It gives only what the page and the site's build use; what each function gives is declared in
// quorvel_web.d.ts beside this file.

#include "fieldrules.h"
#include "glyphnames.h"
#include "heldrun.h"
#include "jsoptions.h"
#include "paneltable.h"
#include "paper.h"
#include "problemtypes.h"
#include "webrun.h"
#include "webwords.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>

using emscripten::val;
using namespace quorvel;

namespace {

// Builds plain JavaScript objects and arrays out of the core's tables, words and runs, and
// registers the functions that the page calls. Most of these functions keep no state: they read a
// table or pass a value on, and small helpers such as this one shape the nested parts. The
// exception is a click's run, which stays in lastRun. run() replaces it and returns only a
// summary, runPages() then fetches pages from it by range, and heldWebRun() lends it to other C++
// code.
val rect(const PanelRect& r)
{
    val out = val::object();
    out.set("left", r.left);
    out.set("top", r.top);
    out.set("width", r.width);
    out.set("height", r.height);
    return out;
}

// The right-hand column leaves the switch by break and shares the final return, so a value outside
// the enum also reads as "right".
const char* columnName(PanelColumn column)
{
    switch (column) {
    case PanelColumn::Multiplication:
        return "multiplication";
    case PanelColumn::Division:
        return "division";
    case PanelColumn::RightHand:
        break;
    }
    return "right";
}

val picture(const PanelPictureEntry& place)
{
    val out = val::object();
    out.set("name", std::string(place.name));
    out.set("geometry", rect(place.geometry));
    out.set("file", std::string(place.file));
    // The column is not stored in the table; it is worked out from where the picture lies.
    out.set("column", std::string(columnName(panelColumn(place.geometry))));
    return out;
}

// Number 0 stands for no button and gives an empty string; 7 gives "BitBtn7". The same function
// makes a button's own id and its neighbours' ids, so the two match.
std::string buttonId(std::int32_t number) { return number == 0 ? std::string() : "BitBtn" + std::to_string(number); }

val neighbours(std::int32_t number)
{
    val out = val::object();
    out.set("left", buttonId(countButtonNeighbour(number, ArrowKey::Left)));
    out.set("right", buttonId(countButtonNeighbour(number, ArrowKey::Right)));
    out.set("up", buttonId(countButtonNeighbour(number, ArrowKey::Up)));
    out.set("down", buttonId(countButtonNeighbour(number, ArrowKey::Down)));
    return out;
}

val typeTable()
{
    val rows = val::array();
    for (const PanelTypeEntry& row : panelTypeTable()) {
        val type = val::object();
        type.set("handler", std::string(handlerName(row.type)));
        type.set("name", std::string(japaneseName(row.type)));
        type.set("picture", picture(row.picture));
        type.set("pictureStarts", row.pictureStarts);
        type.set("caption", row.caption == CaptionColour::Green ? "green" : "navy");
        val buttons = val::array();
        // The slot index i ties three things together: the button, its count in PanelCounts and
        // its rectangle. The loop therefore has to run over the slots themselves and not over a
        // filtered list.
        for (std::size_t i = 0; i < row.buttons.size(); ++i) {
            const CountButtonEntry& b = row.buttons[i];
            // An empty slot is left out, so a button's place in the JavaScript array can differ
            // from its slot. The count goes along with each button for that reason.
            if (b.number == 0)
                continue;
            val button = val::object();
            button.set("id", buttonId(b.number));
            button.set("count", PanelCounts[i]);
            button.set("name", countButtonWords(row.type, PanelCounts[i]));
            button.set("warning", countButtonWarning(PanelCounts[i]));
            button.set("geometry", rect(countButtonRect(row, i)));
            button.set("neighbours", neighbours(b.number));
            buttons.call<void>("push", button);
        }
        type.set("buttons", buttons);
        rows.call<void>("push", type);
    }
    return rows;
}

val panelLabels()
{
    val labels = val::array();
    for (const PanelLabelEntry& label : panelLabelTable()) {
        // A label is a picture object with its words added, so it has the same fields as a type's
        // picture.
        val out = picture(label.picture);
        out.set("words", std::string(label.words));
        labels.call<void>("push", out);
    }
    return labels;
}

val paperTable()
{
    val out = val::array();
    for (const Paper& paper : papers()) {
        val p = val::object();
        p.set("id", std::string(paper.id));
        p.set("name", std::string(paper.name));
        p.set("cssSize", std::string(paper.cssSize));
        p.set("widthTenthsMm", paper.width);
        p.set("heightTenthsMm", paper.height);
        out.call<void>("push", p);
    }
    return out;
}

val pageSize(const std::string& paperId, bool across)
{
    // An unknown id does not fail here: paperById answers with A4, and the caller gets A4's size.
    const PageSize page = pagePixels(paperById(paperId), across);
    val out = val::object();
    out.set("width", page.width);
    out.set("height", page.height);
    return out;
}

val glyphFiles()
{
    val out = val::array();
    for (const GlyphSlot& slot : glyphSlots()) {
        val s = val::object();
        s.set("id", glyphId(slot.table, slot.index));
        s.set("file", glyphFileName(slot.table, slot.index));
        out.call<void>("push", s);
    }
    return out;
}

// The key to the flat integers in a page's ops. Each operation there is a code followed by its
// operands, such as a line's code and then x1, y1, x2, y2, so a reader needs the operand counts to
// find where the next operation starts.
val drawingOps()
{
    val ops = val::array();
    for (const DrawnOpShape& shape : DrawnOps) {
        val op = val::object();
        op.set("code", static_cast<std::int32_t>(shape.code));
        op.set("name", std::string(shape.name));
        op.set("operands", shape.operands);
        ops.call<void>("push", op);
    }
    // By GlyphTable: each table's name and the ids of its glyphs by index, "" where a slot holds none.
    val tables = val::array();
    for (const GlyphTable table : { GlyphTable::Digit, GlyphTable::Symbol, GlyphTable::Number }) {
        val ids = val::array();
        for (const GlyphSlot& slot : glyphSlots()) {
            if (slot.table != table)
                continue;
            // Fills the gaps so that an id's place in the array equals its glyph index. With slots
            // 0 and 2 the array becomes the id of 0, "", the id of 2. This needs glyphSlots() to
            // give each table's slots in rising index order; a lower index coming late would be
            // appended at the wrong place.
            while (ids["length"].as<std::int32_t>() < slot.index)
                ids.call<void>("push", std::string());
            ids.call<void>("push", glyphId(slot.table, slot.index));
        }
        val t = val::object();
        t.set("name", std::string(tableName(table)));
        t.set("ids", ids);
        // Stored at the enum's own value, not pushed, because a glyph operation names its table by
        // that number.
        tables.set(static_cast<std::int32_t>(table), t);
    }
    val out = val::object();
    out.set("ops", ops);
    out.set("tables", tables);
    return out;
}

// Any name not tested for here gets LimitField, which serves both limit fields. A new field with
// other bounds needs its own case, or it is held to 20 to 9999.
FieldBounds boundsOf(const std::string& field)
{
    if (field == "grade")
        return GradeField;
    if (field == "classNumber")
        return ClassField;
    return field == "sheetCount" ? SheetCountField : LimitField;
}

// For use during typing: "5" in a limit field stays 5, so that the user can go on to 50.
// clampedField turns the same 5 into 20 once the field is left.
int typedField(const std::string& field, const std::string& text) { return typedFieldValue(boundsOf(field), text); }

int clampedField(const std::string& field, int value) { return clampedFieldValue(boundsOf(field), value); }

val fieldDefaults()
{
    val out = val::object();
    out.set("sheetCount", DefaultSheetCount);
    out.set("denominatorLimit", DefaultDenominatorLimit);
    out.set("wholeLimit", DefaultWholeLimit);
    out.set("grade", DefaultSchoolNumber);
    out.set("classNumber", DefaultSchoolNumber);
    out.set("countPerSheet", DefaultCountPerSheet);
    return out;
}

val sheetCountCheck(const std::string& text)
{
    const SheetCountCheck check = checkSheetCountText(text);
    val out = val::object();
    using enum SheetCountCheck::Verdict;
    out.set("verdict", check.verdict == Go ? "go" : check.verdict == Ask ? "ask" : "refuse");
    out.set("words", check.words);
    return out;
}

// The returned array has its own storage, so the vector may be destroyed as soon as this returns.
val ints(const std::vector<std::int32_t>& values)
{
    // new Int32Array(view) copies: the module's memory may move when it grows.
    return val::global("Int32Array").new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// The run the page made last: the page draws its pages as it wants them, so the module holds it.
std::unique_ptr<WebRun> lastRun;

// Makes the run and returns its summary; the pages are left for runPages(). Since the old run is
// dropped first, a constructor that throws leaves lastRun null, and runPages() then gives an empty
// array. A failure the run itself reports arrives as data, in error and detail.
val run(val options)
{
    lastRun.reset(); // the earlier run's record goes before the next is made
    lastRun = std::make_unique<WebRun>(webRunOptions(options));
    val out = val::object();
    out.set("error", lastRun->error());
    out.set("detail", lastRun->detail());
    out.set("width", lastRun->page().width);
    out.set("height", lastRun->page().height);
    out.set("sheets", lastRun->sheets());
    out.set("keyPages", lastRun->keyPages());
    out.set("marks", ints(lastRun->marks()));
    return out;
}

val runPages(std::int32_t first, std::int32_t last)
{
    val pages = val::array();
    // Before the first run there is nothing to draw, and the page gets an empty array instead of
    // an error.
    if (!lastRun)
        return pages;
    for (const DrawnPage& page : lastRun->pages(first, last)) {
        val p = val::object();
        p.set("sheet", page.sheet);
        p.set("keyPage", page.keyPage);
        p.set("name", pageWords(page.sheet, page.keyPage));
        p.set("ops", ints(page.ops));
        pages.call<void>("push", p);
    }
    return pages;
}

// Works out file names only, from the time and sheet numbers the page passes in. It does not look
// at lastRun, so the caller has to pass sheets that belong to the run it means.
val runFiles(val made, val sheets, bool withKey)
{
    // LocalTime is filled by position, so the order of year, month, day, hour, minute and second
    // matters here.
    const LocalTime time { made["year"].as<std::int32_t>(), made["month"].as<std::int32_t>(),
        made["day"].as<std::int32_t>(), made["hour"].as<std::int32_t>(), made["minute"].as<std::int32_t>(),
        made["second"].as<std::int32_t>() };
    const WebRunFiles files = webRunFiles(time, emscripten::vecFromJSArray<std::int32_t>(sheets), withKey);
    val out = val::object();
    out.set("zip", files.zip);
    val names = val::array();
    for (const std::string& name : files.sheets)
        names.call<void>("push", name);
    out.set("sheets", names);
    out.set("key", files.key);
    return out;
}

val words()
{
    val out = val::object();
    out.set("generating", generatingWords());
    out.set("runFailed", runFailedWords());
    out.set("startFailed", startFailedWords());
    out.set("stop", stopWords());
    out.set("noWebAssembly", noWebAssemblyWords());
    out.set("newVersion", newVersionWords());
    return out;
}

val runQuestion(int countPerSheet, int sheets, bool files)
{
    val out = val::object();
    out.set("words", runQuestionWords(countPerSheet, sheets, files));
    out.set("go", goWords(files));
    out.set("cancel", cancelWords());
    return out;
}

std::string zipLine(int files, const std::string& zipName) { return zipWords(files, zipName); }

} // namespace

// Defined outside the unnamed namespace so that other source files can link to it. The module
// keeps ownership: the pointer dies at the next run(), so fetch it anew for each use.
const WebRun* quorvel::heldWebRun() { return lastRun.get(); }

// The strings are the names JavaScript sees, and some differ from the C++ ones: "papers" is
// paperTable and "zipWords" is zipLine. Renaming a C++ function leaves the page alone; changing a
// string breaks its callers.
EMSCRIPTEN_BINDINGS(quorvel)
{
    emscripten::function("typeTable", &typeTable);
    emscripten::function("panelLabels", &panelLabels);
    emscripten::function("papers", &paperTable);
    emscripten::function("pageSize", &pageSize);
    emscripten::function("glyphFiles", &glyphFiles);
    emscripten::function("drawingOps", &drawingOps);
    emscripten::function("fieldDefaults", &fieldDefaults);
    emscripten::function("typedField", &typedField);
    emscripten::function("clampedField", &clampedField);
    emscripten::function("sheetCountCheck", &sheetCountCheck);
    emscripten::function("run", &run);
    emscripten::function("runPages", &runPages);
    emscripten::function("runFiles", &runFiles);
    emscripten::function("words", &words);
    emscripten::function("runQuestion", &runQuestion);
    emscripten::function("madeWords", &madeWords);
    emscripten::function("printingWords", &printingWords);
    emscripten::function("stoppedWords", &stoppedWords);
    emscripten::function("filesProgressWords", &filesProgressWords);
    emscripten::function("zipWords", &zipLine);
}
