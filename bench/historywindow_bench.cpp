// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the history window with 100 runs kept (each 30 sheets of 30 problems with answers): the folder
// read, the rows made and the window shown and painted once. Target: at most 100 ms.
//   quorvel_history_bench

#include "generation.h"
#include "historywindow.h"
#include "offscreenapp.h"
#include "printrun.h"
#include "runhistory.h"
#include "tables.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

using namespace quorvel;

namespace {

// Draws nothing: only the records are wanted.
class BlankPainter final : public SheetPainter {
public:
    void drawHeader(const DrawContext&) override { }
    void drawProblem(const DrawContext&, std::int32_t, std::int32_t, const Problem&) override { }
    void drawAnswer(const DrawContext&, std::int32_t, std::int32_t, const Problem&) override { }
};

class NoTarget final : public PrintTarget {
public:
    PageSize pageSize() override { return { 4961, 7016 }; }
    // Both job calls succeed, so no refusal cuts a run short of its 30 sheets.
    JobStatus beginJob(const PrintJob&) override { return JobStatus::success(); }
    DrawingSurface& surface() override { return m_surface; }
    JobStatus endJob() override { return JobStatus::success(); }

private:
    // A member of the target, so the reference from surface() holds as long as the target does.
    class : public DrawingSurface {
        void stretchDraw(const GlyphRef&, const PixelRect&) override { }
        void setPenWidth(std::int32_t) override { }
        void line(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { }
    } m_surface;
};

void OpenHistoryOfHundredRuns(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "quorvel_history_bench";
    static char* argv[] = { name, nullptr };
    preferOffscreenPlatform();
    // Static because a process may hold one QApplication only, and it keeps references to argc and
    // argv, which must outlive it.
    static QApplication app(argc, argv);

    QTemporaryDir dir;
    RunStore store(dir.filePath("runs"));
    const auto tables = std::make_unique<ProblemTables>();
    Rng random(5);
    FixedAnswerLimits limits(9999, 9999);
    // One generation serves all 100 runs; random then carries on through them without a new seed.
    runGeneration(*tables, ProblemType::Image4, random, limits);
    for (int i = 0; i < 100; ++i) {
        NoTarget target;
        BlankPainter painter;
        FixedPrintOptions options(30, 30, true);
        KeptRun run;
        // Each run starts a minute after the one before: i = 99 is 5,940,000 ms after the first.
        run.startedAt = 1'765'800'000'000 + i * 60'000;
        run.record = printSheets(*tables, target, GlyphTables {}, options, random, painter).record;
        // placeIndex works on this run's own places, so the index means nothing in another run.
        // All 30 sheets share one job number, 100 for the first run and 199 for the last.
        run.sheets.assign(
            30, { SheetFate::State::Printed, run.placeIndex("Staff Room Laser"), 100 + i });
        store.keep(run);
    }

    for (auto _ : state) {
        // Made anew in each iteration: a RunHistory keeps its listing after the first read, so a
        // shared one would read the folder once and leave later iterations without that cost.
        RunHistory history(store);
        HistoryWindow window(history, {});
        window.show();
        // Handles the pending show and paint events inside the timed part.
        QCoreApplication::processEvents();
        if (window.Runs->rowCount() != 100)
            state.SkipWithError("not every run was listed");
    }
}
BENCHMARK(OpenHistoryOfHundredRuns)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
