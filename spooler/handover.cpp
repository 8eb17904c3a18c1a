// SPDX-License-Identifier: GPL-3.0-or-later
#include "handover.h"

#include "printtarget.h"

namespace quorvel {

// The thread runs as soon as it is built, so it gets its own copy of printer; spooler is only
// referred to and must outlive this object.
HandOverThread::HandOverThread(Spooler& spooler, const QString& printer, QueuePatience patience)
    : m_spooler(spooler)
    , m_patience(patience)
    , m_thread([this, printer] { work(printer); })
{
}

// A wait for room ends at once, but a submit already running in the spooler is waited out by the
// join; a job not yet picked up is dropped.
HandOverThread::~HandOverThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void HandOverThread::submit(SpoolJob job, std::int32_t sheet)
{
    {
        std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_sheet = sheet;
        m_result.reset();
        m_inFlight = true;
        m_givenUp = false;
    }
    m_changed.notify_all();
}

void HandOverThread::giveUpWaitingForRoom()
{
    {
        std::lock_guard lock(m_mutex);
        m_givenUp = true;
    }
    m_changed.notify_all();
}

std::optional<HandOverThread::Answer> HandOverThread::wait(RunProgress* progress, std::int32_t sheetCount)
{
    std::unique_lock lock(m_mutex);
    if (!m_inFlight)
        return std::nullopt;
    // A queue that makes room within a moment is not worth a word: the count moves on anyway.
    int slicesWaitingForRoom = 0;
    while (!m_changed.wait_for(lock, ProgressEvery, [this] { return m_result.has_value(); })) {
        if (!progress || m_givenUp)
            continue;
        // Counts slices in a row; the test for equality tells progress once, about a second into
        // the wait, however long it goes on.
        slicesWaitingForRoom = m_waitingForRoom ? slicesWaitingForRoom + 1 : 0;
        const bool tell = slicesWaitingForRoom == SlicesBeforeTelling;
        // Progress is called unlocked, so that a slow answer does not keep the worker from storing
        // its result.
        lock.unlock();
        if (tell)
            progress->waitingForPrinter(m_sheet - 1, sheetCount);
        const bool cancel = progress->cancelRequested();
        lock.lock();
        if (cancel) {
            m_givenUp = true;
            m_changed.notify_all();
        }
    }
    // A job that got another answer before the give-up reached it keeps that answer.
    const bool givenUp = m_givenUp && m_result->waitsForRoom();
    Answer answer { m_sheet, std::move(*m_result), givenUp };
    m_result.reset();
    m_inFlight = false;
    return answer;
}

void HandOverThread::work(const QString& printer)
{
    m_spooler.prepare(printer);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_job.has_value(); });
        if (m_stopping)
            return;
        SpoolJob job = std::move(*m_job);
        // A moved-from optional still holds a value; without the reset the job would be picked up
        // a second time.
        m_job.reset();
        lock.unlock();
        SpoolResult result = m_spooler.submit(job);
        lock.lock();
        // Restarts at each Held answer: with 60 s of patience and a last Held at 50 s, the job is
        // given up at about 110 s.
        auto waitingSince = std::chrono::steady_clock::now();
        m_waitingForRoom = result.waitsForRoom();
        while (result.waitsForRoom()) {
            // A stopped printer makes room once it is started again, which the teacher is told of and
            // may stop the run instead: only a printer that works and still makes no room is given up.
            if (result.verdict == SpoolVerdict::Held)
                waitingSince = std::chrono::steady_clock::now();
            else if (std::chrono::steady_clock::now() - waitingSince >= m_patience.giveUpAfter)
                break;
            // Leaves result still asking for room, which is how wait recognises a job that was
            // given up.
            if (m_changed.wait_for(lock, m_patience.retryEvery, [this] { return m_stopping || m_givenUp; }))
                break;
            lock.unlock();
            result = m_spooler.submit(job);
            lock.lock();
        }
        m_waitingForRoom = false;
        m_result = std::move(result);
        m_changed.notify_all();
    }
}

} // namespace quorvel
