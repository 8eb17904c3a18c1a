// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A click's options as JavaScript gives them, for the bindings: { handler, countPerSheet, sheetCount,
// denominatorLimit, wholeLimit, withAnswers, answersOnKey, page: { width, height }, seed, schoolForm, grade,
// classNumber, largePrint }. A field left out keeps WebRunOptions' default, so options added later need no
// change of the callers that do not use them.

#include "webrun.h"

#include <emscripten/val.h>

#include <charconv>

namespace quorvel {

inline WebRunOptions webRunOptions(const emscripten::val& options)
{
    WebRunOptions o;
    const auto has = [&](const char* name) { return options.hasOwnProperty(name); };
    const auto read = [&]<typename T>(const char* name, T& into) {
        if (has(name))
            into = options[name].as<T>();
    };
    read("handler", o.handler);
    read("countPerSheet", o.countPerSheet);
    read("sheetCount", o.sheetCount);
    read("denominatorLimit", o.denominatorLimit);
    read("wholeLimit", o.wholeLimit);
    read("withAnswers", o.withAnswers);
    read("answersOnKey", o.answersOnKey);
    read("schoolForm", o.schoolForm);
    read("grade", o.grade);
    read("classNumber", o.classNumber);
    read("largePrint", o.largePrint);
    if (has("page"))
        o.page = { options["page"]["width"].as<int>(), options["page"]["height"].as<int>() };
    // A seed as a decimal string keeps all 64 bits; a number is exact up to 2^53.
    if (has("seed") && options["seed"].isString()) {
        const std::string seed = options["seed"].as<std::string>();
        std::from_chars(seed.data(), seed.data() + seed.size(), o.seed);
    } else if (has("seed")) {
        o.seed = static_cast<std::uint64_t>(options["seed"].as<double>());
    }
    return o;
}

} // namespace quorvel
