// SPDX-License-Identifier: GPL-3.0-or-later
#include "destination.h"

#include "pdfdocument.h"
#include "printertarget.h"

namespace quorvel {

namespace {
    // Serves both cases where no file was named: a system without a printer, and sheets a printer
    // refuses.
    std::unique_ptr<PrintTarget> newPdf(const QString& folder, const QPageLayout& layout)
    {
        return std::make_unique<PdfDocument>(PdfDocument::timestampedPath(folder), PdfDocument::Naming::Unique, layout);
    }
}

DestinationPlan planDestination(const PrinterSettings& settings, const std::optional<QString>& saveAs, Spooler& spooler,
    const QString& fallbackFolder)
{
    DestinationPlan plan;
    // A set saveAs wins even when it holds an empty string: the file from settings is then passed
    // over, and the run goes on to the printer check below.
    const QString file = saveAs ? *saveAs : settings.outputFileName;
    if (!file.isEmpty()) {
        plan.destination = Destination::File;
        plan.file = file;
        plan.target = std::make_unique<PdfDocument>(file, PdfDocument::Naming::Replace, settings.pageLayout);
    } else if (spooler.hasPrinter()) {
        plan.destination = Destination::Printer;
        plan.target = std::make_unique<PrinterTarget>(settings, spooler);
        // Layout and folder are captured by copy, so the function can outlive this call's
        // arguments. The path is built only when it is called, not while planning.
        plan.fallback = [layout = settings.pageLayout, fallbackFolder] { return newPdf(fallbackFolder, layout); };
    } else {
        plan.destination = Destination::NoPrinterPdf;
        plan.target = newPdf(fallbackFolder, settings.pageLayout);
    }
    return plan;
}

} // namespace quorvel
