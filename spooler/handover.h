// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spooler.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace quorvel {

class RunProgress;

// How long a job waits for room when the print service's queue is full: it is handed over again every
// retryEvery, and counted as refused after giveUpAfter without room in a printer that is not stopped
// (one that prints nothing). A stopped printer is waited for as long as the run goes on.
struct QueuePatience {
    std::chrono::milliseconds retryEvery { 100 };
    std::chrono::milliseconds giveUpAfter { 60000 };
};

// Hands jobs to the print service on a thread of its own, one at a time, so that the next sheet is
// drawn meanwhile. The thread stays for the whole run, and with it the connection to the print service;
// it starts by looking the printer up while the first sheet is still being drawn. A queue that is full
// gets the job again at the patience's pace until it has room, or the run gives the job up.
class HandOverThread {
public:
    HandOverThread(Spooler& spooler, const QString& printer, QueuePatience patience);
    ~HandOverThread();
    HandOverThread(const HandOverThread&) = delete;
    HandOverThread& operator=(const HandOverThread&) = delete;

    // Starts handing job over; the one before must have been waited for.
    void submit(SpoolJob job, std::int32_t sheet);

    struct Answer {
        std::int32_t sheet;
        SpoolResult result;
        bool givenUp; // the job waited for room until progress said to cancel, and was not handed over
    };

    // A job that waits for room in a full queue stops waiting and is not handed over.
    void giveUpWaitingForRoom();

    // Waits for the job handed over last and returns its answer; nothing when no job is under way. A
    // wait longer than a moment asks progress, if given, whether to cancel: the job is then given up
    // if it is still waiting for room (one being handed over right then still goes to its end). A long
    // wait for room is told to progress, with the sheets before this job as those handed over of
    // sheetCount.
    std::optional<Answer> wait(RunProgress* progress, std::int32_t sheetCount);

private:
    static constexpr std::chrono::milliseconds ProgressEvery { 100 };
    static constexpr int SlicesBeforeTelling = 10; // a second

    void work(const QString& printer);

    Spooler& m_spooler;
    const QueuePatience m_patience;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<SpoolJob> m_job;
    std::optional<SpoolResult> m_result;
    std::int32_t m_sheet = 0;
    bool m_inFlight = false; // from submit until its answer is taken by wait
    bool m_givenUp = false; // the run no longer wants the job in flight if it has to wait for room
    bool m_waitingForRoom = false; // the job in flight found the queue full and waits for room
    bool m_stopping = false;
    std::thread m_thread; // last: it starts working on the members above
};

} // namespace quorvel
