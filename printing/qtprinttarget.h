#pragma once

#include "printtarget.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <memory>

class QDateTime;
class QPainter;

namespace quorvel {

class QtSurface;

// The geometry of every sheet assumes 600 dpi: its 2-pixel bars would be hair-thin at 1200.
inline constexpr int PrintResolution = 600;

// What the run takes over from the printer chosen in printer setup. QPrinter cannot be copied, and a
// printer whose begin() failed stays active, so every job gets a fresh QPrinter built from these.
struct PrinterSettings {
    QString printerName; // empty: the system default printer
    QString outputFileName; // set when the print dialog chose a file instead of a printer
    QPageLayout pageLayout;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    int copyCount = 1;

    static PrinterSettings from(const QPrinter& printer);
};

// The print target behind the program: a printer, one job per sheet, with the printable area in
// 600 dpi device pixels and the origin at its top left. When the output is a file, or when the system
// has no printer at all, all sheets of the run go into one PDF instead, one page per sheet (separate
// jobs would overwrite one file). Neither copyable nor movable: its painter draws into its printer.
class QtPrintTarget final : public PrintTarget {
public:
    enum class Destination {
        Printer, // one job per sheet on the chosen (or default) printer
        File, // the file chosen in the print dialog
        NoPrinterPdf, // no printer on the system: a new Quorvel-YYYYMMDD-HHMMSS.pdf in fallbackFolder
    };

    // printerAvailable is systemHasPrinter() in the program; tests pass false to see the fallback.
    explicit QtPrintTarget(const PrinterSettings& settings, bool printerAvailable = systemHasPrinter(),
        const QString& fallbackFolder = defaultFallbackFolder());
    ~QtPrintTarget() override;
    QtPrintTarget(const QtPrintTarget&) = delete;
    QtPrintTarget& operator=(const QtPrintTarget&) = delete;

    Destination destination() const { return m_destination; }

    PageSize pageSize() override;
    JobStatus beginJob(const PrintJob& job) override;
    DrawingSurface& surface() override;
    JobStatus endJob() override;
    // The PDF written for lack of a printer; empty until the first sheet, and for other destinations.
    std::string fallbackFile() const override
    {
        return m_destination == Destination::NoPrinterPdf ? m_filePath.toStdString() : std::string();
    }

    static bool systemHasPrinter();
    // The user's documents folder, or the home folder when there is none.
    static QString defaultFallbackFolder();
    // Creates, empty, the first of Quorvel-YYYYMMDD-HHMMSS.pdf, Quorvel-YYYYMMDD-HHMMSS-2.pdf, ... that
    // does not exist yet in folder, and returns its path; empty if folder cannot be written.
    static QString reservePdfFile(const QString& folder, const QDateTime& time);

private:
    std::unique_ptr<QPrinter> makePrinter() const;
    QString deviceName() const;
    void closeDocument();

    PrinterSettings m_settings;
    Destination m_destination;
    QString m_fallbackFolder;
    QString m_filePath;
    PrintJob m_job;
    // Destroyed surface first, printer last.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtSurface> m_surface;
};

} // namespace quorvel
