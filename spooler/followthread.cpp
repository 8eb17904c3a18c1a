// SPDX-License-Identifier: GPL-3.0-or-later
#include "followthread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace quorvel {

// Owned together by the follower and its thread, so that either may go first.
struct FollowThread::Shared {
    std::shared_ptr<JobWatch> watch;
    FollowTiming timing;
    std::mutex mutex;
    std::condition_variable wake;
    // Guarded by mutex: the listener is there to be told while stop is false.
    bool stop = false;
    FollowListener* listener = nullptr;
    FollowedRun run;

    // Tells the listener, unless the follower is gone. false: stop following.
    template <typename Fn> bool tell(Fn fn)
    {
        const std::lock_guard lock(mutex);
        if (stop)
            return false;
        fn(*listener);
        return true;
    }

    void follow();
};

void FollowThread::Shared::follow()
{
    using Clock = std::chrono::steady_clock;
    // What the service kept for the watch goes with the follow-up, however it ends.
    struct EndWatch {
        JobWatch& watch;
        ~EndWatch() { watch.endWatch(); }
    } endWatch { *watch };
    // The first question marks the moment a restart is counted from.
    (void)watch->restarted();
    std::map<int, JobState> known;
    FollowMemory memory;
    PrinterStatus printer;
    std::size_t jobsSeen = 0;
    auto lastChange = Clock::now();
    auto lastAnswer = Clock::now();
    bool toldSilent = false;
    for (;;) {
        FollowedRun now;
        {
            const std::lock_guard lock(mutex);
            if (stop)
                return;
            now = run;
        }
        // An ended job stays ended: only those still to end are asked about.
        std::vector<int> asked;
        for (const SheetJob& job : now.jobs) {
            const auto found = known.find(job.jobId);
            if (found == known.end() || !hasEnded(found->second))
                asked.push_back(job.jobId);
        }
        const std::optional<PrinterStatus> status = watch->printerStatus(now.printer);
        const auto states = status ? watch->jobStates(asked) : std::nullopt;
        const std::optional<bool> restarted = states ? watch->restarted() : std::nullopt;
        if (status && states && restarted) {
            lastAnswer = Clock::now();
            if (std::exchange(toldSilent, false)) {
                if (!tell([&](FollowListener& listener) {
                        listener.noticed({ FollowNotice::Kind::ServiceBack, now.printer, {} });
                    }))
                    return;
                // Whatever the teacher was told before the silence is told again as it now stands.
                memory.toldStopped.reset();
            }
            printer = *status;
            bool changed = now.jobs.size() != jobsSeen;
            jobsSeen = now.jobs.size();
            for (const auto& [id, answered] : *states) {
                const JobState state = settledState(answered, *restarted, printer.exists);
                auto [at, added] = known.try_emplace(id, state);
                changed = changed || added || at->second != state;
                at->second = state;
            }
            const FollowStep step = followUp(now, { printer, known }, memory);
            memory = step.memory;
            for (const FollowNotice& notice : step.notices) {
                if (!tell([&](FollowListener& listener) { listener.noticed(notice); }))
                    return;
            }
            if (step.done) {
                tell([&](FollowListener& listener) { listener.finished(step); });
                return;
            }
            if (changed || memory.toldStopped)
                lastChange = Clock::now();
        }
        if (!toldSilent && Clock::now() - lastAnswer >= timing.silence) {
            toldSilent = true;
            const FollowStep last = followUp(now, { printer, known }, memory);
            if (!tell([&](FollowListener& listener) {
                    listener.noticed({ FollowNotice::Kind::ServiceSilent, now.printer, last.waiting });
                }))
                return;
        }
        if (Clock::now() - lastChange >= timing.patience) {
            FollowMemory spent = memory;
            spent.over = true;
            FollowStep last = followUp(now, { printer, known }, spent);
            last.done = false;
            tell([&](FollowListener& listener) { listener.finished(last); });
            return;
        }
        std::unique_lock lock(mutex);
        if (wake.wait_for(lock, timing.interval, [this] { return stop; }))
            return;
    }
}

FollowThread::FollowThread(
    std::shared_ptr<JobWatch> watch, FollowedRun run, FollowTiming timing, FollowListener& listener)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->watch = std::move(watch);
    m_shared->timing = timing;
    m_shared->listener = &listener;
    m_shared->run = std::move(run);
}

FollowThread::~FollowThread()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
        m_shared->listener = nullptr;
    }
    m_shared->wake.notify_all();
}

void FollowThread::start()
{
    // Detached: a question stuck in the print service must not hold up the follower's owner. The thread
    // keeps what it uses alive through the shared state.
    std::thread([shared = m_shared] { shared->follow(); }).detach();
}

void FollowThread::addJob(SheetJob job)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->run.jobs.push_back(job);
}

void FollowThread::endHandOver()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->run.handOverEnded = true;
}

} // namespace quorvel
