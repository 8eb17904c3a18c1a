// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The test kit for printing: a recording print target, the circled numbers a recorded sheet shows, and
// ink counted on rendered pages; a recording print service. Qt Gui, no widgets.

#include "keylayout.h"
#include "jobwatch.h"
#include "printrun.h"
#include "printtarget.h"
#include "recordingsurface.h"
#include "spooler.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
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
    HandedOver handedOver() const override { return m_real->handedOver(); }
    void watchProgress(RunProgress* progress) override { m_real->watchProgress(progress); }
    void listenToHandOver(HandOverListener listener) override { m_real->listenToHandOver(std::move(listener)); }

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

// One recorded drawing operation, read back: a glyph ("digit", "symbol", "number") in its box, a pen
// width (kind "pen", index the width, no box) or a line (kind "line", from (left, top) to (right, bottom)).
struct RecordedOp {
    std::string kind;
    int index = 0;
    PixelRect box;
};

inline RecordedOp readOp(const std::string& op)
{
    RecordedOp r;
    char kind[16] = {};
    if (std::sscanf(op.c_str(), "glyph %15s %d %d %d %d %d", kind, &r.index, &r.box.left, &r.box.top, &r.box.right,
            &r.box.bottom)
        == 6) {
        r.kind = kind;
    } else if (std::sscanf(op.c_str(), "line %d %d %d %d", &r.box.left, &r.box.top, &r.box.right, &r.box.bottom) == 4) {
        r.kind = "line";
    } else if (std::sscanf(op.c_str(), "pen %d", &r.index) == 1) {
        r.kind = "pen";
    }
    return r;
}

inline bool contains(const PixelRect& outer, const PixelRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

inline bool overlaps(const PixelRect& a, const PixelRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Answers by circled number, each as the glyphs it draws ("digit 7") and its bar ("bar"), in drawing
// order, without positions: what an answer shows, wherever and however large it is drawn.
using AnswersByNumber = std::map<int, std::vector<std::string>>;

// The answers of a sheet with a strip: a cell draws its problem after its circled number, then its answer
// after the same circled number again.
inline AnswersByNumber stripAnswers(const RecordingSurface& sheet)
{
    AnswersByNumber answers;
    std::map<int, int> seen;
    std::vector<std::string>* answer = nullptr;
    for (const std::string& text : sheet.operations()) {
        const RecordedOp op = readOp(text);
        if (op.kind == "number")
            answer = ++seen[op.index] == 2 ? &answers[op.index] : nullptr;
        else if (answer && op.kind == "line")
            answer->push_back("bar");
        else if (answer && op.kind != "pen")
            answer->push_back(op.kind + " " + std::to_string(op.index));
    }
    return answers;
}

// The answers sheet's block of a key page shows: the operations inside its block, after its heading.
inline AnswersByNumber keyAnswers(const RecordingSurface& page, const KeyLayout& key, std::int32_t sheet)
{
    AnswersByNumber answers;
    const PixelRect block = key.block(sheet);
    std::vector<std::string>* answer = nullptr;
    for (const std::string& text : page.operations()) {
        const RecordedOp op = readOp(text);
        if (op.kind == "pen" || !contains(block, op.box))
            continue;
        if (op.kind == "number")
            answer = &answers[op.index];
        else if (answer && op.kind == "line")
            answer->push_back("bar");
        else if (answer)
            answer->push_back(op.kind + " " + std::to_string(op.index));
    }
    return answers;
}

// What sheet's block of a key page shows, wherever on the page it stands: the operations inside it (pen
// widths left out), in drawing order, as recorded but with their boxes moved to the block's top left.
inline std::vector<std::string> blockOperations(const RecordingSurface& page, const KeyLayout& key, std::int32_t sheet)
{
    std::vector<std::string> ops;
    const PixelRect block = key.block(sheet);
    for (const std::string& text : page.operations()) {
        const RecordedOp op = readOp(text);
        if (op.kind == "pen" || !contains(block, op.box))
            continue;
        const std::string box = std::to_string(op.box.left - block.left) + " " + std::to_string(op.box.top - block.top)
            + " " + std::to_string(op.box.right - block.left) + " " + std::to_string(op.box.bottom - block.top);
        ops.push_back(
            op.kind == "line" ? "line " + box : "glyph " + op.kind + " " + std::to_string(op.index) + " " + box);
    }
    return ops;
}

// A printer that hands each job over in the background, as the real one does: a job's answer comes with
// the next job's end, or with finish after the last, and names its page. The job whose answer is a
// refusal (the first job numbered refuseAt; 0 never) keeps the job after it from being handed over.
class LateAnsweringTarget final : public PrintTarget {
public:
    LateAnsweringTarget(PrintLog& log, std::int32_t refuseAt, FailureReason reason)
        : m_log(log)
        , m_refuseAt(refuseAt)
        , m_reason(reason)
    {
    }
    std::vector<int> taken; // pages handed over and answered well

    PageSize pageSize() override { return A4; }
    JobStatus beginJob(const PrintJob& job) override
    {
        m_job = job.sheet;
        m_log.jobNames.push_back(job.documentName);
        m_log.sheets.emplace_back();
        return JobStatus::success();
    }
    DrawingSurface& surface() override { return m_log.sheets.back(); }
    JobStatus endJob() override
    {
        const JobStatus before = answerForPending();
        if (before)
            m_pending = m_job;
        return before;
    }
    JobStatus finish() override { return answerForPending(); }

private:
    JobStatus answerForPending()
    {
        const std::int32_t pending = std::exchange(m_pending, 0);
        if (pending == 0)
            return JobStatus::success();
        if (pending == m_refuseAt) {
            m_refuseAt = 0; // once: the key's pages may number on from a sheet that was given up
            JobStatus status = JobStatus::failure("Office Laser", m_reason);
            status.sheet = pending;
            return status;
        }
        taken.push_back(pending);
        return JobStatus::success();
    }

    PrintLog& m_log;
    std::int32_t m_refuseAt;
    FailureReason m_reason;
    std::int32_t m_job = 0;
    std::int32_t m_pending = 0;
};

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
    int firstJobId = 101; // the service's id of the first job it takes; the next ones count on
    int refuseFrom = 0; // 1-based job from which every job is refused; 0 never
    bool missing = false; // refusals say the printer does not exist
    bool stopped = false; // a full queue is in a stopped printer
    bool printerInstalled = true;
    // Job busyAt (1-based) finds the queue full busyTimes times before it is taken; -1: the queue never
    // has room again. busyAnswers counts the answers "full".
    int busyAt = 0;
    int busyTimes = 0;
    int busyAnswers = 0;

    // Each prepare: the printer asked for, and how many jobs had been handed over by then.
    std::vector<std::pair<QString, std::size_t>> prepared;

    bool hasPrinter(const QString& = {}) override { return printerInstalled; }
    void prepare(const QString& printer) override { prepared.emplace_back(printer, jobs.size()); }
    SpoolResult submit(const SpoolJob& job) override
    {
        if (static_cast<int>(jobs.size()) + 1 == busyAt && busyTimes != 0) {
            // A full queue: the job is not taken, and will be handed over again.
            --busyTimes;
            ++busyAnswers;
            SpoolResult full;
            full.verdict = stopped ? SpoolVerdict::Held : SpoolVerdict::Busy;
            return full;
        }
        jobs.push_back(job);
        SpoolResult result;
        result.printer = job.printer.isEmpty() ? QStringLiteral("Staff Room Laser") : job.printer;
        const bool taken = refuseFrom == 0 || static_cast<int>(jobs.size()) < refuseFrom;
        result.verdict = taken ? SpoolVerdict::Taken : missing ? SpoolVerdict::Gone : SpoolVerdict::Refused;
        result.jobId = taken ? firstJobId + static_cast<int>(jobs.size()) - 1 : 0;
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
    explicit CancellingProgress(std::int32_t cancelAfter = 0, bool* gone = nullptr)
        : m_cancelAfter(cancelAfter)
        , m_gone(gone)
    {
    }
    ~CancellingProgress() override
    {
        if (m_gone)
            *m_gone = true;
    }
    void sheetDone(std::int32_t sheet, std::int32_t sheetCount) override
    {
        done.push_back(std::to_string(sheet) + "/" + std::to_string(sheetCount));
        m_done = sheet;
    }
    bool cancelRequested() override { return m_cancelAfter != 0 && m_done >= m_cancelAfter; }
    void waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount) override
    {
        ++toldWaiting;
        toldPrinted = sheets;
        toldOf = sheetCount;
    }
    std::vector<std::string> done; // "sheet/sheetCount" of every sheetDone, in order
    int toldWaiting = 0;
    std::int32_t toldPrinted = 0;
    std::int32_t toldOf = 0;

private:
    std::int32_t m_cancelAfter;
    bool* m_gone;
    std::int32_t m_done = 0;
};

// A print service's answers about a run's jobs and their printer, as a test sets them: every job is
// pending until set otherwise. Safe to set while a follower asks from its own thread.
class SettableWatch final : public JobWatch {
public:
    void setJob(int jobId, JobState state)
    {
        const std::lock_guard lock(m_mutex);
        m_jobs[jobId] = state;
    }
    void setPrinter(PrinterStatus printer)
    {
        const std::lock_guard lock(m_mutex);
        m_printer = std::move(printer);
    }
    std::optional<std::map<int, JobState>> jobStates(const std::vector<int>& jobIds) override
    {
        const std::lock_guard lock(m_mutex);
        std::map<int, JobState> states;
        for (const int id : jobIds)
            states[id] = m_jobs.count(id) ? m_jobs.at(id) : JobState::Pending;
        return states;
    }
    std::optional<PrinterStatus> printerStatus(const QString&) override
    {
        const std::lock_guard lock(m_mutex);
        ++m_looks;
        return m_printer;
    }
    // How many times the printer was asked about: once per look.
    int looks()
    {
        const std::lock_guard lock(m_mutex);
        return m_looks;
    }

private:
    std::mutex m_mutex;
    std::map<int, JobState> m_jobs;
    PrinterStatus m_printer;
    int m_looks = 0;
};

// Pages of a PDF as Qt writes it.
inline int pdfPageCount(const QByteArray& pdf)
{
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "));
}

} // namespace quorvel::test
