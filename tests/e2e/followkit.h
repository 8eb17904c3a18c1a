// SPDX-License-Identifier: GPL-3.0-or-later
// What the end-to-end tests of following a run share: waiting on the caller's event loop, and a record of
// what a follower told.
#pragma once

#include "runfollower.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace quorvel::test {

// Runs the caller's event loop until done() or the deadline; done() at the end.
inline bool waitUntil(const std::function<bool()>& done, QDeadlineTimer deadline)
{
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
    return done();
}

// What a follower told, as it told it.
struct Heard {
    std::vector<FollowNotice> notices;
    std::optional<FollowStep> end;

    explicit Heard(RunFollower& follower)
    {
        QObject::connect(&follower, &RunFollower::noticed, [this](const FollowNotice& n) { notices.push_back(n); });
        QObject::connect(&follower, &RunFollower::finished, [this](const FollowStep& last) { end = last; });
    }
    bool has(FollowNotice::Kind kind) const
    {
        return std::any_of(notices.begin(), notices.end(), [kind](const FollowNotice& n) { return n.kind == kind; });
    }
};

} // namespace quorvel::test
