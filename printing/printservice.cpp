// SPDX-License-Identifier: GPL-3.0-or-later
#include "printservice.h"

namespace quorvel {

// Adds only m_spooler to the caller's arguments; it is held by reference and must outlive this
// service.
DestinationPlan SpoolingPrintService::plan(
    const PrinterSettings& settings, const std::optional<QString>& saveAs, const QString& fallbackFolder)
{
    return planDestination(settings, saveAs, m_spooler, fallbackFolder);
}

} // namespace quorvel
