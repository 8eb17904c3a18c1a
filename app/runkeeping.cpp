// SPDX-License-Identifier: GPL-3.0-or-later
// How a WorksheetRun keeps its runs: each run that drew sheets is written to the history with what
// became of its sheets, so that 「再印刷」 and the history window can print them again after a restart.
#include "worksheetrun.h"

#include "pdfdocument.h"
#include "sheetlist.h"

#include <QPageSize>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace quorvel {

std::shared_ptr<const RunRecord> WorksheetRun::keepRun(PrintRunResult& result, const HandedOver& handed)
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
    run.paper = paper.pageSize().name();
    const QRect printable = paper.paintRectPixels(PrintResolution);
    run.page = { printable.width(), printable.height() };
    run.record = std::move(result.record);
    run.sheets.resize(static_cast<std::size_t>(run.record.sheetsDrawn()));
    std::vector<std::int32_t> order(run.sheets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::int32_t>(i) + 1;
    noteDelivery(run, order, result, handed);

    std::optional<QString> problem;
    std::shared_ptr<const RunRecord> record = history.keep(std::move(run), problem);
    if (problem)
        m_say(*problem);
    return record;
}

std::shared_ptr<const RunRecord> WorksheetRun::lastRun()
{
    if (m_lastRun)
        return m_lastRun;
    RunHistory& history = *m_services.history;
    sayUnreadRuns();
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

void WorksheetRun::sayUnreadRuns()
{
    if (const std::optional<QString> line = m_services.history->takeSkippedLine())
        m_say(*line);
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
    const SheetList chosen = readSheetList(sheetList, record->sheetsDrawn());
    if (chosen.error != SheetListError::None)
        return QStringLiteral("用紙の番号は 1 から %1 までで、「3, 7-9」のように入れてください。")
            .arg(record->sheetsDrawn());
    reprint(std::move(record), chosen.sheets, choice);
    return std::nullopt;
}

} // namespace quorvel
