// SPDX-License-Identifier: GPL-3.0-or-later
// How the print service's job and printer states read: every IPP value to one state of ours.

#include "cupsjobwatch.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

using namespace quorvel;

TEST(CupsJobWatch, EveryJobStateOfIppHasOneOfOurs)
{
    const struct {
        int ipp;
        std::optional<JobState> state;
        bool ended;
    } rows[] = {
        { IPP_JSTATE_PENDING, JobState::Pending, false },
        { IPP_JSTATE_HELD, JobState::Held, false },
        { IPP_JSTATE_PROCESSING, JobState::Processing, false },
        { IPP_JSTATE_STOPPED, JobState::Stopped, false }, // held by its printer, not over
        { IPP_JSTATE_CANCELED, JobState::Canceled, true },
        { IPP_JSTATE_ABORTED, JobState::Aborted, true },
        { IPP_JSTATE_COMPLETED, JobState::Completed, true },
        { 0, std::nullopt, false }, // not an answer: asked again rather than guessed
        { 10, std::nullopt, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ipp);
        EXPECT_EQ(jobStateOf(row.ipp), row.state);
        if (row.state) {
            EXPECT_EQ(hasEnded(*row.state), row.ended);
        }
    }
    EXPECT_TRUE(hasEnded(JobState::Gone));
}

TEST(CupsJobWatch, EveryPrinterStateOfIppHasOneOfOurs)
{
    const struct {
        int ipp;
        PrinterState state;
    } rows[] = {
        { IPP_PSTATE_IDLE, PrinterState::Idle },
        { IPP_PSTATE_PROCESSING, PrinterState::Processing },
        { IPP_PSTATE_STOPPED, PrinterState::Stopped },
        { 0, PrinterState::Idle }, // not given: nothing said to hold the jobs
        { 9, PrinterState::Idle },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ipp);
        EXPECT_EQ(printerStateOf(row.ipp), row.state);
    }
}
