// SPDX-License-Identifier: GPL-3.0-or-later
// A module for the node tests alone, never part of the site: what they compare with the desktop's tools
// beyond what the page's module gives. Converts values and decides nothing, as quorvel_web.cpp; declared
// in quorvel_test_web.d.ts beside this file.

#include "jsoptions.h"
#include "webrun.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

using emscripten::val;
using namespace quorvel;

namespace {

val generate(val options)
{
    const std::vector<std::int32_t> rows = generateRows(webRunOptions(options));
    // new Int32Array(view) copies: the module's memory may move when it grows.
    return val::global("Int32Array").new_(emscripten::typed_memory_view(rows.size(), rows.data()));
}

} // namespace

EMSCRIPTEN_BINDINGS(quorvel_test) { emscripten::function("generate", &generate); }
