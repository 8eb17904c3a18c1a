// SPDX-License-Identifier: GPL-3.0-or-later
#include "destination.h"

#include "pdfdocument.h"
#include "printertarget.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel {

namespace {
    std::unique_ptr<PrintTarget> newPdf(const QString& folder, const QPageLayout& layout)
    {
        return std::make_unique<PdfDocument>(PdfDocument::timestampedPath(folder), PdfDocument::Naming::Unique, layout);
    }
}

DestinationPlan planDestination(const PrinterSettings& settings, const std::optional<QString>& saveAs, Spooler& spooler,
    const QString& fallbackFolder)
{
    DestinationPlan plan;
    const QString file = saveAs ? *saveAs : settings.outputFileName;
    if (!file.isEmpty()) {
        plan.destination = Destination::File;
        plan.file = file;
        plan.target = std::make_unique<PdfDocument>(file, PdfDocument::Naming::Replace, settings.pageLayout);
    } else if (spooler.hasPrinter()) {
        plan.destination = Destination::Printer;
        plan.target = std::make_unique<PrinterTarget>(settings, spooler);
        plan.fallback = [layout = settings.pageLayout, fallbackFolder] { return newPdf(fallbackFolder, layout); };
    } else {
        plan.destination = Destination::NoPrinterPdf;
        plan.target = newPdf(fallbackFolder, settings.pageLayout);
    }
    return plan;
}

QString defaultFallbackFolder()
{
    const auto usable = [](const QString& folder) {
        if (folder.isEmpty())
            return false;
        const QFileInfo info(folder);
        // With HOME unset or empty the home folder reads as "/", which is no place for a teacher's sheets.
        return info.isDir() && info.isWritable() && !QDir(folder).isRoot();
    };
    // writableLocation names ~/Documents even where no such folder exists.
    for (const QString& folder :
        { QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(), QDir::tempPath() }) {
        if (usable(folder))
            return folder;
    }
    return QDir::tempPath();
}

} // namespace quorvel
