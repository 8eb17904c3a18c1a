// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace quorvel {

// Where a job handed to the print service stands. Gone: the service no longer knows the job (forgotten
// once it ended and the history was full, lost in a restart, or its printer deleted).
enum class JobState { Pending, Held, Processing, Stopped, Canceled, Aborted, Completed, Gone };

// Whether a job in that state will print no more, for better or worse.
constexpr bool hasEnded(JobState state) { return state >= JobState::Canceled; }

enum class PrinterState { Idle, Processing, Stopped };

// A printer as the print service describes it. reasons are its printer-state-reasons keywords as given,
// suffix included ("media-empty-error", "offline-report", "paused"); "none" is left out.
struct PrinterStatus {
    bool exists = true; // false: the service answered that no such printer exists
    PrinterState state = PrinterState::Idle;
    QStringList reasons;
};

// Questions about a run's jobs and their printer, put to the print service after the hand-over. Answers
// are empty when the service could not be asked at all (not running, not answering): nothing follows
// from that. An implementation is used from one thread at a time, not necessarily the one that made it.
class JobWatch {
public:
    virtual ~JobWatch() = default;
    // The state of every job asked for, by job id; a job the service does not know is Gone.
    virtual std::optional<std::map<int, JobState>> jobStates(const std::vector<int>& jobIds) = 0;
    // printer is a queue's name as the service gave it when it took the job (never empty).
    virtual std::optional<PrinterStatus> printerStatus(const QString& printer) = 0;
    // Whether the service has started afresh since this was last asked (the first time: since the watch
    // was made), and so may have lost jobs it held. Asked after jobStates, so that a job found gone
    // before a restart is never taken for one that ended.
    virtual std::optional<bool> restarted() { return false; }
    // Called once, last, on the thread that asked: the service may forget what it kept for the watch.
    virtual void endWatch() { }
};

} // namespace quorvel
