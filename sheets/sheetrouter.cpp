// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetrouter.h"

#include "jobnames.h"

#include <algorithm>

namespace quorvel {

namespace {
    // Plays one drawn page onto a job of target.
    JobStatus deliverTo(PrintTarget& target, const PrintJob& job, const SheetRecord& page)
    {
        JobStatus status = target.beginJob(job);
        if (!status)
            return status;
        page.replay(target.surface());
        return target.endJob();
    }
}

SheetRouter::SheetRouter(PrintTarget& target, const PrintRunHooks& hooks, PrintRunResult& result,
    std::int32_t sheetsAsked, RunPages pages, std::span<const std::int32_t> sheetNumbers)
    : m_target(target)
    , m_hooks(hooks)
    , m_result(result)
    , m_sheetsAsked(sheetsAsked)
    , m_pages(pages)
    , m_sheetNumbers(sheetNumbers)
{
}

SheetRecord& SheetRouter::recordFor(std::int32_t page)
{
    SheetRecord& record = m_records[static_cast<std::size_t>(page % 2)];
    record.clear();
    return record;
}

const SheetRecord& SheetRouter::recordOf(std::int32_t page) const
{
    return m_records[static_cast<std::size_t>(page % 2)];
}

RunPage SheetRouter::contentOf(std::int32_t page) const
{
    if (isKeyPage(page))
        return { page, 0, page - m_pages.sheets };
    const bool numbered = static_cast<std::size_t>(page) <= m_sheetNumbers.size();
    return { page, numbered ? m_sheetNumbers[static_cast<std::size_t>(page - 1)] : page, 0 };
}

PrintJob SheetRouter::jobOf(std::int32_t page) const
{
    const RunPage content = contentOf(page);
    const std::string name = content.keyPage != 0 ? keyJobName(content.keyPage, m_pages.keyPages)
                                                  : worksheetJobName(content.sheet, m_sheetsAsked);
    return { name, page, m_pages.count(), content.sheet };
}

std::int32_t& SheetRouter::handedOverOf(std::int32_t page)
{
    return isKeyPage(page) ? m_result.keyPagesHandedOver : m_result.sheetsHandedOver;
}

std::int32_t& SheetRouter::toFallbackOf(std::int32_t page)
{
    return isKeyPage(page) ? m_result.keyPagesToFallback : m_result.sheetsToFallback;
}

bool SheetRouter::deliver(std::int32_t page)
{
    if (m_fallback)
        return toFallback(page);
    const RunPage content = contentOf(page);
    m_result.pagesBegun.push_back(content);
    if (m_hooks.pageBegun)
        m_hooks.pageBegun(content);
    const JobStatus status = deliverTo(m_target, jobOf(page), recordOf(page));
    m_lastHandedOver = page;
    if (status) {
        ++handedOverOf(page);
        return true;
    }
    return refused(status, page - 1);
}

void SheetRouter::finish()
{
    const JobStatus finished = m_target.finish();
    if (!finished && m_result.status) {
        if (finished.sheet != 0 && !m_fallback)
            refused(finished, m_lastHandedOver);
        else
            m_result.status = finished;
    }
    if (m_fallback) {
        const JobStatus saved = m_fallback->finish();
        if (m_result.fallbackStatus && !saved)
            m_result.fallbackStatus = saved;
        if (m_result.fallbackStatus)
            m_result.savedFile = m_fallback->savedFile();
    } else if (m_result.status) {
        m_result.savedFile = m_target.savedFile();
    }
}

// The target refused the page named in status, or the last one handed over, and every page after it;
// those up to counted had been counted as handed over when the target took them. A page the teacher gave
// up on is not refused: the run is cancelled there.
bool SheetRouter::refused(const JobStatus& status, std::int32_t counted)
{
    const std::int32_t first = status.sheet != 0 ? status.sheet : m_lastHandedOver;
    for (std::int32_t page = first; page <= counted; ++page)
        --handedOverOf(page);
    if (status.reason == FailureReason::Cancelled) {
        // Given up while it waited for room in a full queue: the run stops there, as for any cancel.
        m_result.cancelled = true;
        return false;
    }
    m_result.status = status;
    if (!m_hooks.fallback)
        return false;
    m_fallback = m_hooks.fallback();
    m_result.usedFallback = true;
    if (!m_fallback)
        return false;
    for (std::int32_t page = first; page <= m_lastHandedOver; ++page) {
        if (!toFallback(page))
            return false;
    }
    return true;
}

bool SheetRouter::toFallback(std::int32_t page)
{
    m_result.fallbackStatus = deliverTo(*m_fallback, jobOf(page), recordOf(page));
    if (!m_result.fallbackStatus)
        return false;
    ++toFallbackOf(page);
    return true;
}

} // namespace quorvel
