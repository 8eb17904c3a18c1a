#include "qtprinttarget.h"

#include "printrun.h"
#include "qtsurface.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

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

void PrinterSettings::applyTo(QPrinter& printer) const
{
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setOutputFileName(outputFileName);
    // After the printer, whose own defaults would otherwise replace the chosen paper; and as the printer
    // names that paper, so that its page properties show it.
    QPageLayout layout = pageLayout;
    for (const QPageSize& size : QPrinterInfo(printer).supportedPageSizes()) {
        if (size.isEquivalentTo(layout.pageSize())) {
            layout.setPageSize(size, layout.margins());
            break;
        }
    }
    printer.setPageLayout(layout);
    printer.setColorMode(colorMode);
    printer.setDuplex(duplex);
    printer.setCopyCount(copyCount);
}

namespace {
    QString sidesOf(QPrinter::DuplexMode duplex)
    {
        switch (duplex) {
        case QPrinter::DuplexLongSide:
            return QStringLiteral("two-sided-long-edge");
        case QPrinter::DuplexShortSide:
            return QStringLiteral("two-sided-short-edge");
        case QPrinter::DuplexNone:
            return QStringLiteral("one-sided");
        case QPrinter::DuplexAuto:
            break;
        }
        return {};
    }
}

// Hands jobs to the print service on a thread of its own, one at a time, so that the next sheet is
// drawn meanwhile. The thread stays for the whole run, and with it the connection to the print service;
// it starts by looking the printer up while the first sheet is still being drawn. A queue that is full
// gets the job again at the patience's pace until it has room, or the run gives the job up.
class BackgroundSubmitter {
public:
    BackgroundSubmitter(Spooler& spooler, const QString& printer, QueuePatience patience)
        : m_spooler(spooler)
        , m_patience(patience)
        , m_thread([this, printer] { work(printer); })
    {
    }
    ~BackgroundSubmitter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    BackgroundSubmitter(const BackgroundSubmitter&) = delete;
    BackgroundSubmitter& operator=(const BackgroundSubmitter&) = delete;

    // Starts handing job over; the one before must have been waited for.
    void submit(SpoolJob job, std::int32_t sheet)
    {
        {
            std::lock_guard lock(m_mutex);
            m_job = std::move(job);
            m_sheet = sheet;
            m_result.reset();
            m_inFlight = true;
            m_givenUp = false;
        }
        m_changed.notify_all();
    }

    struct Answer {
        std::int32_t sheet;
        SpoolResult result;
        bool givenUp; // the job waited for room until progress said to cancel, and was not handed over
    };

    // A job that waits for room in a full queue stops waiting and is not handed over.
    void giveUpWaitingForRoom()
    {
        {
            std::lock_guard lock(m_mutex);
            m_givenUp = true;
        }
        m_changed.notify_all();
    }

    // Waits for the job handed over last and returns its answer; nothing when no job is under way. A
    // wait longer than a moment asks progress, if given, whether to cancel: the job is then given up
    // if it is still waiting for room (one being handed over right then still goes to its end). A long
    // wait for room is told to progress, with the sheets before this job as those printed of sheetCount.
    std::optional<Answer> wait(RunProgress* progress, std::int32_t sheetCount)
    {
        std::unique_lock lock(m_mutex);
        if (!m_inFlight)
            return std::nullopt;
        // A queue that makes room within a moment is not worth a word: the count moves on anyway.
        int slicesWaitingForRoom = 0;
        while (!m_changed.wait_for(lock, ProgressEvery, [this] { return m_result.has_value(); })) {
            if (!progress || m_givenUp)
                continue;
            slicesWaitingForRoom = m_waitingForRoom ? slicesWaitingForRoom + 1 : 0;
            const bool tell = slicesWaitingForRoom == SlicesBeforeTelling;
            lock.unlock();
            if (tell)
                progress->waitingForPrinter(m_sheet - 1, sheetCount);
            const bool cancel = progress->cancelRequested();
            lock.lock();
            if (cancel) {
                m_givenUp = true;
                m_changed.notify_all();
            }
        }
        const bool givenUp = m_givenUp && m_result->busy;
        Answer answer { m_sheet, std::move(*m_result), givenUp };
        m_result.reset();
        m_inFlight = false;
        return answer;
    }

private:
    static constexpr std::chrono::milliseconds ProgressEvery { 100 };
    static constexpr int SlicesBeforeTelling = 10; // a second

    void work(const QString& printer)
    {
        m_spooler.prepare(printer);
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || m_job.has_value(); });
            if (m_stopping)
                return;
            SpoolJob job = std::move(*m_job);
            m_job.reset();
            lock.unlock();
            SpoolResult result = m_spooler.submit(job);
            lock.lock();
            const auto waitingSince = std::chrono::steady_clock::now();
            m_waitingForRoom = result.busy;
            while (result.busy && std::chrono::steady_clock::now() - waitingSince < m_patience.giveUpAfter) {
                if (m_changed.wait_for(lock, m_patience.retryEvery, [this] { return m_stopping || m_givenUp; }))
                    break;
                lock.unlock();
                result = m_spooler.submit(job);
                lock.lock();
            }
            m_waitingForRoom = false;
            m_result = std::move(result);
            m_changed.notify_all();
        }
    }

    Spooler& m_spooler;
    const QueuePatience m_patience;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<SpoolJob> m_job;
    std::optional<SpoolResult> m_result;
    std::int32_t m_sheet = 0;
    bool m_inFlight = false; // from submit until its answer is taken by wait
    bool m_givenUp = false; // the run no longer wants the job in flight if it has to wait for room
    bool m_waitingForRoom = false; // the job in flight found the queue full and waits for room
    bool m_stopping = false;
    std::thread m_thread; // last: it starts working on the members above
};

PrinterTarget::PrinterTarget(const PrinterSettings& settings, Spooler& spooler, QueuePatience patience)
    : m_settings(settings)
    , m_submitter(std::make_unique<BackgroundSubmitter>(spooler, settings.printerName, patience))
{
}

PrinterTarget::~PrinterTarget()
{
    m_surface.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    // A job still under way is handed over to the end, unless it waits for room; nobody asks for the
    // answer any more.
    m_submitter->giveUpWaitingForRoom();
    m_submitter->wait(nullptr, 0);
}

JobStatus PrinterTarget::answerForPending()
{
    const auto answer = m_submitter->wait(m_progress, m_job.sheetCount);
    if (!answer || answer->result.accepted)
        return JobStatus::success();
    const SpoolResult& result = answer->result;
    const QString printer = result.printer.isEmpty() ? m_settings.printerName : result.printer;
    const FailureReason reason = answer->givenUp ? FailureReason::Cancelled
        : result.printerMissing                  ? FailureReason::PrinterMissing
                                                 : FailureReason::PrinterRefused;
    JobStatus status = JobStatus::failure(printer.toStdString(), reason);
    status.sheet = answer->sheet;
    return status;
}

JobStatus PrinterTarget::finish() { return answerForPending(); }

PageSize PrinterTarget::pageSize()
{
    const QRect printable = m_settings.pageLayout.paintRectPixels(PrintResolution);
    return { printable.width(), printable.height() };
}

JobStatus PrinterTarget::beginJob(const PrintJob& job)
{
    m_job = job;
    // The buffer keeps its storage from sheet to sheet; only the writer is new, since it cannot start a
    // second document.
    m_buffer.close();
    m_buffer.buffer().resize(0);
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(PrintResolution);
    m_writer->setPageLayout(m_settings.pageLayout);
    m_writer->setCreator(QStringLiteral("Quorvel"));
    m_writer->setTitle(QString::fromStdString(job.documentName));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
        return JobStatus::failure(m_settings.printerName.toStdString(), FailureReason::PrinterRefused);
    m_surface = std::make_unique<QtSurface>(*m_painter);
    return JobStatus::success();
}

DrawingSurface& PrinterTarget::surface() { return *m_surface; }

JobStatus PrinterTarget::endJob()
{
    m_surface.reset();
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!ended)
        return JobStatus::failure(m_settings.printerName.toStdString(), FailureReason::PrinterRefused);

    SpoolJob job;
    job.printer = m_settings.printerName;
    job.title = QString::fromStdString(m_job.documentName);
    job.pdf = m_buffer.buffer();
    job.media = m_settings.pageLayout.pageSize().key();
    job.sides = sidesOf(m_settings.duplex);
    job.colorMode
        = m_settings.colorMode == QPrinter::GrayScale ? QStringLiteral("monochrome") : QStringLiteral("color");
    job.copies = m_settings.copyCount;
    // Nothing more goes to a printer that refused the job before.
    const JobStatus before = answerForPending();
    if (!before)
        return before;
    m_submitter->submit(std::move(job), m_job.sheet);
    return JobStatus::success();
}

PdfTarget::PdfTarget(const QString& path, PdfDocument::Naming naming, const QPageLayout& layout)
    : m_document(path, naming, layout)
{
}

Destination destinationOf(const PrinterSettings& settings, bool systemHasPrinter)
{
    if (!settings.outputFileName.isEmpty())
        return Destination::File;
    return systemHasPrinter ? Destination::Printer : Destination::NoPrinterPdf;
}

std::unique_ptr<PrintTarget> makePrintTarget(
    Destination destination, const PrinterSettings& settings, Spooler& spooler, const QString& fallbackFolder)
{
    switch (destination) {
    case Destination::Printer:
        return std::make_unique<PrinterTarget>(settings, spooler);
    case Destination::File:
        return std::make_unique<PdfTarget>(settings.outputFileName, PdfDocument::Naming::Replace, settings.pageLayout);
    case Destination::NoPrinterPdf:
        break;
    }
    return makeFallbackTarget(settings, fallbackFolder);
}

std::unique_ptr<PrintTarget> makeFallbackTarget(const PrinterSettings& settings, const QString& fallbackFolder)
{
    return std::make_unique<PdfTarget>(
        PdfDocument::timestampedPath(fallbackFolder), PdfDocument::Naming::Unique, settings.pageLayout);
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
