// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printersettings.h"

#include <optional>

class QWidget;

namespace quorvel {

// The system's printer setup dialog over window, opened on current (printer, paper, orientation, copies):
// what the teacher confirmed, or nothing after a cancel. Nothing prints when it is confirmed.
std::optional<PrinterSettings> askPrinterSetup(QWidget* window, const PrinterSettings& current);

} // namespace quorvel
