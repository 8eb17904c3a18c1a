// SPDX-License-Identifier: GPL-3.0-or-later
#include "followup.h"

#include <QStringList>

#include <algorithm>

namespace quorvel {

namespace {
    enum class Severity { Error, Warning, Report };

    // What a printer-state-reasons keyword says the printer lacks, if it is one that holds jobs up.
    std::optional<StopReason> reasonOf(const QString& keyword, Severity* severity)
    {
        // A keyword is split into stem and severity: "media-empty-warning" gives "media-empty"
        // with Warning, while plain "media-empty" stays an Error.
        QString stem = keyword;
        *severity = Severity::Error; // a keyword without a suffix is an error
        static const std::pair<QLatin1String, Severity> suffixes[] = {
            { QLatin1String("-error"), Severity::Error },
            { QLatin1String("-warning"), Severity::Warning },
            { QLatin1String("-report"), Severity::Report },
        };
        for (const auto& [suffix, level] : suffixes) {
            if (stem.endsWith(suffix)) {
                stem.chop(suffix.size());
                *severity = level;
                break;
            }
        }
        if (stem == QLatin1String("media-jam"))
            return StopReason::MediaJam;
        if (stem == QLatin1String("media-empty") || stem == QLatin1String("media-needed"))
            return StopReason::MediaEmpty;
        if (stem == QLatin1String("offline"))
            return StopReason::Offline;
        return std::nullopt;
    }

    void insertSorted(std::vector<int>& sheets, const std::vector<int>& more)
    {
        sheets.insert(sheets.end(), more.begin(), more.end());
        std::sort(sheets.begin(), sheets.end());
    }
}

JobState settledState(JobState answered, bool serviceRestarted, bool printerExists)
{
    // Only Gone is open to interpretation. It becomes Completed when the service has not restarted
    // and the printer exists; otherwise it stays Gone, which followUp counts as lost.
    if (answered != JobState::Gone || serviceRestarted || !printerExists)
        return answered;
    return JobState::Completed;
}

std::optional<StopReason> holdingReason(const PrinterStatus& printer)
{
    const bool stopped = printer.state == PrinterState::Stopped;
    std::optional<StopReason> best;
    for (const QString& keyword : printer.reasons) {
        Severity severity;
        const std::optional<StopReason> reason = reasonOf(keyword, &severity);
        if (!reason)
            continue;
        // CUPS backends report a printer they cannot reach as offline-report and keep the queue going.
        const bool holds = stopped || severity == Severity::Error
            || (*reason == StopReason::Offline && severity == Severity::Report);
        // Reasons compare in the order StopReason declares them, so reordering that enum changes
        // which one wins: "media-empty" together with "media-jam" gives MediaJam whichever comes
        // first.
        if (holds && (!best || *reason < *best))
            best = reason;
    }
    if (!best && stopped)
        return StopReason::Stopped;
    return best;
}

FollowStep followUp(const FollowedRun& run, const ServiceSnapshot& snapshot, const FollowMemory& before)
{
    FollowStep step;
    step.memory = before;
    // Indexed by the numeric value of LossCause: another cause needs a larger array and a place in
    // the loop that tells them.
    std::vector<int> lostBy[3]; // by LossCause, not told before
    bool jobStopped = false;
    for (const SheetJob& job : run.jobs) {
        const auto found = snapshot.jobs.find(job.jobId);
        // A job just handed over may not be in the snapshot yet; as Pending it waits, which keeps
        // the run from ending early.
        const JobState state = found == snapshot.jobs.end() ? JobState::Pending : found->second;
        if (state == JobState::Completed) {
            step.printed.push_back(job.sheet);
        } else if (!hasEnded(state)) {
            step.waiting.push_back(job.sheet);
            jobStopped = jobStopped || state == JobState::Stopped;
        } else {
            step.lost.push_back(job.sheet);
            const LossCause cause = state == JobState::Canceled ? LossCause::Canceled
                : state == JobState::Aborted                    ? LossCause::Aborted
                                                                : LossCause::Gone;
            // toldLost holds sheet numbers, not job ids; a sheet told once stays in step.lost but
            // out of later notices.
            if (!before.toldLost.count(job.sheet))
                lostBy[static_cast<int>(cause)].push_back(job.sheet);
        }
    }
    std::sort(step.printed.begin(), step.printed.end());
    std::sort(step.waiting.begin(), step.waiting.end());
    std::sort(step.lost.begin(), step.lost.end());
    // With the run over, only the lists are wanted: FollowThread sets over itself when patience
    // runs out, to learn which sheets still wait without raising more notices.
    if (before.over) {
        step.done = true;
        return step;
    }

    // The reference lets a caller fill in reason or cause; it is good only until the next notice
    // is added, since the vector may move its elements.
    const auto tell = [&](FollowNotice::Kind kind, std::vector<int> sheets) -> FollowNotice& {
        step.notices.push_back({ kind, run.printer, std::move(sheets) });
        return step.notices.back();
    };
    const auto finish = [&] {
        if (!step.printed.empty())
            tell(FollowNotice::Kind::Printed, step.printed);
        step.memory.over = true;
        step.done = true;
    };

    if (!snapshot.printer.exists) {
        // The run's own hand-over fails on the missing printer and says so; its sheets are told together
        // once it has.
        if (!run.handOverEnded)
            return step;
        // Whatever had not printed will not: the service dropped the printer's jobs with it.
        insertSorted(step.lost, step.waiting);
        step.waiting.clear();
        std::vector<int> untold;
        // If sheet 2 was told as canceled earlier and 4 and 5 were waiting, only 4 and 5 are told
        // here.
        for (const int sheet : step.lost) {
            if (step.memory.toldLost.insert(sheet).second)
                untold.push_back(sheet);
        }
        if (!untold.empty())
            tell(FollowNotice::Kind::PrinterGone, std::move(untold));
        finish();
        return step;
    }

    for (const LossCause cause : { LossCause::Canceled, LossCause::Aborted, LossCause::Gone }) {
        std::vector<int>& sheets = lostBy[static_cast<int>(cause)];
        if (sheets.empty())
            continue;
        step.memory.toldLost.insert(sheets.begin(), sheets.end());
        tell(FollowNotice::Kind::SheetsLost, std::move(sheets)).cause = cause;
    }

    std::optional<StopReason> holding = holdingReason(snapshot.printer);
    // A stopped job holds its sheet up even if the printer itself reports nothing.
    if (!holding && jobStopped)
        holding = StopReason::Stopped;
    if (holding && !step.waiting.empty()) {
        // Told at once, while sheets are still handed over, and again for all of them once they are.
        const bool more = run.handOverEnded && step.waiting.size() > before.toldWaiting;
        // An empty toldStopped differs from every reason, so the first stop is told. With 3 sheets
        // told and 8 waiting at the end of the hand-over, the same reason is told once more;
        // toldWaiting then becomes 8, which prevents a repeat.
        if (before.toldStopped != holding || more) {
            tell(FollowNotice::Kind::PrinterStopped, step.waiting).reason = *holding;
            step.memory.toldWaiting = step.waiting.size();
        }
        // Set whether or not a notice was given at this look: FollowThread reads it to keep
        // patience from running out.
        step.memory.toldStopped = holding;
    } else if (!holding && before.toldStopped) {
        // A run that ends at the same look is told as ended instead.
        if (!step.waiting.empty())
            tell(FollowNotice::Kind::PrinterResumed, step.waiting);
        step.memory.toldStopped.reset();
    }

    // Nothing waiting is not enough during the hand-over, as more jobs may be added. A run without
    // jobs ends here too, with no Printed notice.
    if (step.waiting.empty() && run.handOverEnded)
        finish();
    return step;
}

// Takes sheets in any order and with duplicates: 9, 3, 7, 8, 7 is sorted and thinned to 3, 7, 8, 9
// and gives "3, 7-9". An empty list gives an empty string.
QString sheetRanges(const std::vector<int>& sheets)
{
    std::vector<int> sorted = sheets;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QStringList parts;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t last = i;
        while (last + 1 < sorted.size() && sorted[last + 1] == sorted[last] + 1)
            ++last;
        parts << (last == i ? QString::number(sorted[i]) : QStringLiteral("%1-%2").arg(sorted[i]).arg(sorted[last]));
        i = last + 1;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace quorvel
