// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jobwatch.h"

namespace quorvel {

// Asks CUPS through libcups, on the connection of the calling thread (CUPS_HTTP_DEFAULT, so CUPS_SERVER
// and client.conf are honoured as for the hand-over). Safe to use from any one thread at a time.
//
// The run's jobs still to end are read with one Get-Jobs of the jobs not completed; each job that has
// left that list is then asked about once with Get-Job-Attributes, which also tells a job the service no
// longer knows (Gone) from one that ended.
class CupsJobWatch final : public JobWatch {
public:
    std::optional<std::map<int, JobState>> jobStates(const std::vector<int>& jobIds) override;
    std::optional<PrinterStatus> printerStatus(const QString& printer) override;
};

} // namespace quorvel
