// SPDX-License-Identifier: GPL-3.0-or-later
// The first form: what one cell draws, one operation a line.
#include "verbs.h"

#include "draw.h"
#include "glyphtables.h"
#include "pagelayout.h"
#include "recordingsurface.h"

#include <cstdio>
#include <string>

using namespace quorvel;

namespace sheettool {

namespace {
    // "5, 10, 20 or 30"
    std::string countsText()
    {
        // Each count brings its own separator: none before the first, " or " before the last, ", "
        // before the others. The first is tested before the last, so a single count would come out
        // bare.
        std::string text;
        for (std::size_t i = 0; i < CountsPerSheet.size(); ++i) {
            text += i == 0 ? "" : i + 1 == CountsPerSheet.size() ? " or " : ", ";
            text += std::to_string(CountsPerSheet[i]);
        }
        return text;
    }
}

int recordCell(const QStringList& args)
{
    // The number of words is settled before any is indexed below; args[7] is read only when there
    // are eight.
    if (args.size() < 7 || args.size() > 8 || (args.size() == 8 && args[7] != QLatin1String("--header")))
        return usage();
    const auto width = parseInt(args[0]);
    const auto height = parseInt(args[1]);
    const auto count = parseInt(args[2]);
    const auto k = parseInt(args[4]);
    const auto r = parseInt(args[5]);
    const auto row = parseRow(args[6]);
    const bool answersOn = args[3] == QLatin1String("on");
    // Every optional must hold a value before the range checks dereference it. Any word but "on"
    // or "off" is refused, so a typo does not pass as "off".
    if (!width || !height || !count || !k || !r || !row || (!answersOn && args[3] != QLatin1String("off")))
        return usage();
    if (*width <= 0 || *width > 100000 || *height <= 0 || *height > 100000 || !isCountPerSheet(*count)) {
        std::fprintf(stderr, "sheettool: page sides must be 1..100000 and the count %s\n", countsText().c_str());
        return 2;
    }

    // The cell limits depend on the count and the page, so K and R can be checked only once the
    // layout exists. Both start at 1.
    const PageLayout layout = ComputePageLayout(*width, *height, *count, answersOn);
    if (*k < 1 || *k > layout.ColumnCount || *r < 1 || *r > layout.RowCount) {
        std::fprintf(stderr, "sheettool: a sheet of %d problems has cells 1..%d, 1..%d\n", *count, layout.ColumnCount,
            layout.RowCount);
        return 2;
    }
    const GlyphTables glyphs; // the records name table and index; no picture is needed
    RecordingSurface surface;
    const DrawContext ctx { surface, layout, glyphs };
    // The order of these calls is the order of the output: problem, then answer, then header.
    DrawProblem(ctx, *k, *r, *row);
    if (answersOn)
        DrawAnswer(ctx, *k, *r, *row);
    if (args.size() == 8)
        DrawHeader(ctx);
    // The surface has collected the operations as text, and they go to stdout only now. Messages
    // go to stderr, so stdout carries nothing but operations.
    for (const std::string& op : surface.operations())
        std::printf("%s\n", op.c_str());
    return 0;
}

} // namespace sheettool
