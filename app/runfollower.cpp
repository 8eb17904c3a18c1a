// SPDX-License-Identifier: GPL-3.0-or-later
#include "runfollower.h"

#include <QMetaObject>

#include <utility>

namespace quorvel {

// Hands what the thread found to the follower's own thread. Posted with the follower as context, so that
// what is still queued when it goes is dropped with it.
class RunFollower::Relay final : public FollowListener {
public:
    explicit Relay(RunFollower& follower)
        : m_follower(follower)
    {
    }
    void noticed(const FollowNotice& notice) override
    {
        QMetaObject::invokeMethod(
            &m_follower, [follower = &m_follower, notice] { emit follower->noticed(notice); }, Qt::QueuedConnection);
    }
    void finished(const FollowStep& last) override
    {
        QMetaObject::invokeMethod(
            &m_follower, [follower = &m_follower, last] { emit follower->finished(last); }, Qt::QueuedConnection);
    }

private:
    RunFollower& m_follower;
};

RunFollower::RunFollower(std::shared_ptr<JobWatch> watch, FollowedRun run, FollowTiming timing, QObject* parent)
    : QObject(parent)
    , m_relay(std::make_unique<Relay>(*this))
    , m_thread(std::make_unique<FollowThread>(std::move(watch), std::move(run), timing, *m_relay))
{
}

RunFollower::~RunFollower() = default;

void RunFollower::start() { m_thread->start(); }

void RunFollower::addJob(SheetJob job) { m_thread->addJob(job); }

void RunFollower::endHandOver() { m_thread->endHandOver(); }

} // namespace quorvel
