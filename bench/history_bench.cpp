// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a run against printing it: 30 sheets of 30 mixed-number problems with answers (the widest
// limits, so the most distinct rows) drawn and saved as one PDF through the program's print run, which
// stands for the click-to-last-job work without a print service; then the run kept as the program keeps
// it as the program does with a hundred runs kept: the record encoded and written whole and flushed to
// the disk. (Reading the other runs and dropping the oldest wait until the run has ended; they are timed
// apart as list_ms.) Target: keeping adds at most 5 %.
//   quorvel_bench --benchmark_filter=KeepRun
// Counters: run_ms, keep_ms, keep_ratio = keep_ms / run_ms, record_bytes, list_ms.

#include "destination.h"
#include "generation.h"
#include "glyphset.h"
#include "offscreenapp.h"
#include "printrun.h"
#include "runhistory.h"
#include "spooler.h"
#include "tables.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

using namespace quorvel;

namespace {

// No printer: every run goes to the file of its plan.
class NoSpooler final : public Spooler {
public:
    bool hasPrinter(const QString& = {}) override { return false; }
    SpoolResult submit(const SpoolJob&) override { return {}; }
};

void KeepRunOfThirtySheets(benchmark::State& state)
{
    if (!QCoreApplication::instance()) {
        preferOffscreenPlatform();
        static int argc = 1;
        static char name[] = "quorvel_bench";
        static char* argv[] = { name, nullptr };
        static QGuiApplication app(argc, argv);
    }
    const auto glyphSet = std::make_unique<GlyphSet>();
    GlyphTables glyphs;
    fillGlyphTables(glyphs, *glyphSet);
    ProblemTables& tables = programTables();
    Rng random(3);
    FixedAnswerLimits limits(9999, 9999);
    runGeneration(tables, ProblemType::Image4, random, limits);
    QTemporaryDir dir;
    PrinterSettings settings;
    settings.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    settings.outputFileName = dir.filePath("sheets.pdf");
    RunStore store(dir.filePath("runs"));
    NoSpooler spooler;
    // A full history: a hundred runs like it, printed, so that each keep drops the oldest.
    {
        const DestinationPlan plan = planDestination(settings, std::nullopt, spooler, {});
        FixedPrintOptions options(30, 30, true);
        KeptRun full;
        full.record = printSheets(tables, *plan.target, glyphs, options, random).record;
        full.sheets.assign(30, { SheetFate::State::Printed, full.placeIndex("Staff Room Laser"), 1 });
        for (int i = 0; i < 100; ++i) {
            full.startedAt = 1'765'800'000'000 + i;
            store.keep(full);
        }
    }

    double run = 0, keep = 0, list = 0, bytes = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const DestinationPlan plan = planDestination(settings, std::nullopt, spooler, {});
        FixedPrintOptions options(30, 30, true);
        PrintRunResult result = printSheets(tables, *plan.target, glyphs, options, random);
        run += static_cast<double>(clock.nsecsElapsed()) / 1e6;

        clock.start();
        RunHistory history(store);
        KeptRun kept;
        kept.startedAt = QDateTime::currentMSecsSinceEpoch();
        kept.type = ProblemType::Image4;
        kept.record = std::move(result.record);
        kept.sheets.assign(30, { SheetFate::State::Printed, -1, 0 });
        std::optional<QString> problem;
        history.keep(std::move(kept), problem);
        keep += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.start();
        if (problem || history.runs().size() != 100)
            state.SkipWithError("the run was not kept");
        list += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        bytes = static_cast<double>(history.runs().front().bytes);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = run / n;
    state.counters["keep_ms"] = keep / n;
    state.counters["keep_ratio"] = keep / run;
    state.counters["record_bytes"] = bytes;
    state.counters["list_ms"] = list / n;
}
BENCHMARK(KeepRunOfThirtySheets)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
