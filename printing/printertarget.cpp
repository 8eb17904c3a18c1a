// SPDX-License-Identifier: GPL-3.0-or-later
#include "printertarget.h"

#include "pdfdocument.h"
#include "printrun.h"
#include "qtsurface.h"

#include <QPainter>
#include <QPdfWriter>

namespace quorvel {

namespace {
    // Turns Qt's duplex mode into the IPP sides keyword for the job. DuplexAuto has no keyword of
    // its own and yields a null string.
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

PrinterTarget::PrinterTarget(const PrinterSettings& settings, Spooler& spooler, QueuePatience patience)
    : m_settings(settings)
    , m_handOver(std::make_unique<HandOverThread>(spooler, settings.printerName, patience))
{
}

PrinterTarget::~PrinterTarget()
{
    // The surface refers to the painter and the painter writes to m_writer, so they are shut down
    // in that order. The isActive test matters after a failed begin in beginJob, which leaves a
    // painter that exists but was never started.
    m_surface.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    // A job still under way is handed over to the end, unless it waits for room; nobody asks for the
    // answer any more.
    m_handOver->giveUpWaitingForRoom();
    m_handOver->wait(nullptr, 0);
}

JobStatus PrinterTarget::answerForPending()
{
    // From endJob this runs when m_job is already the next sheet, so the sheet number has to come
    // from the answer. With sheet 2 pending while sheet 3 ends, m_job.sheet is 3 and answer->sheet
    // is 2.
    const auto answer = m_handOver->wait(m_progress, m_job.sheetCount);
    if (!answer)
        return JobStatus::success();
    if (answer->result.accepted()) {
        m_handedOver.printer = answer->result.printer.toStdString();
        // m_heldSheet still belongs to the answered job here, because endJob replaces it only
        // after this call.
        m_handedOver.jobs.push_back({ answer->sheet, answer->result.jobId, m_heldSheet });
        if (m_listener)
            m_listener(m_handedOver.printer, m_handedOver.jobs.back());
        return JobStatus::success();
    }
    const SpoolResult& result = answer->result;
    // A result without a printer name falls back to the configured one, which is itself empty for
    // the system default printer.
    const QString printer = result.printer.isEmpty() ? m_settings.printerName : result.printer;
    JobStatus status = JobStatus::failure(
        printer.toStdString(), answer->givenUp ? FailureReason::Cancelled : failureReason(result.verdict));
    status.sheet = answer->sheet;
    return status;
}

// The switch lists the verdicts without a default, so a compiler can warn when a new one is added.
// Whatever leaves the switch counts as a refusal.
FailureReason failureReason(SpoolVerdict verdict)
{
    switch (verdict) {
    case SpoolVerdict::Taken:
        return FailureReason::None;
    case SpoolVerdict::Gone:
        return FailureReason::PrinterMissing;
    case SpoolVerdict::Busy: // still full when the patience ran out
    case SpoolVerdict::Held: // only when the run stopped waiting
    case SpoolVerdict::Refused:
        break;
    }
    return FailureReason::PrinterRefused;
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
    // end() completes the PDF in m_buffer, so it has to run while the writer still exists and
    // before the buffer is read for the job below.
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
    // The PDF just finished is dropped, and the caller gets the earlier job's failure: if sheet 2
    // was refused, endJob for sheet 3 returns a status whose sheet is 2.
    if (!before)
        return before;
    // Success from here on means only that the job was passed to the hand-over thread. Its real
    // answer comes from the next endJob or from finish.
    m_handOver->submit(std::move(job), m_job.sheet);
    m_heldSheet = m_job.heldSheet;
    return JobStatus::success();
}

} // namespace quorvel
