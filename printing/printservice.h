// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "destination.h"
#include "printersettings.h"
#include "spooler.h"

#include <QString>

#include <optional>

namespace quorvel {

// Where a window's runs send their sheets: the system's print service, or a recording in tests.
class PrintService {
public:
    virtual ~PrintService() = default;
    virtual DestinationPlan plan(
        const PrinterSettings& settings, const std::optional<QString>& saveAs, const QString& fallbackFolder)
        = 0;
};

// Runs planned through planDestination, with spooler as the print service.
class SpoolingPrintService final : public PrintService {
public:
    explicit SpoolingPrintService(Spooler& spooler)
        : m_spooler(spooler)
    {
    }
    DestinationPlan plan(
        const PrinterSettings& settings, const std::optional<QString>& saveAs, const QString& fallbackFolder) override;

private:
    Spooler& m_spooler;
};

} // namespace quorvel
