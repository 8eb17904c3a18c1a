#pragma once

#include "surface.h"

#include <cstdint>
#include <string>

namespace quorvel {

// The printable area of one page in device pixels; drawing coordinates start at its top left.
struct PageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

// One sheet handed to the target. sheet is 1-based; sheetCount is the number of sheets of the whole run,
// so a target that gathers all sheets into one document knows when the document is complete.
struct PrintJob {
    std::string documentName; // ASCII: some print services garble anything else in their file names
    std::int32_t sheet = 1;
    std::int32_t sheetCount = 1;
};

// Whether beginning or ending a job worked. On failure, device names what refused (a printer's name,
// or the path of a file that could not be written) so the user can be told.
struct JobStatus {
    bool ok = true;
    std::string device;

    static JobStatus success() { return {}; }
    static JobStatus failure(std::string device) { return { false, std::move(device) }; }
    explicit operator bool() const { return ok; }
};

// Where the sheets of a print run go: a printer, a file, or a recording in tests. One job per sheet.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // Read once per print run, before the first job.
    virtual PageSize pageSize() = 0;

    virtual JobStatus beginJob(const PrintJob& job) = 0;
    // The surface of the job begun last; valid only between a successful beginJob and its endJob.
    virtual DrawingSurface& surface() = 0;
    virtual JobStatus endJob() = 0;

    // The file the sheets were saved to because no printer was there to take them; empty otherwise.
    virtual std::string fallbackFile() const { return {}; }
};

} // namespace quorvel
