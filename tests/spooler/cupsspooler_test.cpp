// SPDX-License-Identifier: GPL-3.0-or-later
// How the print service's answers are sorted: a job taken, a full queue to wait on (in a working or a
// stopped printer), a refusal, a printer that is gone.

#include "cupsspooler.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(CupsSpooler, EveryAnswerOfThePrintServiceHasOneVerdict)
{
    struct Case {
        const char* name;
        SpoolAnswer answer;
        SpoolVerdict verdict;
    };
    const Case cases[] = {
        { "ok", { IPP_STATUS_OK }, SpoolVerdict::Taken },
        { "ok, some attributes ignored", { IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED }, SpoolVerdict::Taken },
        { "ok, the last success code", { IPP_STATUS_OK_EVENTS_COMPLETE }, SpoolVerdict::Taken },
        { "ok, but the job never reached the service whole", { .status = IPP_STATUS_OK, .unsent = true },
            SpoolVerdict::Refused },
        { "not found: the printer is gone", { IPP_STATUS_ERROR_NOT_FOUND }, SpoolVerdict::Gone },
        { "not found, even with jobs queued", { IPP_STATUS_ERROR_NOT_FOUND, 500 }, SpoolVerdict::Gone },
        { "not found before the job was sent", { .status = IPP_STATUS_ERROR_NOT_FOUND, .unsent = true },
            SpoolVerdict::Gone },
        { "no default printer is no printer at all, not one that went",
            { .status = IPP_STATUS_ERROR_NOT_FOUND, .defaultPrinter = true, .unsent = true }, SpoolVerdict::Refused },
        // cupsd at its MaxJobs answers not-possible ("Too many active jobs") while the queue is full.
        { "not possible with 500 queued: full", { IPP_STATUS_ERROR_NOT_POSSIBLE, 500 }, SpoolVerdict::Busy },
        { "too many jobs with one queued: full", { IPP_STATUS_ERROR_TOO_MANY_JOBS, 1 }, SpoolVerdict::Busy },
        { "busy with jobs queued: full", { IPP_STATUS_ERROR_BUSY, 3 }, SpoolVerdict::Busy },
        { "full in a stopped printer: held until it is started, not refused",
            { IPP_STATUS_ERROR_NOT_POSSIBLE, 500, true }, SpoolVerdict::Held },
        { "not possible with nothing queued: refused", { IPP_STATUS_ERROR_NOT_POSSIBLE, 0 }, SpoolVerdict::Refused },
        { "too many jobs, nothing queued", { IPP_STATUS_ERROR_TOO_MANY_JOBS, 0 }, SpoolVerdict::Refused },
        { "busy, nothing queued, stopped", { IPP_STATUS_ERROR_BUSY, 0, true }, SpoolVerdict::Refused },
        // A stopped queue that rejects jobs (cupsreject) answers not-accepting, whatever it holds.
        { "not accepting jobs", { IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, 10, true }, SpoolVerdict::Refused },
        { "forbidden", { IPP_STATUS_ERROR_FORBIDDEN }, SpoolVerdict::Refused },
        { "server error", { IPP_STATUS_ERROR_INTERNAL, 7 }, SpoolVerdict::Refused },
        { "no connection to the service", { IPP_STATUS_ERROR_SERVICE_UNAVAILABLE }, SpoolVerdict::Refused },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spoolVerdict(c.answer), c.verdict);
    }
}
