// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printersettings.h"
#include "printtarget.h"
#include "spooler.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// Where a run's sheets go, from the printer setup, the save-as choice and what the system has.
enum class Destination {
    Printer, // one job per sheet on the chosen (or default) printer
    File, // one PDF: the file chosen in the print dialog, or in the save dialog of 「PDF で保存」
    NoPrinterPdf, // no printer on the system: a new Quorvel-YYYYMMDD-HHMMSS.pdf in the fallback folder
};

// A run's destination and what takes its sheets. fallback is set for a printer only: it makes the PDF
// that takes the sheets the printer refuses, a new timestamped file in the fallback folder.
struct DestinationPlan {
    Destination destination = Destination::Printer;
    // The file the target replaces, for Destination::File; the run asks before replacing one that the
    // teacher did not choose at the click.
    QString file;
    std::unique_ptr<PrintTarget> target;
    std::function<std::unique_ptr<PrintTarget>()> fallback;
};

// The one decision of where a run goes. saveAs, when set, is the file 「PDF で保存」 chose at the click;
// else the file chosen in printer setup; else the printer when spooler knows of one; else a new PDF in
// fallbackFolder. Targets write nothing until their first sheet.
DestinationPlan planDestination(const PrinterSettings& settings, const std::optional<QString>& saveAs, Spooler& spooler,
    const QString& fallbackFolder);

} // namespace quorvel

