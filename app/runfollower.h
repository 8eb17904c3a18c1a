// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "followthread.h"

#include <QObject>

#include <memory>

namespace quorvel {

// A FollowThread that speaks through signals, delivered on the thread that made it (which needs an event
// loop). Once it is destroyed nothing more is signalled, not even what its thread had already found.
class RunFollower final : public QObject {
    Q_OBJECT
public:
    RunFollower(std::shared_ptr<JobWatch> watch, FollowedRun run, FollowTiming timing = {}, QObject* parent = nullptr);
    ~RunFollower() override;
    RunFollower(const RunFollower&) = delete;
    RunFollower& operator=(const RunFollower&) = delete;

    // Starts following; connect the signals first. Once only.
    void start();

    // From any thread: a job the print service has just taken, and the end of the run's hand-over.
    void addJob(SheetJob job);
    void endHandOver();

signals:
    void noticed(const quorvel::FollowNotice& notice);
    // As FollowListener::finished. Nothing is signalled after it.
    void finished(const quorvel::FollowStep& last);

private:
    class Relay;
    std::unique_ptr<Relay> m_relay;
    // After the relay, so that it goes first: the thread tells nothing once the relay or the signals are gone.
    std::unique_ptr<FollowThread> m_thread;
};

} // namespace quorvel
