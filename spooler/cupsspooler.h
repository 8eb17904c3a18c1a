// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spooler.h"

#include <cups/cups.h>

#include <memory>

namespace quorvel {

// A queue that holds as many jobs as the print service allows answers a new one with one of these.
bool mayMeanAFullQueue(ipp_status_t status);

// The print service's answer to a request about a job, as far as the verdict goes.
struct SpoolAnswer {
    ipp_status_t status = IPP_STATUS_OK;
    // The printer's queue, asked only where mayMeanAFullQueue: a refusal from a queue that still holds
    // jobs is a full queue.
    int queuedJobs = 0;
    bool printerStopped = false;
    // The job named no printer: not finding the default one means there is none, not that it went.
    bool defaultPrinter = false;
    // The job did not reach the service whole (its printer not found, or cut off on the way): never
    // taken, whatever the status of the last exchange says.
    bool unsent = false;
};

// The one place where the print service's answers become a verdict.
SpoolVerdict spoolVerdict(const SpoolAnswer& answer);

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

    bool hasPrinter(const QString& printer = {}) override;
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
