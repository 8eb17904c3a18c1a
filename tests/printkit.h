#pragma once

// The test kit for printing: a recording print target, the circled numbers a recorded sheet shows, and
// ink counted on rendered pages; a recording print service. Qt Gui, no widgets.

#include "printrun.h"
#include "printtarget.h"
#include "recordingsurface.h"
#include "spooler.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::test {

// The A4 page at 600 dpi, in device pixels.
inline constexpr PageSize A4 { 4961, 7016 };

// Everything recording print targets were handed, in order: one name and one drawing per job begun.
struct PrintLog {
    std::vector<std::string> jobNames;
    std::vector<RecordingSurface> sheets;
    std::int32_t ended = 0; // jobs that ended well
    std::string faults; // calls out of turn: a job begun while one is open, or ended while none is
};

// Where a recording target refuses, naming device as what refused: beginJob of sheet beginAt of the run,
// or endJob of the target's endAt-th job (both 1-based; 0 never).
struct Refusal {
    std::int32_t beginAt = 0;
    std::int32_t endAt = 0;
    std::string device = "Office Laser";
};

// A print target that records every sheet into a log instead of printing it. Several targets, one per
// print run, may write into the same log.
class RecordingTarget final : public PrintTarget {
public:
    explicit RecordingTarget(PrintLog& log, Refusal refusal = {}, PageSize page = A4)
        : m_log(log)
        , m_refusal(std::move(refusal))
        , m_page(page)
    {
    }

    PageSize pageSize() override { return m_page; }
    JobStatus beginJob(const PrintJob& job) override
    {
        if (m_open)
            m_log.faults += "beginJob of sheet " + std::to_string(job.sheet) + " while a job is open\n";
        if (job.sheet == m_refusal.beginAt)
            return JobStatus::failure(m_refusal.device);
        m_log.jobNames.push_back(job.documentName);
        m_log.sheets.emplace_back();
        ++m_begun;
        m_open = true;
        return JobStatus::success();
    }
    DrawingSurface& surface() override { return m_log.sheets.back(); }
    JobStatus endJob() override
    {
        if (!m_open)
            m_log.faults += "endJob with no job open\n";
        m_open = false;
        if (m_begun == m_refusal.endAt)
            return JobStatus::failure(m_refusal.device);
        ++m_log.ended;
        return JobStatus::success();
    }

private:
    PrintLog& m_log;
    Refusal m_refusal;
    PageSize m_page;
    std::int32_t m_begun = 0;
    bool m_open = false;
};

// A printer that refuses to start any job, naming itself device.
class RefusingTarget final : public PrintTarget {
public:
    explicit RefusingTarget(std::string device = "Staff Room Laser")
        : m_device(std::move(device))
    {
    }
    int begun = 0;
    PageSize pageSize() override { return A4; }
    JobStatus beginJob(const PrintJob&) override
    {
        ++begun;
        return JobStatus::failure(m_device, FailureReason::PrinterRefused);
    }
    DrawingSurface& surface() override { return m_surface; }
    JobStatus endJob() override { return JobStatus::success(); }

private:
    std::string m_device;
    RecordingSurface m_surface;
};

// Hands every sheet to a real target and writes down what was drawn on it as well.
class TeeTarget final : public PrintTarget, private DrawingSurface {
public:
    TeeTarget(std::unique_ptr<PrintTarget> real, PrintLog& log)
        : m_real(std::move(real))
        , m_log(log)
    {
    }
    PageSize pageSize() override { return m_real->pageSize(); }
    JobStatus beginJob(const PrintJob& job) override
    {
        m_log.sheets.emplace_back();
        return m_real->beginJob(job);
    }
    DrawingSurface& surface() override { return *this; }
    JobStatus endJob() override { return m_real->endJob(); }
    JobStatus finish() override { return m_real->finish(); }
    std::string savedFile() const override { return m_real->savedFile(); }

private:
    void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override
    {
        m_log.sheets.back().stretchDraw(glyph, rect);
        m_real->surface().stretchDraw(glyph, rect);
    }
    void setPenWidth(std::int32_t width) override
    {
        m_log.sheets.back().setPenWidth(width);
        m_real->surface().setPenWidth(width);
    }
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
    {
        m_log.sheets.back().line(x1, y1, x2, y2);
        m_real->surface().line(x1, y1, x2, y2);
    }

    std::unique_ptr<PrintTarget> m_real;
    PrintLog& m_log;
};

// The n of every circled number a sheet drew, in drawing order: one for each problem, and one more for
// each answer.
inline std::vector<int> circledNumbers(const RecordingSurface& sheet)
{
    std::vector<int> numbers;
    for (const std::string& op : sheet.operations()) {
        int n = 0;
        if (std::sscanf(op.c_str(), "glyph number %d", &n) == 1)
            numbers.push_back(n);
    }
    return numbers;
}

// Pixels of image inside area (clipped to the image) whose QRgb value passes counted.
template <typename Counted> int countPixels(const QImage& image, const QRect& area, Counted counted)
{
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += counted(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Ink is a pixel darker than grey darkerThan (0 black .. 255 white).
inline bool isInk(QRgb pixel, int darkerThan = 160) { return qGray(pixel) < darkerThan; }

inline int inkCount(const QImage& image, const QRect& area, int darkerThan = 160)
{
    return countPixels(image, area, [darkerThan](QRgb pixel) { return isInk(pixel, darkerThan); });
}

// A print service that keeps what it is handed, and refuses the jobs it is told to.
class RecordingSpooler final : public Spooler {
public:
    std::vector<SpoolJob> jobs;
    int refuseFrom = 0; // 1-based job from which every job is refused; 0 never
    bool missing = false; // refusals say the printer does not exist
    bool printerInstalled = true;
    // Job busyAt (1-based) finds the queue full busyTimes times before it is taken; -1: the queue never
    // has room again. busyAnswers counts the answers "full".
    int busyAt = 0;
    int busyTimes = 0;
    int busyAnswers = 0;

    // Each prepare: the printer asked for, and how many jobs had been handed over by then.
    std::vector<std::pair<QString, std::size_t>> prepared;

    bool hasPrinter() override { return printerInstalled; }
    void prepare(const QString& printer) override { prepared.emplace_back(printer, jobs.size()); }
    SpoolResult submit(const SpoolJob& job) override
    {
        if (static_cast<int>(jobs.size()) + 1 == busyAt && busyTimes != 0) {
            // A full queue: the job is not taken, and will be handed over again.
            --busyTimes;
            ++busyAnswers;
            SpoolResult full;
            full.busy = true;
            return full;
        }
        jobs.push_back(job);
        SpoolResult result;
        result.printer = job.printer.isEmpty() ? QStringLiteral("Staff Room Laser") : job.printer;
        result.accepted = refuseFrom == 0 || static_cast<int>(jobs.size()) < refuseFrom;
        result.printerMissing = missing;
        return result;
    }
    int accepted() const
    {
        const int submitted = static_cast<int>(jobs.size());
        return refuseFrom == 0 ? submitted : std::min(submitted, refuseFrom - 1);
    }
};

// A run's progress that cancels when asked once sheet cancelAfter is done (0: never), as if 「中止」 was
// pressed right then; it records what it is told of a wait for the printer, and sets *gone when destroyed.
class CancellingProgress final : public RunProgress {
public:
    explicit CancellingProgress(std::int32_t cancelAfter, bool* gone = nullptr)
        : m_cancelAfter(cancelAfter)
        , m_gone(gone)
    {
    }
    ~CancellingProgress() override
    {
        if (m_gone)
            *m_gone = true;
    }
    void sheetDone(std::int32_t sheet, std::int32_t) override { m_done = sheet; }
    bool cancelRequested() override { return m_cancelAfter != 0 && m_done >= m_cancelAfter; }
    void waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount) override
    {
        ++toldWaiting;
        toldPrinted = sheets;
        toldOf = sheetCount;
    }
    int toldWaiting = 0;
    std::int32_t toldPrinted = 0;
    std::int32_t toldOf = 0;

private:
    std::int32_t m_cancelAfter;
    bool* m_gone;
    std::int32_t m_done = 0;
};

// Pages of a PDF as Qt writes it.
inline int pdfPageCount(const QByteArray& pdf)
{
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "));
}

} // namespace quorvel::test
