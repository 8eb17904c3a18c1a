// SPDX-License-Identifier: GPL-3.0-or-later
// From process start to the first paint of the main window, against a bare window of the same size
// started the same way on the same display: both in every iteration.
//   quorvel_startup_bench            (under the display to measure, e.g. Xvfb; offscreen without one)
// Counters: window_ms, bare_ms, ratio = window_ms / bare_ms. Also label_ms, the bare window showing one
// caption in the window's font, and label_ratio = label_ms / bare_ms: the least that any text costs.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>

#include <ctime>
#include <optional>

namespace {

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from starting program to its report of the first paint.
std::optional<double> timeToFirstPaint(const QString& program, const QStringList& arguments = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVEL_FIRST_PAINT_PROBE", "1");
    if (!env.contains("DISPLAY") && !env.contains("WAYLAND_DISPLAY") && !env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    const long long started = monotonicNs();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    const long long painted = process.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<double>(painted - started) / 1e6;
}

void StartUpToFirstPaint(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "quorvel_startup_bench";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString quorvel = folder + "/../app/quorvel";
    const QString bare = folder + "/barewindow";

    double window = 0, reference = 0, label = 0;
    for (auto _ : state) {
        const auto w = timeToFirstPaint(quorvel);
        const auto b = timeToFirstPaint(bare);
        const auto l = timeToFirstPaint(bare, { QStringLiteral("--label") });
        if (!w || !b || !l) {
            state.SkipWithError("a program did not report its first paint");
            return;
        }
        window += *w;
        reference += *b;
        label += *l;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["window_ms"] = window / n;
    state.counters["bare_ms"] = reference / n;
    state.counters["ratio"] = window / reference;
    state.counters["label_ms"] = label / n;
    state.counters["label_ratio"] = label / reference;
}
BENCHMARK(StartUpToFirstPaint)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
