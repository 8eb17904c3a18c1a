// SPDX-License-Identifier: GPL-3.0-or-later
// From a count button's click to the last of 10 sheets (30 problems with answers) accepted by the
// default printer (the cups-pdf test queue), against the same queue accepting 10 prepared PDFs of those
// sheets submitted through libcups in its plain way (cupsCreateJob, cupsStartDocument,
// cupsFinishDocument a sheet): the spooler's own pace. Both in every iteration, so the ratio compares
// like with like on a machine whose load changes.
//   quorvel_handover_bench
// Counters: click_ms (click to the 10th acceptance), first_job_ms (click to the first acceptance),
// spooler_ms (10 prepared PDFs, plain libcups), ratio = click_ms / spooler_ms. The program looks the
// printer up once a run rather than once a job, so the prepared PDFs are also timed through its own
// submission: submit_ms, and submit_ratio = click_ms / submit_ms, which is what drawing the sheets costs.

#include "cupsspooler.h"
#include "destination.h"
#include "form1.h"
#include "form2.h"
#include "offscreenapp.h"
#include "settings.h"
#include "spooler.h"
#include "systemservices.h"
#include "tables.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include <memory>
#include <vector>

using namespace quorvel;

namespace {

// The program's print service, with the moment of each acceptance written down.
class TimedSpooler final : public Spooler {
public:
    explicit TimedSpooler(const QElapsedTimer& clock)
        : m_clock(clock)
    {
    }
    bool hasPrinter(const QString& printer = {}) override { return m_cups.hasPrinter(printer); }
    SpoolResult submit(const SpoolJob& job) override
    {
        const SpoolResult result = m_cups.submit(job);
        if (result.accepted())
            accepted.push_back(m_clock.nsecsElapsed() / 1e6);
        jobs.push_back(job);
        return result;
    }
    std::vector<double> accepted; // ms on the clock
    std::vector<SpoolJob> jobs;

private:
    CupsSpooler m_cups;
    const QElapsedTimer& m_clock;
};

// One prepared sheet the plain libcups way, as any program would hand it over.
bool submitPlainly(const SpoolJob& job, const char* printer)
{
    const QByteArray title = job.title.toUtf8();
    const QByteArray media = job.media.toUtf8();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (!media.isEmpty())
        optionCount = cupsAddOption("media", media.constData(), optionCount, &options);
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, printer, title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (id == 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer, id, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return false;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.pdf.constData(), static_cast<size_t>(job.pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, printer);
        return false;
    }
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, printer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Milliseconds for the queue to accept every one of jobs through submit; negative when one is refused.
template <typename Submit> double timeSubmissions(const std::vector<SpoolJob>& jobs, Submit submit)
{
    QElapsedTimer clock;
    clock.start();
    for (const SpoolJob& job : jobs) {
        if (!submit(job))
            return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Waits until the queue has turned every job into its file, so that each measurement starts on an
// idle print service rather than one still busy with the jobs of the last.
void waitForIdleQueue()
{
    for (int i = 0; i < 400; ++i) {
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        if (active <= 0)
            return;
        QThread::msleep(50);
    }
}

void HandOverTenSheets(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "quorvel_handover_bench";
    static char* argv[] = { name, nullptr };
    preferOffscreenPlatform();
    static QApplication app(argc, argv);
    CupsSpooler cups;
    cups_dest_t* defaultPrinter = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!defaultPrinter) {
        state.SkipWithError("no printer: start the print service (scripts/start-cups.sh)");
        return;
    }
    const QByteArray printer = defaultPrinter->name;
    cupsFreeDests(1, defaultPrinter);

    const auto tables = std::make_unique<ProblemTables>();
    QElapsedTimer clock;
    TimedSpooler timed(clock);
    SpoolingPrintService printService(timed);
    RunServices services = systemRunServices(printService);
    services.notify = [&](QWidget*, const QString& message) { state.SkipWithError(qPrintable(message)); };
    // Settings of its own: the teacher's kept printer and counts are neither read nor changed.
    const QTemporaryDir settingsFolder;
    SettingsStore settings(settingsFolder.filePath(QStringLiteral("quorvel.conf")));
    // Its runs are kept beside them, not among the teacher's.
    services.history = std::make_shared<RunHistory>(RunStore(settingsFolder.filePath(QStringLiteral("runs"))));
    TForm1 form(*tables, std::move(services), settings);
    TForm2 glyphs;
    form.setGlyphContainer(&glyphs);
    form.SpinEdit1->setValue(10);
    form.CheckBox1->setChecked(true);
    QPushButton* thirty = form.BitBtns[24]; // mixed number x mixed number, 30 a sheet
    (void)form.printerSettings(); // asked of the print service once, as after the window's first paint

    // cups-pdf keeps a file of every job; the ones this benchmark made are removed at the end.
    const QDir output(QDir::home().filePath("PDF"));
    const QStringList before = output.entryList(QDir::Files);

    double click = 0, first = 0, spooler = 0, own = 0;
    for (auto _ : state) {
        timed.accepted.clear();
        timed.jobs.clear();
        waitForIdleQueue();
        clock.start();
        thirty->click();
        if (timed.accepted.size() != 10) {
            state.SkipWithError("the queue did not accept all 10 sheets");
            break;
        }
        click += timed.accepted.back();
        first += timed.accepted.front();

        // The same 10 sheets, already made, straight to the queue: the plain way, then the program's.
        const std::vector<SpoolJob> prepared = timed.jobs;
        waitForIdleQueue();
        const double plain
            = timeSubmissions(prepared, [&](const SpoolJob& job) { return submitPlainly(job, printer.constData()); });
        waitForIdleQueue();
        cups.prepare(QString());
        const double through
            = timeSubmissions(prepared, [&](const SpoolJob& job) { return cups.submit(job).accepted(); });
        if (plain < 0 || through < 0) {
            state.SkipWithError("the queue refused a prepared sheet");
            break;
        }
        spooler += plain;
        own += through;
    }
    waitForIdleQueue();
    for (const QString& file : output.entryList({ "Quorvel_worksheet_*" }, QDir::Files)) {
        if (!before.contains(file))
            QFile::remove(output.filePath(file));
    }

    const auto n = static_cast<double>(state.iterations());
    state.counters["click_ms"] = click / n;
    state.counters["first_job_ms"] = first / n;
    state.counters["spooler_ms"] = spooler / n;
    state.counters["ratio"] = click / spooler;
    state.counters["submit_ms"] = own / n;
    state.counters["submit_ratio"] = click / own;
}
// Each iteration leaves 30 files in the queue's output folder; a few are enough.
BENCHMARK(HandOverTenSheets)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
