#include "destination.h"

#include "pdfdocument.h"
#include "printertarget.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel {

namespace {
    // All sheets of a run as the pages of one PDF, saved whole or not at all.
    class PdfTarget final : public PrintTarget {
    public:
        PdfTarget(const QString& path, PdfDocument::Naming naming, const QPageLayout& layout)
            : m_document(path, naming, layout)
        {
        }
        PageSize pageSize() override { return m_document.pageSize(); }
        JobStatus beginJob(const PrintJob&) override { return m_document.beginPage(); }
        DrawingSurface& surface() override { return m_document.surface(); }
        JobStatus endJob() override { return m_document.endPage(); }
        JobStatus finish() override { return m_document.commit(); }
        std::string savedFile() const override { return m_document.savedPath().toStdString(); }

    private:
        PdfDocument m_document;
    };

    std::unique_ptr<PrintTarget> newPdf(const QString& folder, const QPageLayout& layout)
    {
        return std::make_unique<PdfTarget>(PdfDocument::timestampedPath(folder), PdfDocument::Naming::Unique, layout);
    }
}

DestinationPlan planDestination(const PrinterSettings& settings, const std::optional<QString>& saveAs,
    Spooler& spooler, const QString& fallbackFolder)
{
    DestinationPlan plan;
    const QString file = saveAs ? *saveAs : settings.outputFileName;
    if (!file.isEmpty()) {
        plan.destination = Destination::File;
        plan.file = file;
        plan.target = std::make_unique<PdfTarget>(file, PdfDocument::Naming::Replace, settings.pageLayout);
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
