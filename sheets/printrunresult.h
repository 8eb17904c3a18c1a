// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printtarget.h"
#include "runrecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// What a page of a run holds: a sheet, by the number printed on it (or that would be, on a keyed run;
// a reprinted sheet keeps its number from its first run), or a page of the key.
struct RunPage {
    std::int32_t page = 0; // PrintJob::sheet: its place in this run, 1-based
    std::int32_t sheet = 0; // 0 on a key page
    std::int32_t keyPage = 0; // 0 on a sheet
    friend bool operator==(const RunPage&, const RunPage&) = default;
};

// What became of a run's pages as far as the run itself can tell. Three words are kept apart: a page is
// handed over when the target took it (the print service accepted its job, or it went into the target's
// document); it is saved once that document, or the fallback's, is complete (savedFile); whether a
// handed-over job is printed only the follow-up learns, after the run.
struct PrintRunResult {
    // options.sheetCount() as read, 0 for a count of 0 or less.
    std::int32_t sheetsRequested = 0;
    // Sheets the target took.
    std::int32_t sheetsHandedOver = 0;
    // Set when the target refused a job or could not save its document. status.device names it.
    JobStatus status;
    // Sheets that went to the fallback after the target refused one, and how the fallback fared: they are
    // saved when it is ok.
    std::int32_t sheetsToFallback = 0;
    JobStatus fallbackStatus;
    bool usedFallback = false;
    // The complete file the sheets were saved in: the target's document or the fallback's; empty when
    // nothing was saved, or the save failed.
    std::string savedFile;
    // Stopped on request before the last sheet.
    bool cancelled = false;
    // The answer key's pages, after the sheets when the answers go on a key. Requested: the pages of the
    // key of every sheet asked for, or, after 中止, of the sheets delivered before it. Handed over and to
    // the fallback: as for sheets.
    std::int32_t keyPagesRequested = 0;
    std::int32_t keyPagesHandedOver = 0;
    std::int32_t keyPagesToFallback = 0;
    // The sheets drawn, to print any of them again; a reprint leaves it empty, as the run it reprints
    // stays the one to reprint from.
    RunRecord record;
    // Every page begun on the target (not the fallback), in order. After 中止 the key's pages number on
    // from the sheets delivered, so a page number given up may come again: the later page is the one
    // the target can have taken.
    std::vector<RunPage> pagesBegun;

    // The sheet the target's job for page holds, by its number as printed; 0 for a key page or a page
    // not begun on the target.
    std::int32_t sheetOnPage(std::int32_t page) const;
};

} // namespace quorvel
