// SPDX-License-Identifier: GPL-3.0-or-later
// How a WorksheetRun keeps its runs: each run that drew sheets is written to the history with what
// became of its sheets, so that 「再印刷」 and the history window can print them again after a restart.
#include "worksheetrun.h"

#include "keptrunwords.h"
#include "filesink.h"
#include "pdfdocument.h"
#include "runfilenames.h"
#include "sheetlist.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>

namespace quorvel {

std::shared_ptr<const RunRecord> WorksheetRun::keepRun(
    PrintRunResult& result, const HandedOver& handed, std::optional<QString>& problem)
{
    RunHistory& history = *m_services.history;
    if (result.record.sheetsDrawn() == 0) {
        // A reprint: the sheets it printed again, in the order printed, each once.
        const std::optional<QString> id = m_reprinting ? history.idOf(m_reprinting) : std::nullopt;
        if (id) {
            std::vector<std::int32_t> order;
            for (const std::int32_t sheet : m_reprintOrder) {
                if (sheet >= 1 && sheet <= m_reprinting->sheetsDrawn()
                    && std::find(order.begin(), order.end(), sheet) == order.end())
                    order.push_back(sheet);
            }
            history.delivered(*id, order, result, handed);
        }
        return nullptr;
    }

    KeptRun run;
    run.startedAt = m_startedAt;
    run.type = m_type.value_or(ProblemType::Image9);
    run.denominatorLimit = m_options.denominatorLimit();
    run.wholeLimit = m_options.wholeLimit();
    const QPageLayout& paper = printerSettings().pageLayout;
    run.paper = paper.pageSize().name().toStdString();
    const QRect printable = paper.paintRectPixels(PrintResolution);
    run.page = { printable.width(), printable.height() };
    run.record = std::move(result.record);
    run.sheets.resize(static_cast<std::size_t>(run.record.sheetsDrawn()));
    std::vector<std::int32_t> order(run.sheets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::int32_t>(i) + 1;
    noteDelivery(run, order, result, handed);

    std::shared_ptr<const RunRecord> record = history.keep(std::move(run), problem);
    // Reading the other runs, dropping the oldest and following those an earlier session left with a
    // printer wait until the run has ended: the teacher waits for none of it. Runs that cannot be read are
    // told beside what the run said.
    if (!m_leftRunsFollowed)
        QTimer::singleShot(0, m_window, [this] {
            if (const std::optional<QString> line = m_services.history->takeSkippedLine())
                addRunNews(*line);
            followLeftRuns();
        });
    return record;
}

std::shared_ptr<const RunRecord> WorksheetRun::lastRun()
{
    if (m_lastRun)
        return m_lastRun;
    RunHistory& history = *m_services.history;
    readKeptRuns();
    if (history.runs().empty())
        return nullptr;
    std::optional<QString> problem;
    m_lastRun = history.record(history.runs().front().id, problem);
    if (problem)
        m_say(*problem);
    return m_lastRun;
}

void WorksheetRun::keepFollowing(RunFollower& follower, const std::shared_ptr<const RunRecord>& record)
{
    const std::optional<QString> id = record ? m_services.history->idOf(record) : std::nullopt;
    if (!id)
        return;
    QObject::connect(&follower, &RunFollower::noticed, m_window,
        [history = m_services.history, id = *id](const FollowNotice& notice) { history->noticed(id, notice); });
}

void WorksheetRun::followLeftRuns()
{
    if (std::exchange(m_leftRunsFollowed, true))
        return;
    const std::shared_ptr<RunHistory> history = m_services.history;
    for (const StoredRun& stored : history->runs()) {
        const KeptRun& run = stored.run;
        // This session's runs have followers of their own.
        if (run.startedAt >= m_sessionStart)
            continue;
        std::map<std::int32_t, FollowedRun> byPrinter;
        for (std::size_t i = 0; i < run.sheets.size(); ++i) {
            const SheetFate& fate = run.sheets[i];
            const bool withPrinter = fate.state == SheetFate::State::Waiting || fate.state == SheetFate::State::Held;
            if (withPrinter && fate.jobId > 0 && fate.place >= 0)
                byPrinter[fate.place].jobs.push_back({ static_cast<int>(i) + 1, fate.jobId });
        }
        for (auto& [place, followed] : byPrinter) {
            followed.printer = QString::fromStdString(run.places[static_cast<std::size_t>(place)]);
            RunFollower* follower = m_services.follow(std::move(followed)).release();
            follower->setParent(m_window);
            QObject::connect(follower, &RunFollower::noticed, m_window,
                [history, id = stored.id](const FollowNotice& notice) { history->noticed(id, notice); });
            QObject::connect(follower, &RunFollower::finished, follower, &QObject::deleteLater);
            follower->start();
        }
    }
}

void WorksheetRun::readKeptRuns()
{
    if (const std::optional<QString> line = m_services.history->takeSkippedLine())
        m_say(*line);
    followLeftRuns();
}

std::optional<QString> WorksheetRun::reprintKept(
    const QString& id, const QString& sheetList, ReprintChoice choice, bool answersOnly)
{
    std::optional<QString> problem;
    const std::shared_ptr<const RunRecord> record = m_services.history->record(id, problem);
    if (!record)
        return problem;
    m_answersOnly = answersOnly;
    problem = reprintListed(record, sheetList, choice);
    m_answersOnly = false;
    return problem;
}

std::optional<QString> WorksheetRun::reprintListed(
    std::shared_ptr<const RunRecord> record, const QString& sheetList, ReprintChoice choice)
{
    const SheetList chosen = readSheetList(sheetList.toStdU16String(), record->sheetsDrawn());
    if (chosen.error != SheetListError::None)
        return QString::fromStdString(sheetListWords(record->sheetsDrawn()));
    reprint(std::move(record), chosen.sheets, choice);
    return std::nullopt;
}

std::optional<QString> WorksheetRun::openRunFile(std::optional<QString>& problem)
{
    const QString path = m_services.askRunFile(m_window, false, QString());
    if (path.isEmpty())
        return std::nullopt;
    return m_services.history->open(path, problem);
}

std::optional<QString> WorksheetRun::writeRunFile(const QString& id)
{
    std::optional<QString> problem;
    const std::vector<std::uint8_t> bytes = m_services.history->fileOf(id, problem);
    if (bytes.empty())
        return problem;
    // Named after the run's start where the teacher is, as the run's PDF would be.
    std::int64_t startedAt = 0;
    for (const StoredRun& stored : m_services.history->runs()) {
        if (stored.id == id)
            startedAt = stored.run.startedAt;
    }
    const QDateTime started = QDateTime::fromMSecsSinceEpoch(startedAt);
    const LocalTime time { started.date().year(), started.date().month(), started.date().day(),
        started.time().hour(), started.time().minute(), started.time().second() };
    const QString folder = m_lastPdfFolder.isEmpty() ? fallbackFolder() : m_lastPdfFolder;
    const QString proposed = QDir(folder).filePath(QString::fromStdString(runFileName(timestampedStem(time))));
    const QString path = m_services.askRunFile(m_window, true, QFileInfo(proposed).absoluteFilePath());
    if (path.isEmpty())
        return std::nullopt;
    // The dialog asked before replacing a file.
    const SavedFile saved = saveWhole(FileSystem::real(), path, true,
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    if (saved.error != 0)
        return QStringLiteral("%1 に書き出せませんでした（%2）。").arg(path, qt_error_string(saved.error));
    return std::nullopt;
}

} // namespace quorvel
