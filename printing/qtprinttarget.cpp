#include "qtprinttarget.h"

#include "qtsurface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace quorvel {

PrinterSettings PrinterSettings::from(const QPrinter& printer)
{
    PrinterSettings s;
    // A QPrinter that found no printer falls back to PDF output with no file: that is "no choice made".
    if (printer.outputFormat() == QPrinter::NativeFormat)
        s.printerName = printer.printerName();
    s.outputFileName = printer.outputFileName();
    s.pageLayout = printer.pageLayout();
    s.colorMode = printer.colorMode();
    s.duplex = printer.duplex();
    s.copyCount = printer.copyCount();
    return s;
}

QtPrintTarget::QtPrintTarget(const PrinterSettings& settings, bool printerAvailable, const QString& fallbackFolder)
    : m_settings(settings)
    , m_destination(!settings.outputFileName.isEmpty() ? Destination::File
              : printerAvailable                       ? Destination::Printer
                                                       : Destination::NoPrinterPdf)
    , m_fallbackFolder(fallbackFolder)
{
    if (m_destination == Destination::File)
        m_filePath = settings.outputFileName;
}

QtPrintTarget::~QtPrintTarget() { closeDocument(); }

bool QtPrintTarget::systemHasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

QString QtPrintTarget::defaultFallbackFolder()
{
    // writableLocation names ~/Documents even where no such folder exists.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

QString QtPrintTarget::reservePdfFile(const QString& folder, const QDateTime& time)
{
    const QString stem
        = QDir(folder).filePath(QStringLiteral("Quorvel-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // Creating the file exclusively claims the name even against another run in the same second.
    for (int n = 1; n < 1000; ++n) {
        const QString path = n == 1 ? stem + QStringLiteral(".pdf") : stem + QStringLiteral("-%1.pdf").arg(n);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!file.exists())
            return {};
    }
    return {};
}

std::unique_ptr<QPrinter> QtPrintTarget::makePrinter() const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (m_destination == Destination::Printer) {
        // An empty name would switch the fresh printer to PDF output; left alone it is the default printer.
        if (!m_settings.printerName.isEmpty())
            printer->setPrinterName(m_settings.printerName);
    } else {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_filePath);
    }
    printer->setPageLayout(m_settings.pageLayout);
    printer->setColorMode(m_settings.colorMode);
    printer->setDuplex(m_settings.duplex);
    printer->setCopyCount(m_settings.copyCount);
    printer->setResolution(PrintResolution);
    printer->setCreator(QStringLiteral("Quorvel"));
    return printer;
}

QString QtPrintTarget::deviceName() const
{
    if (m_destination != Destination::Printer)
        return m_filePath.isEmpty() ? m_fallbackFolder : m_filePath;
    if (!m_settings.printerName.isEmpty())
        return m_settings.printerName;
    return QPrinterInfo::defaultPrinterName();
}

PageSize QtPrintTarget::pageSize()
{
    const auto probe = makePrinter();
    return { probe->width(), probe->height() };
}

JobStatus QtPrintTarget::beginJob(const PrintJob& job)
{
    m_job = job;
    const auto failure = [this] {
        m_surface.reset();
        m_painter.reset();
        m_printer.reset();
        return JobStatus::failure(deviceName().toStdString());
    };

    if (m_destination != Destination::Printer && m_painter) {
        // Later sheets of a document are further pages of it.
        if (!m_printer->newPage())
            return failure();
        return JobStatus::success();
    }

    if (m_destination == Destination::NoPrinterPdf && m_filePath.isEmpty()) {
        m_filePath = reservePdfFile(m_fallbackFolder, QDateTime::currentDateTime());
        if (m_filePath.isEmpty())
            return failure();
    }

    m_printer = makePrinter();
    // Qt quietly swaps a printer that has gone away for the default one; the sheets must not end up elsewhere.
    if (m_destination == Destination::Printer && !m_settings.printerName.isEmpty()
        && (m_printer->outputFormat() != QPrinter::NativeFormat || m_printer->printerName() != m_settings.printerName))
        return failure();
    m_printer->setDocName(m_destination == Destination::Printer ? QString::fromStdString(job.documentName)
                                                                : QStringLiteral("Quorvel worksheets"));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        const JobStatus status = failure();
        if (m_destination == Destination::NoPrinterPdf) {
            QFile::remove(m_filePath); // still the empty placeholder
            m_filePath.clear();
        }
        return status;
    }
    m_surface = std::make_unique<QtSurface>(*m_painter);
    return JobStatus::success();
}

DrawingSurface& QtPrintTarget::surface() { return *m_surface; }

JobStatus QtPrintTarget::endJob()
{
    if (m_destination != Destination::Printer && m_job.sheet < m_job.sheetCount)
        return JobStatus::success();
    m_surface.reset();
    const bool ended = m_painter->end();
    m_painter.reset();
    m_printer.reset();
    return ended ? JobStatus::success() : JobStatus::failure(deviceName().toStdString());
}

void QtPrintTarget::closeDocument()
{
    // A run that stopped part way still leaves a readable file of the sheets it drew.
    m_surface.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_printer.reset();
}

} // namespace quorvel
