// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handover.h"
#include "printersettings.h"
#include "printtarget.h"
#include "spooler.h"

#include <QBuffer>

#include <memory>

class QPainter;
class QPdfWriter;

namespace quorvel {

class QtSurface;

// The run's failure reason for a job the print service did not take.
FailureReason failureReason(SpoolVerdict verdict);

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
    HandedOver handedOver() const override { return m_handedOver; }
    void listenToHandOver(HandOverListener listener) override { m_listener = std::move(listener); }

private:
    // The answer for the job being handed over, if any: success, or its refusal naming its sheet.
    JobStatus answerForPending();

    PrinterSettings m_settings;
    HandedOver m_handedOver;
    HandOverListener m_listener;
    std::int32_t m_heldSheet = 0; // of the job being handed over
    std::unique_ptr<HandOverThread> m_handOver;
    RunProgress* m_progress = nullptr;
    PrintJob m_job;
    QBuffer m_buffer;
    // Destroyed surface first, writer last.
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtSurface> m_surface;
};

} // namespace quorvel
