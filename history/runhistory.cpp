// SPDX-License-Identifier: GPL-3.0-or-later
#include "runhistory.h"

#include "keptrunwords.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {
    // Gone is also the answer for a value outside the enum; with no default label, a compiler can
    // warn when a new cause is left out.
    SheetFate::State stateOf(LossCause cause)
    {
        switch (cause) {
        case LossCause::Canceled:
            return SheetFate::State::Canceled;
        case LossCause::Aborted:
            return SheetFate::State::Aborted;
        case LossCause::Gone:
            break;
        }
        return SheetFate::State::Gone;
    }

    // The run as a list holds it, without the rows.
    KeptRun summaryOf(const KeptRun& run)
    {
        // Copied field by field so that the rows stay out of the list. A new KeptRun field is
        // missing from listed runs until it is copied here too.
        KeptRun summary;
        summary.startedAt = run.startedAt;
        summary.type = run.type;
        summary.denominatorLimit = run.denominatorLimit;
        summary.wholeLimit = run.wholeLimit;
        summary.paper = run.paper;
        summary.page = run.page;
        summary.record.countPerSheet = run.record.countPerSheet;
        summary.record.placement = run.record.placement;
        summary.record.sheetCount = run.record.sheetCount;
        summary.record.cellsPerSheet = run.record.cellsPerSheet;
        summary.record.style = run.record.style;
        summary.record.threeOperands = run.record.threeOperands;
        summary.places = run.places;
        summary.sheets = run.sheets;
        return summary;
    }

    QString newerVersionWords(const QString& names)
    {
        return QStringLiteral("%1 は新しい版の Quorvel で作られた履歴です").arg(names);
    }

    // The same run whatever became of its sheets since: a run file opened twice, or opened where it was made.
    bool sameRun(const KeptRun& a, const KeptRun& b)
    {
        // Takes b, puts in a's places and sheets, and compares the whole with a: any other
        // difference still makes them two runs.
        KeptRun fatesOfA = b;
        fatesOfA.places = a.places;
        fatesOfA.sheets = a.sheets;
        return fatesOfA == a;
    }

    // Sheets are numbered from 1: of 30, sheet 1 is element 0 and sheet 30 element 29, while 0 or
    // 31 gives null. The pointer holds until the sheets vector is resized.
    SheetFate* fateOf(KeptRun& run, std::int32_t sheet)
    {
        if (sheet < 1 || static_cast<std::size_t>(sheet) > run.sheets.size())
            return nullptr;
        return &run.sheets[static_cast<std::size_t>(sheet) - 1];
    }
}

void noteDelivery(
    KeptRun& run, std::span<const std::int32_t> order, const PrintRunResult& result, const HandedOver& handed)
{
    // Capped at the length of the order so that the loops stay inside it. With 5 sheets in order,
    // 3 handed over and 2 sent to a saved fallback, onTarget is 3: elements 0 to 2 belong to the
    // target, 3 and 4 to the fallback.
    const auto onTarget = std::min<std::size_t>(static_cast<std::size_t>(result.sheetsHandedOver), order.size());
    // The printer's sheets, then (after a refusal) the fallback's: sheets go out in order, and nothing more
    // goes to a target once it has refused.
    if (!handed.printer.empty()) {
        const std::int32_t place = run.placeIndex(handed.printer);
        for (std::size_t i = 0; i < onTarget; ++i) {
            if (SheetFate* fate = fateOf(run, order[i]))
                *fate = { SheetFate::State::Waiting, place, 0 };
        }
        // Must follow the loop above, which sets each job number to 0. A job knows only its page,
        // so the result turns that into a sheet; a sheet without a job here keeps 0.
        for (const HandedOver::Job& job : handed.jobs) {
            if (SheetFate* fate = fateOf(run, result.sheetOnPage(job.page)))
                fate->jobId = job.jobId;
        }
    } else if (!result.usedFallback && !result.savedFile.empty()) {
        // No printer was named and no fallback was used, so the target itself was the file.
        const std::int32_t place = run.placeIndex(result.savedFile);
        for (std::size_t i = 0; i < onTarget; ++i) {
            if (SheetFate* fate = fateOf(run, order[i]))
                *fate = { SheetFate::State::Saved, place, 0 };
        }
    }
    if (result.usedFallback && !result.savedFile.empty()) {
        const std::int32_t place = run.placeIndex(result.savedFile);
        // The end of the fallback's share, counted from onTarget: 3 + 2 = 5 in the example above,
        // again capped at the order's length.
        const auto saved = std::min<std::size_t>(onTarget + static_cast<std::size_t>(result.sheetsToFallback), order.size());
        for (std::size_t i = onTarget; i < saved; ++i) {
            if (SheetFate* fate = fateOf(run, order[i]))
                *fate = { SheetFate::State::Saved, place, 0 };
        }
    }
}

void noteFollowUp(KeptRun& run, const FollowNotice& notice)
{
    // Stands for Kind::Printed, which only breaks below; the other kinds replace it or return.
    SheetFate::State state = SheetFate::State::Printed;
    switch (notice.kind) {
    case FollowNotice::Kind::Printed:
        break;
    case FollowNotice::Kind::PrinterStopped:
        state = SheetFate::State::Held;
        break;
    case FollowNotice::Kind::PrinterResumed:
        state = SheetFate::State::Waiting;
        break;
    case FollowNotice::Kind::SheetsLost:
        state = stateOf(notice.cause);
        break;
    case FollowNotice::Kind::PrinterGone:
        state = SheetFate::State::Gone;
        break;
    case FollowNotice::Kind::ServiceSilent:
    case FollowNotice::Kind::ServiceBack:
        // Whether the service answers says nothing of where the sheets are.
        return;
    }
    for (const int sheet : notice.sheets) {
        SheetFate* fate = fateOf(run, sheet);
        // A finished sheet keeps its fate, so a late notice, such as the printer resuming, cannot
        // set it back to waiting. Numbers outside the run are passed over.
        if (fate && !fate->isDone())
            fate->state = state;
    }
}

RunHistory::RunHistory(RunStore store, HistoryLimits limits)
    : m_store(std::move(store))
    , m_limits(limits)
{
}

// The folder is read on the first call, not in the constructor, and the listing is kept from then
// on. The limits are applied at once, so a first call can delete files. Later keeps and prunes
// change the same vector, so don't hold its iterators or elements across them.
const std::vector<StoredRun>& RunHistory::runs()
{
    if (!m_listing) {
        m_listing = m_store.list();
        prune();
    }
    return m_listing->runs;
}

std::optional<QString> RunHistory::takeSkippedLine()
{
    // Called for its effect: m_listing is empty until the first read.
    runs();
    // A later program's runs are not damaged: the teacher may open them there.
    QStringList unreadable;
    QStringList newer;
    for (const SkippedRun& skipped : m_listing->skipped) {
        // Names already told are remembered, so each skipped file is mentioned once in the life of
        // this object, however often this is asked.
        if (std::find(m_told.begin(), m_told.end(), skipped.name) == m_told.end()) {
            m_told.push_back(skipped.name);
            (skipped.fault == KeptRunFault::NewerVersion ? newer : unreadable) << skipped.name;
        }
    }
    QStringList said;
    if (!unreadable.isEmpty())
        said << QStringLiteral("読めない履歴を飛ばしました: %1").arg(unreadable.join(QStringLiteral("、")));
    if (!newer.isEmpty())
        said << newerVersionWords(newer.join(QStringLiteral("、")));
    if (said.isEmpty())
        return std::nullopt;
    // A line each, so that the quiet line keeps the later one whole however many names the first holds.
    return said.join(QLatin1Char('\n'));
}

// Points into the listing itself, so that a caller can update the row. An insertion or a prune may
// leave the pointer dangling.
StoredRun* RunHistory::find(const QString& id)
{
    runs();
    const auto found = std::find_if(
        m_listing->runs.begin(), m_listing->runs.end(), [&](const StoredRun& stored) { return stored.id == id; });
    return found != m_listing->runs.end() ? &*found : nullptr;
}

// The run is moved to the heap first and written from there, so the caller gets a usable record
// even when the disk refuses it. Such a record has no id, and problem says why.
std::shared_ptr<const RunRecord> RunHistory::keep(KeptRun run, std::optional<QString>& problem)
{
    auto whole = std::make_shared<KeptRun>(std::move(run));
    const RunStore::Kept kept = m_store.keep(*whole);
    if (kept.id.isEmpty()) {
        // Why, in the system's words: a read-only or full disk is something the teacher can have seen to. Short
        // enough to share the quiet line with what the run said.
        problem = QStringLiteral("履歴に残せませんでした（%1）。").arg(qt_error_string(kept.error));
    } else {
        // Only a weak pointer is stored: the run with its rows stays in memory just as long as
        // somebody holds it.
        m_whole[kept.id] = whole;
        // Not read yet: the run is found with the others when the folder is read.
        if (m_listing) {
            m_listing->runs.insert(m_listing->runs.begin(), { kept.id, kept.bytes, summaryOf(*whole) });
            prune();
        }
    }
    // Points at the record but shares ownership of the whole run. Holding it keeps the weak entry
    // alive, and its address is what idOf looks for.
    return std::shared_ptr<const RunRecord>(whole, &whole->record);
}

std::shared_ptr<KeptRun> RunHistory::whole(const QString& id, std::optional<QString>& problem)
{
    // While anybody holds the run, all callers get the same object, so a fate noted through one is
    // seen by the others. Once it has been let go, the file is loaded again and the entry
    // replaced.
    if (const auto found = m_whole.find(id); found != m_whole.end()) {
        if (std::shared_ptr<KeptRun> run = found->second.lock())
            return run;
    }
    KeptRunFault fault = KeptRunFault::None;
    std::optional<KeptRun> loaded = m_store.load(id, &fault);
    if (!loaded) {
        problem = fault == KeptRunFault::NewerVersion ? newerVersionWords(id) + QStringLiteral("。")
                                                      : QStringLiteral("履歴 %1 を読めません。").arg(id);
        return nullptr;
    }
    auto run = std::make_shared<KeptRun>(std::move(*loaded));
    m_whole[id] = run;
    return run;
}

std::optional<QString> RunHistory::open(const QString& path, std::optional<QString>& problem)
{
    KeptRunFault fault = KeptRunFault::None;
    const std::optional<std::vector<std::uint8_t>> bytes = readRunFile(path, fault);
    // When reading fails nothing is decoded, so the fault from readRunFile is the one reported.
    std::optional<KeptRun> run = bytes ? decodeKeptRun(*bytes, &fault) : std::nullopt;
    if (!run) {
        problem = QString::fromStdString(runFileFaultWords(fault, QFileInfo(path).fileName().toStdString()));
        return std::nullopt;
    }
    // The start time is compared first because the list already has it; only a run that matches is
    // loaded whole for the full comparison. whole() leaves the listing alone, so the loop's
    // reference stays good.
    for (const StoredRun& stored : runs()) {
        if (stored.run.startedAt != run->startedAt)
            continue;
        // A kept run that cannot be read counts as no match, and its message is dropped: problem
        // is about the file being opened.
        std::optional<QString> unreadable;
        if (const std::shared_ptr<KeptRun> kept = whole(stored.id, unreadable); kept && sameRun(*kept, *run))
            return stored.id;
    }
    // Job numbers belong to the print service of the machine that made the run: here they would name
    // other jobs. Its sheets stay as they were known there.
    for (SheetFate& fate : run->sheets)
        fate.jobId = 0;
    // Held in a variable until idOf has run, since m_whole alone would not keep the run alive. If
    // keeping failed there is no entry, so the id is empty and problem is set.
    const std::shared_ptr<const RunRecord> record = keep(std::move(*run), problem);
    return idOf(record);
}

std::vector<std::uint8_t> RunHistory::fileOf(const QString& id, std::optional<QString>& problem)
{
    // An empty result means the run could not be read, with the reason in problem.
    const std::shared_ptr<KeptRun> run = whole(id, problem);
    return run ? encodeKeptRun(*run) : std::vector<std::uint8_t>();
}

std::shared_ptr<const RunRecord> RunHistory::record(const QString& id, std::optional<QString>& problem)
{
    std::shared_ptr<KeptRun> run = whole(id, problem);
    return run ? std::shared_ptr<const RunRecord>(run, &run->record) : nullptr;
}

std::optional<QString> RunHistory::idOf(const std::shared_ptr<const RunRecord>& record) const
{
    // Compares addresses, not contents: a copy of a record is not found, nor is one whose keep
    // failed.
    for (const auto& [id, kept] : m_whole) {
        if (const std::shared_ptr<KeptRun> run = kept.lock(); run && &run->record == record.get())
            return id;
    }
    return std::nullopt;
}

void RunHistory::delivered(
    const QString& id, std::span<const std::int32_t> order, const PrintRunResult& result, const HandedOver& handed)
{
    std::optional<QString> ignored;
    // run must stay held through rewrite, which asks whole() for the id again and so gets this
    // changed object, not the old state from the disk. A run that cannot be read is passed over
    // silently.
    if (std::shared_ptr<KeptRun> run = whole(id, ignored)) {
        noteDelivery(*run, order, result, handed);
        rewrite(id);
    }
}

void RunHistory::noticed(const QString& id, const FollowNotice& notice)
{
    std::optional<QString> ignored;
    if (std::shared_ptr<KeptRun> run = whole(id, ignored)) {
        noteFollowUp(*run, notice);
        rewrite(id);
    }
}

void RunHistory::rewrite(const QString& id)
{
    std::optional<QString> ignored;
    const std::shared_ptr<KeptRun> run = whole(id, ignored);
    StoredRun* stored = find(id);
    if (!run || !stored)
        return;
    // A run that cannot be written again keeps what it had on disk: its sheets still print.
    const RunStore::Kept written = m_store.replace(id, *run);
    if (written.error != 0)
        return;
    // The row changes only after the file has been written, so the list agrees with the disk. The
    // object in memory has the new fates either way, and while it is held the next rewrite tries
    // them again.
    stored->bytes = written.bytes;
    stored->run.places = run->places;
    stored->run.sheets = run->sheets;
    // Last, because it can erase rows and so leave stored dangling. It is needed because the file
    // may have grown.
    prune();
}

// Needs a listing already read; its callers see to that. File, weak entry and row go together, so
// the id is no longer found here, but a record somebody still holds remains usable.
void RunHistory::prune()
{
    for (const QString& id : runsToDrop(m_listing->runs, m_limits)) {
        m_store.remove(id);
        m_whole.erase(id);
        std::erase_if(m_listing->runs, [&](const StoredRun& stored) { return stored.id == id; });
    }
}

} // namespace quorvel
