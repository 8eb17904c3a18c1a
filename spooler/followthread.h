// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "followup.h"
#include "jobwatch.h"

#include <chrono>
#include <memory>

namespace quorvel {

// How often a run's jobs are looked at, and how long they may stand still before the follow-up gives up.
struct FollowTiming {
    std::chrono::milliseconds interval { 1000 };
    std::chrono::milliseconds patience { std::chrono::minutes(30) };
    std::chrono::milliseconds silence { 4000 }; // a print service silent that long is told
};

// Hears what a FollowThread finds, on the follower's own thread and with its lock held: an implementation
// returns at once (hands the news on), and neither calls the FollowThread nor destroys it.
class FollowListener {
public:
    virtual ~FollowListener() = default;
    virtual void noticed(const FollowNotice& notice) = 0;
    // The last look's verdict: last.done is false when patience ran out, last.waiting then holding the
    // sheets not followed to their end. Nothing is heard after it.
    virtual void finished(const FollowStep& last) = 0;
};

// Follows one run's jobs from the first the print service takes, while the rest are still handed over
// and after, on a thread of its own, and tells its listener what followUp finds. Nothing it does waits
// on the print service in the caller's thread: not the questions, and not its destruction, which leaves
// a question in flight to finish unheard; once destroyed, it tells the listener nothing more.
//
// It asks as soon as it starts, then every interval; it stops when followUp says the run is done, or
// when the run's jobs have stood still for patience while their printer did not hold them (a stopped
// printer is watched for as long as the program runs, so the teacher hears when it resumes). A service
// that answers nothing for timing.silence is told once (ServiceSilent), and again when it answers.
class FollowThread final {
public:
    // run.jobs grows through addJob while the hand-over goes on (run.handOverEnded false), or is the
    // whole run. listener must outlive the FollowThread.
    FollowThread(std::shared_ptr<JobWatch> watch, FollowedRun run, FollowTiming timing, FollowListener& listener);
    ~FollowThread();
    FollowThread(const FollowThread&) = delete;
    FollowThread& operator=(const FollowThread&) = delete;

    // Starts following. Once only.
    void start();

    // From any thread: a job the print service has just taken, and the end of the run's hand-over.
    void addJob(SheetJob job);
    void endHandOver();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace quorvel
