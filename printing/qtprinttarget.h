#pragma once

#include "pdfdocument.h"
#include "printtarget.h"
#include "spooler.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <chrono>
#include <memory>

class QPainter;
class QPdfWriter;

namespace quorvel {

class QtSurface;

// What a run takes over from the printer chosen in printer setup.
struct PrinterSettings {
    QString printerName; // empty: the system default printer
    QString outputFileName; // set when the print dialog chose a file instead of a printer
    QPageLayout pageLayout;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    int copyCount = 1;

    static PrinterSettings from(const QPrinter& printer);
    // Sets printer to these settings, as the printer setup dialog should show them.
    void applyTo(QPrinter& printer) const;
};

class BackgroundSubmitter;

// How long a job waits for room when the print service's queue is full: it is handed over again every
// retryEvery, and counted as refused after giveUpAfter without room (a printer that prints nothing).
struct QueuePatience {
    std::chrono::milliseconds retryEvery { 100 };
    std::chrono::milliseconds giveUpAfter { 60000 };
};

// A printer, one job per sheet: each sheet becomes a one-page PDF at 600 dpi, handed to the print
// service, which says whether it took it. The page is the printable area of the chosen paper in 600 dpi
// device pixels, with the origin at its top left. The hand-over runs on a thread of its own while the
// next sheet is drawn, at most one job at a time: endJob answers for the job before (and finish for
// the last), and a refused job stops the hand-over there.
class PrinterTarget final : public PrintTarget {
public:
    PrinterTarget(const PrinterSettings& settings, Spooler& spooler, QueuePatience patience = {});
    ~PrinterTarget() override;
    PrinterTarget(const PrinterTarget&) = delete;
    PrinterTarget& operator=(const PrinterTarget&) = delete;

    PageSize pageSize() override;
    JobStatus beginJob(const PrintJob& job) override;
    DrawingSurface& surface() override;
    JobStatus endJob() override;
    JobStatus finish() override;
    void watchProgress(RunProgress* progress) override { m_progress = progress; }

private:
    // The answer for the job being handed over, if any: success, or its refusal naming its sheet.
    JobStatus answerForPending();

    PrinterSettings m_settings;
    std::unique_ptr<BackgroundSubmitter> m_submitter;
    RunProgress* m_progress = nullptr;
    PrintJob m_job;
    QBuffer m_buffer;
    // Destroyed surface first, writer last.
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtSurface> m_surface;
};

// All sheets of a run as the pages of one PDF, saved whole or not at all (PdfDocument).
class PdfTarget final : public PrintTarget {
public:
    PdfTarget(const QString& path, PdfDocument::Naming naming, const QPageLayout& layout);

    PageSize pageSize() override { return m_document.pageSize(); }
    JobStatus beginJob(const PrintJob&) override { return m_document.beginPage(); }
    DrawingSurface& surface() override { return m_document.surface(); }
    JobStatus endJob() override { return m_document.endPage(); }
    JobStatus finish() override { return m_document.commit(); }
    std::string savedFile() const override { return m_document.savedPath().toStdString(); }

private:
    PdfDocument m_document;
};

// Where a run's sheets go, from the printer setup and what the system has.
enum class Destination {
    Printer, // one job per sheet on the chosen (or default) printer
    File, // the file chosen in the print dialog
    NoPrinterPdf, // no printer on the system: a new Quorvel-YYYYMMDD-HHMMSS.pdf in the fallback folder
};
Destination destinationOf(const PrinterSettings& settings, bool systemHasPrinter);

// The target for a destination; sheets saved for lack of a printer go to a new timestamped PDF in
// fallbackFolder.
std::unique_ptr<PrintTarget> makePrintTarget(
    Destination destination, const PrinterSettings& settings, Spooler& spooler, const QString& fallbackFolder);

// The PDF that takes the sheets a printer refused: a new timestamped file in fallbackFolder.
std::unique_ptr<PrintTarget> makeFallbackTarget(const PrinterSettings& settings, const QString& fallbackFolder);

// Where sheets are saved when they cannot be printed: the documents folder, else the home folder, else
// the temporary folder; the first that exists and can be written. Never the root folder.
QString defaultFallbackFolder();

} // namespace quorvel
