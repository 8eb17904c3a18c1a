// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printrunresult.h"
#include "printtarget.h"
#include "runhooks.h"
#include "sheetrecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace quorvel {

// The pages of a run in the order they are printed: sheets 1..sheets, then the key's pages
// sheets + 1..sheets + keyPages.
struct RunPages {
    std::int32_t sheets = 0;
    std::int32_t keyPages = 0;
    std::int32_t count() const { return sheets + keyPages; }
};

// Where the pages of a run go: the target until it refuses one, then the fallback. The last two pages
// drawn are kept, since a target that hands jobs over in the background hears of a refusal only at the
// next job, and that page too must go to the fallback then. Counts what went where in the result, sheets
// and key pages apart. Pages are numbered through the run, 1-based, as in RunPages.
class SheetRouter {
public:
    // sheetsAsked names the sheets' jobs ("2 of sheetsAsked"); pages is the run as planned. sheetNumbers, when
    // given, are the numbers of the sheets on pages 1, 2 ... (a reprint's, outliving the router); else page
    // n holds sheet n.
    SheetRouter(PrintTarget& target, const PrintRunHooks& hooks, PrintRunResult& result, std::int32_t sheetsAsked,
        RunPages pages, std::span<const std::int32_t> sheetNumbers = {});
    SheetRouter(const SheetRouter&) = delete;
    SheetRouter& operator=(const SheetRouter&) = delete;

    // The record to draw page into, emptied.
    SheetRecord& recordFor(std::int32_t page);
    // Hands page over; false when the run cannot go on: a page neither the target nor the fallback took,
    // or one the teacher gave up while it waited for room (the result says cancelled then).
    bool deliver(std::int32_t page);
    // The run was cut short after sheets: the key, of keyPages, follows them.
    void replan(RunPages pages) { m_pages = pages; }
    const RunPages& pages() const { return m_pages; }
    // What page holds, by the numbers given at construction.
    RunPage contentOf(std::int32_t page) const;
    // Sheets that reached the target or the fallback, all of them before any that did not.
    std::int32_t sheetsDelivered() const { return m_result.sheetsHandedOver + m_result.sheetsToFallback; }

    // Completes the target, and the fallback if there is one; a refusal heard only now sends that
    // last page to the fallback too.
    void finish();

private:
    PrintJob jobOf(std::int32_t page) const;
    const SheetRecord& recordOf(std::int32_t page) const;
    bool isKeyPage(std::int32_t page) const { return page > m_pages.sheets; }
    std::int32_t& handedOverOf(std::int32_t page);
    std::int32_t& toFallbackOf(std::int32_t page);
    bool refused(const JobStatus& status, std::int32_t counted);
    bool toFallback(std::int32_t page);

    PrintTarget& m_target;
    const PrintRunHooks& m_hooks;
    PrintRunResult& m_result;
    std::int32_t m_sheetsAsked;
    RunPages m_pages;
    std::span<const std::int32_t> m_sheetNumbers;
    std::array<SheetRecord, 2> m_records;
    std::int32_t m_lastHandedOver = 0;
    std::unique_ptr<PrintTarget> m_fallback;
};

} // namespace quorvel
