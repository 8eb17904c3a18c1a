// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

// The printable area of one page in device pixels; drawing coordinates start at its top left.
struct PageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

// One page handed to the target: a sheet, or a page of the answer key that follows the sheets. sheet is
// its place in the run, 1-based; sheetCount is the number of pages of the whole run, so a target that
// gathers all pages into one document knows when the document is complete.
struct PrintJob {
    std::string documentName; // ASCII: some print services garble anything else in their file names
    std::int32_t sheet = 1;
    std::int32_t sheetCount = 1;
    // The sheet the page holds, by the number printed on it (a reprinted sheet keeps its first one);
    // 0 on a page of the key.
    std::int32_t heldSheet = 0;
};

// Why a job or a file did not go through, in the words the teacher is told.
enum class FailureReason {
    None,
    PrinterRefused, // the print service did not accept the job (a paused or refusing queue, an error)
    PrinterMissing, // the chosen printer is no longer there
    DiskFull,
    FileTooLarge, // a limit on the size of files
    NoPermission,
    WriteFailed, // any other failure to write a file
    Cancelled, // the teacher cancelled the run while the job waited for room in the print service's queue
};

// Whether beginning or ending a job (or saving a document) worked. On failure, device names what refused
// (a printer's name, or the path of a file that could not be written) so the user can be told.
struct JobStatus {
    bool ok = true;
    std::string device;
    FailureReason reason = FailureReason::None;
    // The sheet a failure concerns when it is not the job just ended or begun: a target that hands its
    // jobs over in the background hears of a refusal one job late. 0: this job.
    std::int32_t sheet = 0;

    static JobStatus success() { return {}; }
    static JobStatus failure(std::string device, FailureReason reason = FailureReason::WriteFailed)
    {
        return { false, std::move(device), reason, 0 };
    }
    explicit operator bool() const { return ok; }
};

// Told after every page of a run, and asked before every sheet whether the run goes on.
class RunProgress {
public:
    virtual ~RunProgress() = default;
    // sheet of sheetCount pages are done; the pages count the key's after the sheets.
    virtual void sheetDone(std::int32_t sheet, std::int32_t sheetCount) = 0;
    virtual bool cancelRequested() = 0;
    // The print service's queue is full: the run waits for room, with sheets handed over of sheetCount
    // so far, until the next sheetDone.
    virtual void waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount)
    {
        (void)sheets;
        (void)sheetCount;
    }
};

// The jobs a print service took from a target: the printer as the service named it, and for each job the
// page of the run it holds (1-based, as PrintJob::sheet) and the service's id for it, in hand-over order.
struct HandedOver {
    std::string printer;
    struct Job {
        std::int32_t page = 0;
        int jobId = 0;
        std::int32_t sheet = 0; // PrintJob::heldSheet: 0 for a key page
    };
    std::vector<Job> jobs;
};

// Told of each job as the print service takes it, on the run's thread, while the run goes on: printer
// as the service named it.
using HandOverListener = std::function<void(const std::string& printer, const HandedOver::Job& job)>;

// Where the sheets of a print run go: a printer, a file, or a recording in tests. One job per sheet.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // Read once per print run, before the first job.
    virtual PageSize pageSize() = 0;

    virtual JobStatus beginJob(const PrintJob& job) = 0;
    // The surface of the job begun last; valid only between a successful beginJob and its endJob.
    virtual DrawingSurface& surface() = 0;
    // Whether the job went through. A target that hands jobs over in the background answers for the job
    // before instead, and a refusal names that sheet; the job just ended is then not handed over.
    virtual JobStatus endJob() = 0;

    // Called once after the run's last job, whether the run went to its end or stopped: completes what
    // the sheets were written into, and answers for a job still being handed over (naming its sheet).
    // A document is saved whole here or not at all.
    virtual JobStatus finish() { return JobStatus::success(); }
    // Where the target saved the sheets when it wrote a file; empty for a printer, and after a failure.
    virtual std::string savedFile() const { return {}; }
    // The jobs a print service took, after finish; none for a file.
    virtual HandedOver handedOver() const { return {}; }

    // The run's progress, given before the first job, for a target that may have to wait on the print
    // service: while it waits it keeps asking progress whether to cancel, which also keeps the window
    // alive. A job given up so ends with FailureReason::Cancelled.
    virtual void watchProgress(RunProgress* progress) { (void)progress; }
    // Given before the first job, for a target that hands jobs to a print service: what handedOver will
    // hold, told job by job as it comes.
    virtual void listenToHandOver(HandOverListener listener) { (void)listener; }
};

} // namespace quorvel
