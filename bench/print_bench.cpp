// SPDX-License-Identifier: GPL-3.0-or-later
// Handing one A4 sheet of 30 problems with answers to the printer through Qt. A printer job is spooled
// as the PDF that Qt's print engine writes, so the file destination measures the same work without a
// print service. Targets: at most 20 ms CPU per sheet, at most 60 KB per page.
//   quorvel_bench --benchmark_filter=PrintSheet

#include "cupsspooler.h"
#include "destination.h"
#include "glyphset.h"
#include "offscreenapp.h"
#include "printertarget.h"
#include "printrun.h"
#include "tables.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <iterator>
#include <memory>

using namespace quorvel;

namespace {

void ensureApp()
{
    if (QCoreApplication::instance())
        return;
    preferOffscreenPlatform();
    static int argc = 1;
    static char name[] = "quorvel_bench";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
}

// Busy sheets: mixed numbers, two-digit denominators, three operands, four-digit answers; 100 rows of them
// in turn.
void fillRows()
{
    const Problem rows[] = {
        { 2, 1, 3, 0, 5, 7, 2, 3, 4, 15, 0, 0, 0, 0, 0, 0 },
        { 0, 37, 2, 5, 0, 0, 1, 92, 1, 2, 0, 0, 0, 0, 0, 0 },
        { 3, 11, 12, 4, 13, 15, 1, 16, 131, 180, 0, 0, 0, 0, 0, 0 },
        { 0, 5, 6, 0, 2, 3, 1, 0, 5, 9, 0, 3, 4, 2, 0, 0 },
        { 12, 7, 9, 0, 8, 11, 2, 17, 23, 88, 0, 0, 0, 0, 0, 0 },
    };
    ProblemTables& tables = programTables();
    tables.clearMonai();
    for (std::int32_t i = 1; i <= 100; ++i)
        row(tables.monai, i) = rows[static_cast<std::size_t>(i - 1) % std::size(rows)];
    tables.ValidCount = 100;
}

void PrintSheetThroughQt(benchmark::State& state)
{
    ensureApp();
    const auto sheets = static_cast<std::int32_t>(state.range(0));
    const auto glyphSet = std::make_unique<GlyphSet>();
    GlyphTables glyphs;
    fillGlyphTables(glyphs, *glyphSet);
    fillRows();
    QTemporaryDir dir;
    PrinterSettings settings;
    settings.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    settings.outputFileName = dir.filePath("sheets.pdf");
    Rng random(1);

    CupsSpooler spooler;
    for (auto _ : state) {
        const DestinationPlan plan = planDestination(settings, std::nullopt, spooler, {});
        FixedPrintOptions options(sheets, 30, true);
        const PrintRunResult result = printSheets(programTables(), *plan.target, glyphs, options, random);
        if (!result.status.ok || result.sheetsHandedOver != sheets)
            state.SkipWithError("the sheet was not printed");
    }

    state.SetItemsProcessed(state.iterations() * sheets);
    state.counters["bytes_per_page"] = static_cast<double>(QFileInfo(settings.outputFileName).size()) / sheets;
}
BENCHMARK(PrintSheetThroughQt)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same sheet as a real job on the system's default printer (the cups-pdf queue here), one job per
// iteration: what our process spends, the print service's own work excluded. Few iterations, since each
// leaves a file in the queue's output folder.
void PrintSheetToDefaultPrinter(benchmark::State& state)
{
    ensureApp();
    CupsSpooler spooler;
    if (!spooler.hasPrinter()) {
        state.SkipWithError("no printer on this system");
        return;
    }
    const auto glyphSet = std::make_unique<GlyphSet>();
    GlyphTables glyphs;
    fillGlyphTables(glyphs, *glyphSet);
    fillRows();
    const QPrinter defaultPrinter;
    const PrinterSettings settings = PrinterSettings::from(defaultPrinter);
    Rng random(1);

    for (auto _ : state) {
        PrinterTarget target(settings, spooler);
        FixedPrintOptions options(1, 30, true);
        if (!printSheets(programTables(), target, glyphs, options, random).status.ok)
            state.SkipWithError("the printer refused the job");
    }
}
BENCHMARK(PrintSheetToDefaultPrinter)->Iterations(10)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
