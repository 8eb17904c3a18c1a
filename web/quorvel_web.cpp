// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's way into the core: converts between JavaScript values and the core's, and decides
// nothing. What each function gives is declared in quorvel_web.d.ts beside this file.

#include "fieldrules.h"
#include "glyphnames.h"
#include "paneltable.h"
#include "paper.h"
#include "problemtypes.h"
#include "webrun.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>

using emscripten::val;
using namespace quorvel;

namespace {

val rect(const PanelRect& r)
{
    val out = val::object();
    out.set("left", r.left);
    out.set("top", r.top);
    out.set("width", r.width);
    out.set("height", r.height);
    return out;
}

val picture(const PanelPictureEntry& place)
{
    val out = val::object();
    out.set("name", std::string(place.name));
    out.set("geometry", rect(place.geometry));
    out.set("file", std::string(place.file));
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
        for (std::size_t i = 0; i < row.buttons.size(); ++i) {
            const CountButtonEntry& b = row.buttons[i];
            if (b.number == 0)
                continue;
            val button = val::object();
            button.set("id", "BitBtn" + std::to_string(b.number));
            button.set("count", PanelCounts[i]);
            button.set("name", countButtonWords(row.type, PanelCounts[i]));
            button.set("geometry", rect(countButtonRect(row, i)));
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
        s.set("id", std::string(tableName(slot.table)) + "-" + std::to_string(slot.index));
        s.set("file", glyphFileName(slot.table, slot.index));
        out.call<void>("push", s);
    }
    return out;
}

FieldBounds boundsOf(const std::string& field)
{
    if (field == "grade")
        return GradeField;
    if (field == "classNumber")
        return ClassField;
    return field == "sheetCount" ? SheetCountField : LimitField;
}

int typedField(const std::string& field, const std::string& text) { return typedFieldValue(boundsOf(field), text); }

int clampedField(const std::string& field, int value) { return clampedFieldValue(boundsOf(field), value); }

val sheetCountCheck(int sheets)
{
    const SheetCountCheck check = checkSheetCount(sheets);
    val out = val::object();
    using enum SheetCountCheck::Verdict;
    out.set("verdict", check.verdict == Go ? "go" : check.verdict == Ask ? "ask" : "refuse");
    out.set("words", check.words);
    return out;
}

AnswerPlacement placementOf(const std::string& answers)
{
    return answers == "strip" ? AnswerPlacement::Strip : answers == "key" ? AnswerPlacement::Key : AnswerPlacement::Off;
}

// options: { handler, countPerSheet, sheetCount, denominatorLimit, wholeLimit, answers: "off"|"strip"|"key",
// page: { width, height }, seed, schoolForm, grade, classNumber, largePrint }; a field left out keeps WebRunOptions'
// default, so options added later need no change of the callers that do not use them.
WebRunOptions runOptions(const val& options)
{
    WebRunOptions o;
    const auto has = [&](const char* name) { return options.hasOwnProperty(name); };
    if (has("handler"))
        o.handler = options["handler"].as<std::string>();
    if (has("countPerSheet"))
        o.countPerSheet = options["countPerSheet"].as<int>();
    if (has("sheetCount"))
        o.sheetCount = options["sheetCount"].as<int>();
    if (has("denominatorLimit"))
        o.denominatorLimit = options["denominatorLimit"].as<int>();
    if (has("wholeLimit"))
        o.wholeLimit = options["wholeLimit"].as<int>();
    if (has("answers"))
        o.answers = placementOf(options["answers"].as<std::string>());
    if (has("page"))
        o.page = { options["page"]["width"].as<int>(), options["page"]["height"].as<int>() };
    if (has("schoolForm"))
        o.style.schoolForm = options["schoolForm"].as<bool>();
    if (has("largePrint"))
        o.style.largePrint = options["largePrint"].as<bool>();
    // 学年 and 組 belong to the school's form and are printed only with it, in the fields' bounds.
    if (o.style.schoolForm && has("grade"))
        o.style.grade = clampedFieldValue(GradeField, options["grade"].as<int>());
    if (o.style.schoolForm && has("classNumber"))
        o.style.classNumber = clampedFieldValue(ClassField, options["classNumber"].as<int>());
    // A seed as a decimal string keeps all 64 bits; a number is exact up to 2^53.
    if (has("seed") && options["seed"].isString()) {
        const std::string seed = options["seed"].as<std::string>();
        std::from_chars(seed.data(), seed.data() + seed.size(), o.seed);
    } else if (has("seed")) {
        o.seed = static_cast<std::uint64_t>(options["seed"].as<double>());
    }
    return o;
}

val ints(const std::vector<std::int32_t>& values)
{
    // new Int32Array(view) copies: the module's memory may move when it grows.
    return val::global("Int32Array").new_(emscripten::typed_memory_view(values.size(), values.data()));
}

val generate(val options) { return ints(generateRows(runOptions(options))); }

val run(val options)
{
    const WebRunResult result = runWorksheet(runOptions(options));
    val out = val::object();
    out.set("error", result.error);
    out.set("width", result.page.width);
    out.set("height", result.page.height);
    out.set("validCount", result.validCount);
    val pages = val::array();
    for (const DrawnPage& page : result.pages) {
        val p = val::object();
        p.set("sheet", page.sheet);
        p.set("keyPage", page.keyPage);
        p.set("ops", ints(page.ops));
        pages.call<void>("push", p);
    }
    out.set("pages", pages);
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(quorvel)
{
    emscripten::function("typeTable", &typeTable);
    emscripten::function("panelLabels", &panelLabels);
    emscripten::function("papers", &paperTable);
    emscripten::function("pageSize", &pageSize);
    emscripten::function("glyphFiles", &glyphFiles);
    emscripten::function("typedField", &typedField);
    emscripten::function("clampedField", &clampedField);
    emscripten::function("sheetCountCheck", &sheetCountCheck);
    emscripten::function("generate", &generate);
    emscripten::function("run", &run);
}
