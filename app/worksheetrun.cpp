// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheetrun.h"

#include "busydot.h"
#include "fieldrules.h"
#include "followupwords.h"
#include "form2.h"
#include "glyphset.h"
#include "keepsettings.h"
#include "keptrunwords.h"
#include "pdfdocument.h"
#include "pdffiles.h"
#include "printreport.h"
#include "rungate.h"
#include "settings.h"
#include "sheetlist.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvel {

namespace {
    QString printerGoneLine(const QString& gone, const QString& standIn)
    {
        return standIn.isEmpty()
            ? QStringLiteral("前回のプリンタ「%1」が見つからないため、既定のプリンタを使います。").arg(gone)
            : QStringLiteral("前回のプリンタ「%1」が見つからないため、既定のプリンタ「%2」を使います。")
                  .arg(gone, standIn);
    }

    // The run's progress as the print run sees it: the one shown, and a stop asked for elsewhere (a close
    // request, a signal), which arrives while the shown progress lets the window's events through.
    class StoppableProgress final : public RunProgress {
    public:
        StoppableProgress(RunProgress& shown, const bool& stopRequested)
            : m_shown(shown)
            , m_stopRequested(stopRequested)
        {
        }
        void sheetDone(std::int32_t sheet, std::int32_t sheetCount) override { m_shown.sheetDone(sheet, sheetCount); }
        // The shown progress is asked first: that is where a stop is requested.
        bool cancelRequested() override { return m_shown.cancelRequested() || m_stopRequested; }
        void waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount) override
        {
            m_shown.waitingForPrinter(sheets, sheetCount);
        }

    private:
        RunProgress& m_shown;
        const bool& m_stopRequested;
    };
}

WorksheetRun::WorksheetRun(QWidget* window, ProblemTables& tables, Rng& random, RunOptions& options, BusyDot& busyDot,
    RunServices services, SettingsStore& settings, QuietLine say)
    : m_window(window)
    , m_tables(tables)
    , m_random(random)
    , m_options(options)
    , m_busyDot(busyDot)
    , m_services(std::move(services))
    , m_settings(settings)
    , m_say(std::move(say))
    , m_gate(new RunGate(window))
    , m_lastPdfFolder(settings.load().pdfFolder)
{
}

WorksheetRun::~WorksheetRun() = default;

bool WorksheetRun::isRunning() const { return m_gate->isRunning(); }

void WorksheetRun::requestStop()
{
    if (m_gate->isRunning())
        m_stopRequested = true;
}

void WorksheetRun::askToStopAndClose()
{
    if (!m_gate->isRunning() || m_closeWhenDone || m_askingToStop)
        return;
    m_askingToStop = true;
    const bool stop = m_services.confirm(m_window, QStringLiteral("印刷中です。中止しますか？"));
    m_askingToStop = false;
    if (stop) {
        m_stopRequested = true;
        m_closeWhenDone = true;
    }
}

WorksheetRun::RunEnd WorksheetRun::beginRun()
{
    m_gate->start();
    m_stopRequested = false;
    m_runNews.clear();
    return RunEnd(this);
}

WorksheetRun::RunEnd::~RunEnd()
{
    m_run->m_saveAs.reset();
    m_run->m_files.reset();
    m_run->m_reprinting.reset();
    m_run->m_stopRequested = false;
    m_run->m_gate->finish();
    // The window waited for the run's message; now it may go.
    if (std::exchange(m_run->m_closeWhenDone, false))
        m_run->m_window->close();
}

void WorksheetRun::start(ProblemType type)
{
    // Clicks that reach here during a run (the progress window lets events through) start nothing.
    if (m_gate->isRunning() || !sheetCountAgreed())
        return;
    const auto finish = beginRun();
    // Read at the click, before anything is made: the run is saved as one PDF (or a file per sheet) where
    // the teacher says, or not at all.
    if (m_options.saveAsPdf() && m_options.filesPerSheet()) {
        const std::int32_t sheets = m_options.sheetCount();
        std::vector<std::int32_t> numbers(static_cast<std::size_t>(sheets));
        std::iota(numbers.begin(), numbers.end(), 1);
        m_files = askFiles(numbers, sheets, m_options.answerPlacement() == AnswerPlacement::Key);
        if (!m_files)
            return;
    } else if (m_options.saveAsPdf()) {
        m_saveAs = askSavePath();
        if (!m_saveAs)
            return;
    }
    if (m_stopRequested)
        return tellStoppedInSaveDialog();
    clearProblems();
    m_busyDot.show(BusyDot::Yellow);
    m_type = type;
    m_random.reseed(Rng::clockSeed());
    m_services.generate(m_tables, type, m_random, m_options);
    print();
}

void WorksheetRun::print()
{
    std::shared_ptr<const RunRecord> record = printTo(
        [this](PrintTarget& target, SheetPainter& painter, const PrintRunHooks& hooks) {
            return printSheets(m_tables, target, m_glyphTables, m_options, m_random, painter, hooks);
        });
    if (record)
        m_lastRun = std::move(record);
}

std::shared_ptr<const RunRecord> WorksheetRun::printTo(const PrintBody& body)
{
    m_busyDot.show(BusyDot::Aqua);
    m_startedAt = QDateTime::currentMSecsSinceEpoch();
    fillGlyphTables();
    PdfFiles* files = nullptr;
    DestinationPlan plan;
    if (m_files) {
        auto target = std::make_unique<PdfFiles>(
            m_files->folder, m_files->name, m_files->highestSheet, printerSettings().pageLayout);
        files = target.get();
        plan = { Destination::File, m_files->folder, std::move(target), {} };
    } else {
        plan = m_services.printService.plan(printerSettings(), m_saveAs, fallbackFolder());
    }
    // Each run would replace the file chosen in printer setup, and with it the sheets of the run before.
    if (!m_saveAs && !m_files && plan.destination == Destination::File && !mayReplace(plan.file)) {
        m_busyDot.cover();
        m_services.notify(m_window, QStringLiteral("印刷を取りやめました。%1 はそのままです。").arg(plan.file));
        return nullptr;
    }
    // Taken by the print service is not yet on paper. The jobs are followed as they are taken, so that a
    // printer that stops while sheets are still handed over is told at once. A reprint is followed as a
    // run of the sheets it printed again, and offers them from the run they belong to.
    const auto offered = std::make_shared<std::shared_ptr<const RunRecord>>(m_reprinting);
    QPointer<RunFollower> follower;
    bool followed = false;
    plan.target->listenToHandOver([&](const std::string& printer, const HandedOver::Job& job) {
        // Key pages are not followed: a lost sheet is printed again with its key.
        if (job.sheet == 0)
            return;
        if (!followed)
            follower = follow(QString::fromStdString(printer), { job.sheet, job.jobId }, offered);
        else if (follower)
            follower->addJob({ job.sheet, job.jobId });
        followed = true;
    });
    PrintRunHooks hooks;
    // A printer that refuses a sheet gets no more of them; the rest are kept as a PDF.
    hooks.fallback = plan.fallback;
    std::unique_ptr<RunProgress> shown = m_services.progress(m_window, plan.destination);
    StoppableProgress progress(*shown, m_stopRequested);
    hooks.progress = &progress;
    if (files)
        hooks.pageBegun = [files](const RunPage& page) { files->pageBegins(page); };
    SheetPainter painter;
    PrintRunResult result = body(*plan.target, painter, hooks);
    // The progress window goes before the message comes, not after it is read.
    shown.reset();
    m_busyDot.cover();
    if (follower)
        follower->endHandOver();
    // Kept before anything is said: a message left open does not keep the run from the history.
    std::optional<QString> notKept;
    std::shared_ptr<const RunRecord> drawn = keepRun(result, plan.target->handedOver(), notKept);
    if (drawn)
        *offered = drawn;
    if (follower)
        keepFollowing(*follower, drawn ? drawn : m_reprinting);
    // The quiet line first, so that it is there behind a message: the run's own line, then that it was
    // not kept.
    const std::optional<QString> message = files ? filesMessage(result, files->filesSaved(), m_files->folder)
                                                 : printRunMessage(result, plan.destination);
    if (const std::optional<QString> line = message ? std::nullopt : printRunLine(result, plan.destination))
        addRunNews(*line);
    if (notKept)
        addRunNews(*notKept);
    if (message)
        m_services.notify(m_window, *message);
    // Once the run has ended, and unless the window closes with it.
    if (m_afterRun)
        QTimer::singleShot(0, m_window, [this, next = std::exchange(m_afterRun, {})] {
            if (!m_closeWhenDone)
                next();
        });
    return drawn;
}

void WorksheetRun::reprint(std::shared_ptr<const RunRecord> record, const std::vector<std::int32_t>& sheets,
    ReprintChoice choice)
{
    const bool answersOnly = std::exchange(m_answersOnly, false);
    if (choice == ReprintChoice::None || !record || sheets.empty() || m_gate->isRunning()
        || !manySheetsAgreed(static_cast<std::int32_t>(sheets.size())))
        return;
    const auto finish = beginRun();
    m_reprinting = record;
    m_reprintOrder = sheets;
    if (choice == ReprintChoice::SavePdf && m_options.filesPerSheet()) {
        m_files = askFiles(sheets, record->sheetCount, record->placement == AnswerPlacement::Key);
        if (!m_files)
            return;
        if (m_stopRequested)
            return tellStoppedInSaveDialog();
    } else if (choice == ReprintChoice::SavePdf) {
        m_saveAs = askSavePath();
        if (!m_saveAs)
            return;
        if (m_stopRequested)
            return tellStoppedInSaveDialog();
    }
    printTo([&](PrintTarget& target, SheetPainter& painter, const PrintRunHooks& hooks) {
        return answersOnly ? reprintKey(*record, sheets, target, m_glyphTables, painter, hooks)
                           : reprintSheets(*record, sheets, target, m_glyphTables, painter, hooks);
    });
}

std::optional<QString> WorksheetRun::reprintLastRun(const QString& sheetList)
{
    const std::shared_ptr<const RunRecord> last = lastRun();
    const std::int32_t sheetCount = last ? last->sheetsDrawn() : 0;
    if (sheetCount == 0)
        return QString::fromStdString(nothingToReprintWords());
    return reprintListed(last, sheetList, m_options.saveAsPdf() ? ReprintChoice::SavePdf : ReprintChoice::Print);
}

RunFollower* WorksheetRun::follow(const QString& printer, SheetJob first, OfferedRecord record)
{
    // The follower belongs to the window and goes when its run has ended; runs after it have their own.
    RunFollower* follower = m_services.follow({ printer, { first }, false }).release();
    follower->setParent(m_window);
    const int run = ++m_runsFollowed;
    QObject::connect(follower, &RunFollower::noticed, m_window,
        [this, record, run](const FollowNotice& notice) { tell(notice, record, run); });
    QObject::connect(follower, &RunFollower::finished, m_window, [this, record, printer](const FollowStep& last) {
        if (last.done || last.waiting.empty())
            return;
        const std::vector<std::int32_t> sheets(last.waiting.begin(), last.waiting.end());
        m_services.offer(m_window, givenUpText(printer, last.waiting),
            [this, record, sheets](ReprintChoice choice) { choose(record, sheets, choice); });
    });
    QObject::connect(follower, &RunFollower::finished, follower, &QObject::deleteLater);
    follower->start();
    return follower;
}

void WorksheetRun::choose(const OfferedRecord& record, const std::vector<std::int32_t>& sheets, ReprintChoice choice)
{
    // The run's sheets are known only once it has ended, and a run does not start inside another.
    if (m_gate->isRunning()) {
        m_afterRun = [this, record, sheets, choice] { reprint(*record, sheets, choice); };
        return;
    }
    // A reprint chosen on a notice starts afresh in the quiet line, as a click on the window does.
    m_say({});
    reprint(*record, sheets, choice);
}

void WorksheetRun::tell(const FollowNotice& notice, const OfferedRecord& record, int run)
{
    using Kind = FollowNotice::Kind;
    // A held printer's notice stays while its sheets wait, whatever else is told of them (a sheet lost
    // meanwhile): it goes when its run tells what came next, or a newer one about the printer comes.
    const bool held = notice.kind == Kind::PrinterStopped || notice.kind == Kind::ServiceSilent;
    if (const auto shown = m_heldNotices.find(notice.printer);
        shown != m_heldNotices.end() && notice.kind != Kind::SheetsLost && (held || shown->second.run == run)) {
        shown->second.takeAway();
        m_heldNotices.erase(shown);
    }
    const QString text = noticeText(notice);
    if (notice.kind == Kind::Printed || notice.kind == Kind::PrinterResumed || notice.kind == Kind::ServiceBack) {
        m_say(text);
        return;
    }
    const std::vector<std::int32_t> sheets(notice.sheets.begin(), notice.sheets.end());
    std::function<void()> takeAway = m_services.offer(
        m_window, text, [this, record, sheets](ReprintChoice choice) { choose(record, sheets, choice); });
    if (held)
        m_heldNotices[notice.printer] = { run, std::move(takeAway) };
}

void WorksheetRun::addRunNews(const QString& line)
{
    m_runNews << line;
    m_say(m_runNews.join(QLatin1Char('\n')));
}

void WorksheetRun::clearProblems()
{
    m_busyDot.cover();
    m_tables.clearMonai();
}

void WorksheetRun::fillGlyphTables()
{
    if (m_glyphContainer)
        quorvel::fillGlyphTables(m_glyphTables, m_glyphContainer->glyphs());
}

const PrinterSettings& WorksheetRun::printerSettings()
{
    // Asking the print service for the default printer and its paper is not needed for the window's
    // first paint, so only now.
    if (m_printerSettings)
        return *m_printerSettings;
    const KeptPrinter kept = m_settings.load().printer;
    const bool gone = !kept.name.isEmpty() && !m_services.printerExists(kept.name);
    m_printerSettings = restoredPrinter(m_services.systemPrinter(), kept, !gone);
    if (gone)
        m_say(printerGoneLine(kept.name, m_printerSettings->printerName));
    return *m_printerSettings;
}

void WorksheetRun::setUpPrinter()
{
    if (const std::optional<PrinterSettings> chosen = m_services.setUpPrinter(m_window, printerSettings()))
        setPrinterSettings(*chosen);
}

void WorksheetRun::setPrinterSettings(const PrinterSettings& settings)
{
    m_printerSettings = settings;
    m_settings.setPrinter(keptPrinter(settings));
}

std::optional<QString> WorksheetRun::askAgreedPath(const std::function<bool(const QString& path)>& agreed)
{
    const QString folder = m_lastPdfFolder.isEmpty() ? fallbackFolder() : m_lastPdfFolder;
    const QString proposed = QFileInfo(PdfDocument::timestampedPath(folder)).absoluteFilePath();
    // いいえ to replacing a file asks for another name, not for no file at all.
    for (;;) {
        const QString path = m_services.askSavePath(m_window, proposed);
        if (path.isEmpty())
            return std::nullopt;
        if (agreed(path)) {
            m_lastPdfFolder = QFileInfo(path).absolutePath();
            m_settings.setPdfFolder(m_lastPdfFolder);
            return path;
        }
    }
}

std::optional<QString> WorksheetRun::askSavePath()
{
    return askAgreedPath([this](const QString& path) { return mayReplace(path); });
}

void WorksheetRun::tellStoppedInSaveDialog()
{
    // Nothing has been made yet, and the teacher who asked for the stop is told so, as after a stop
    // before the first page.
    PrintRunResult stopped;
    stopped.cancelled = true;
    m_services.notify(m_window, printRunMessage(stopped, Destination::File).value_or(QString()));
}

std::optional<WorksheetRun::FilesChoice> WorksheetRun::askFiles(
    const std::vector<std::int32_t>& sheets, std::int32_t highestSheet, bool withKey)
{
    const auto choiceOf = [highestSheet](const QString& path) {
        const QFileInfo chosen(path);
        return FilesChoice { chosen.absolutePath(),
            chosen.completeBaseName().isEmpty() ? QStringLiteral("Quorvel") : chosen.completeBaseName(), highestSheet };
    };
    const std::optional<QString> path = askAgreedPath([&](const QString& path) {
        const FilesChoice choice = choiceOf(path);
        QStringList existing;
        for (const QString& file : PdfFiles::paths(choice.folder, choice.name, sheets, highestSheet, withKey))
            if (m_services.fileExists(file))
                existing << file;
        return existing.isEmpty()
            || m_services.confirm(m_window,
                QStringLiteral("%1 には「%2」など、同じ名前のファイルが %3 個あります。上書きしますか？")
                    .arg(choice.folder, QFileInfo(existing.front()).fileName())
                    .arg(existing.size()));
    });
    if (!path)
        return std::nullopt;
    return choiceOf(*path);
}

bool WorksheetRun::mayReplace(const QString& path)
{
    return !m_services.fileExists(path)
        || m_services.confirm(m_window, QStringLiteral("%1 は既にあります。上書きしますか？").arg(path));
}

bool WorksheetRun::sheetCountAgreed()
{
    const SheetCountCheck check = checkSheetCount(m_options.sheetCount());
    const QString words = QString::fromStdString(check.words);
    switch (check.verdict) {
    case SheetCountCheck::Verdict::Go:
        return true;
    case SheetCountCheck::Verdict::Ask:
        return m_services.confirm(m_window, words);
    case SheetCountCheck::Verdict::Refuse:
        m_services.notify(m_window, words);
        return false;
    }
    return false;
}

bool WorksheetRun::manySheetsAgreed(std::int32_t sheets)
{
    const std::optional<std::string> question = manySheetsQuestion(sheets);
    return !question || m_services.confirm(m_window, QString::fromStdString(*question));
}

} // namespace quorvel
