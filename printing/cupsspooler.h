// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spooler.h"

#include <cups/cups.h>

#include <memory>

namespace quorvel {

// What an answer of the print service means for a job.
enum class SpoolVerdict {
    Taken,
    Busy, // the queue is full of jobs still to print: the job may be handed over again later
    Refused,
    Gone, // no such printer (any more)
};

// A queue that holds as many jobs as the print service allows answers a new one with one of these.
bool mayMeanAFullQueue(ipp_status_t status);

// The verdict on a job from the IPP status of its request, and the jobs the printer's queue holds
// (asked only where mayMeanAFullQueue: a refusal from a queue that still holds jobs is a full queue).
SpoolVerdict spoolVerdict(ipp_status_t status, int queuedJobs);

// Submits through libcups: create the job, send the document, and read the service's verdict, so that a
// queue that refuses jobs is known as such rather than taken for a success.
//
// cupsCreateJob looks the printer and all its attributes up again for every job, which costs more than
// the job itself; the lookup is done once a run instead, in prepare() or at the first job.
class CupsSpooler final : public Spooler {
public:
    CupsSpooler();
    ~CupsSpooler() override;
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    bool hasPrinter() override;
    void prepare(const QString& printer) override;
    SpoolResult submit(const SpoolJob& job) override;

private:
    struct Destination;
    // The printer named (empty: the default) as looked up last; null when it does not exist.
    const Destination* destination(const QString& printer);
    // A job created but not sent whole: cancelled, with the service's reason in result.
    SpoolResult& abandoned(SpoolResult& result, cups_dest_t* dest);
    std::unique_ptr<Destination> m_destination;
};

} // namespace quorvel
