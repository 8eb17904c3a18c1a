// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jobwatch.h"

#include <chrono>

namespace quorvel {

// A job's state from its IPP job-state; none for a value IPP does not define.
std::optional<JobState> jobStateOf(int ippState);
// A printer's state from its IPP printer-state.
PrinterState printerStateOf(int ippState);

// Asks CUPS through libcups, on the connection of the calling thread (CUPS_HTTP_DEFAULT, so CUPS_SERVER
// and client.conf are honoured as for the hand-over). Safe to use from any one thread at a time.
//
// The run's jobs still to end are read with one Get-Jobs of the jobs not completed; each job that has
// left that list is then asked about once with Get-Job-Attributes, which also tells a job the service no
// longer knows (Gone) from one that ended.
//
// A restart is known by a subscription to the service's server-started event, made at the first
// question: a service that started again either tells that event, or has forgotten the subscription
// (it was killed before it wrote it down). None of the printer's times tell: CUPS keeps them across a
// restart, and its printer-up-time is merely its clock.
class CupsJobWatch final : public JobWatch {
public:
    std::optional<std::map<int, JobState>> jobStates(const std::vector<int>& jobIds) override;
    std::optional<PrinterStatus> printerStatus(const QString& printer) override;
    std::optional<bool> restarted() override;
    void endWatch() override;

private:
    bool subscribe();
    int m_subscription = 0; // 0: none yet
    int m_nextEvent = 1; // the sequence number of the first event not yet read
    std::chrono::steady_clock::time_point m_renewAt;
};

} // namespace quorvel
