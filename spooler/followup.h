// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jobwatch.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace quorvel {

// One sheet of a run as handed over: its number in the run (1-based, as printed on it) and its job id.
struct SheetJob {
    int sheet = 0;
    int jobId = 0;
};

// A run's jobs on one printer, as the follow-up knows them.
struct FollowedRun {
    QString printer; // the queue's name as the service gave it (SpoolResult::printer)
    std::vector<SheetJob> jobs; // in hand-over order
    // false while sheets are still being handed over: the run cannot have ended yet.
    bool handOverEnded = true;
};

// Why a printer holds the run's jobs, most telling first when it gives several.
enum class StopReason { MediaJam, MediaEmpty, Offline, Stopped };

// Why sheets whose jobs ended did not print.
enum class LossCause { Canceled, Aborted, Gone };

// Something the teacher is to be told, once; in the teacher's words in app/followupwords.h.
struct FollowNotice {
    enum class Kind {
        Printed, // every job of the run has ended; sheets are those that printed (a quiet line)
        PrinterStopped, // the printer holds the run's jobs: reason; sheets are those still waiting
        PrinterResumed, // a printer told as stopped works again with sheets still waiting: those
        SheetsLost, // jobs ended without printing: cause; sheets are theirs
        PrinterGone, // the printer no longer exists; sheets are those of the run that did not print
        ServiceSilent, // the print service has not answered for a while; sheets are those last waiting
        ServiceBack, // it answers again after ServiceSilent; what it says follows as if told anew
    };
    Kind kind = Kind::Printed;
    QString printer;
    std::vector<int> sheets; // ascending
    StopReason reason = StopReason::Stopped; // PrinterStopped only
    LossCause cause = LossCause::Gone; // SheetsLost only
    friend bool operator==(const FollowNotice&, const FollowNotice&) = default;
};

// What has been told so far, carried from one look to the next.
struct FollowMemory {
    std::optional<StopReason> toldStopped; // while the printer stays stopped for that reason
    std::size_t toldWaiting = 0; // the sheets it was told to hold
    std::set<int> toldLost;
    bool over = false;
};

// The print service's answers at one look: every job of the run by id, as settledState tells it (a job
// missing counts as pending).
struct ServiceSnapshot {
    PrinterStatus printer;
    std::map<int, JobState> jobs;
};

// The verdict of one look: what to tell now, what to carry to the next, and where the sheets stand.
struct FollowStep {
    std::vector<FollowNotice> notices;
    FollowMemory memory;
    bool done = false; // nothing more will change: stop looking
    std::vector<int> printed, lost, waiting; // sheets, ascending
};

// What the service's answer about a job says of its sheet. CUPS forgets a job only once it has ended,
// the oldest first when its history is full, so a job gone from a service that kept running (and kept
// the printer) ended, and is taken as printed: one seen canceled or aborted was asked about no more.
// After a restart, or with the printer gone, a job not known to have ended may have been lost with it.
JobState settledState(JobState answered, bool serviceRestarted, bool printerExists);

// Why the printer holds jobs, from its state and reasons; none when it does not. A stopped printer
// always holds them (its reasons, of any severity, say why; "paused" or none is Stopped). A printer not
// stopped holds them for media-empty, media-needed or media-jam given as errors (no suffix or "-error"),
// and for offline, which CUPS backends report as "offline-report".
std::optional<StopReason> holdingReason(const PrinterStatus& printer);

// The follow-up verdict: each notice is given once. A stopped printer is told when it first holds jobs
// of the run, and again only when its reason changes, after it has resumed (told as PrinterResumed
// unless the run ends at that look), or once the hand-over has ended if it holds more sheets than told.
// Lost sheets are told by cause as they are found. When the printer is gone, every sheet not printed
// is told in one PrinterGone notice once the hand-over has ended, and the run is done. When every job
// has ended after the hand-over, a Printed notice names the sheets that printed (if any) and the run is
// done.
FollowStep followUp(const FollowedRun& run, const ServiceSnapshot& snapshot, const FollowMemory& before);

// Sheet numbers as the teacher writes them: "3, 7-9".
QString sheetRanges(const std::vector<int>& sheets);

} // namespace quorvel
