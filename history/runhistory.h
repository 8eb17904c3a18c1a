// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "followup.h"
#include "printrun.h"
#include "runstore.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quorvel {

// Writes into run where the sheets a print run took went: order is the run's sheet numbers in the order
// they went out (1..n for a first run; the sheets chosen, each once, for a reprint). Sheets handed over to
// a printer wait for the follow-up; sheets in a complete PDF are saved; sheets nothing took keep their fate.
void noteDelivery(
    KeptRun& run, std::span<const std::int32_t> order, const PrintRunResult& result, const HandedOver& handed);
// Writes into run what the follow-up learned. A sheet printed or saved stays so: an older job of it that
// fails later does not undo a copy that came out.
void noteFollowUp(KeptRun& run, const FollowNotice& notice);

// The kept runs of one folder as the window uses them: the newest for 「再印刷」, any for the history, and
// what became of their sheets, written to disk as it is learned. Failures come back as the teacher's
// words for the quiet line; the sheets print either way.
class RunHistory {
public:
    explicit RunHistory(RunStore store, HistoryLimits limits = {});

    // The kept runs, newest first, read once (dropping what the limits no longer hold) and then kept up
    // to date.
    const std::vector<StoredRun>& runs();
    // Reads the folder again at the next runs(): another program may have kept runs there meanwhile.
    void reload() { m_listing.reset(); }
    // The files that could not be read and have not been told yet, in the teacher's words; each file once.
    std::optional<QString> takeSkippedLine();

    // Keeps a run that drew sheets; once the runs have been read, also drops what the limits no longer
    // hold. The record to print its sheets again from; the line for the quiet line when it could not be
    // kept.
    std::shared_ptr<const RunRecord> keep(KeptRun run, std::optional<QString>& problem);
    // Keeps the run of a run file (the window's or the web page's, they are the same), so that it is listed
    // and printed as the others: its id, or the id it has when it is kept already; nothing when the file is
    // refused or the run cannot be kept (problem says why). The file itself is only read.
    std::optional<QString> open(const QString& path, std::optional<QString>& problem);
    // The bytes of kept run id as a run file holds them; empty when it cannot be read (problem says so).
    std::vector<std::uint8_t> fileOf(const QString& id, std::optional<QString>& problem);
    // The record of kept run id, read whole; null when it cannot be read (problem says so).
    std::shared_ptr<const RunRecord> record(const QString& id, std::optional<QString>& problem);
    // The kept run record was given for, if it was kept.
    std::optional<QString> idOf(const std::shared_ptr<const RunRecord>& record) const;
    // What a hand-over or the follow-up learned of the sheets of kept run id.
    void delivered(
        const QString& id, std::span<const std::int32_t> order, const PrintRunResult& result, const HandedOver& handed);
    void noticed(const QString& id, const FollowNotice& notice);

private:
    StoredRun* find(const QString& id);
    std::shared_ptr<KeptRun> whole(const QString& id, std::optional<QString>& problem);
    void rewrite(const QString& id);
    void prune();

    RunStore m_store;
    HistoryLimits m_limits;
    std::optional<RunListing> m_listing;
    std::vector<QString> m_told; // skipped files already named
    // Runs read whole or kept in this session, while a record handed out (which points into one) lives.
    std::map<QString, std::weak_ptr<KeptRun>> m_whole;
};

} // namespace quorvel
