// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printtarget.h"
#include "problemtypes.h"
#include "runrecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// What became of one sheet of a kept run, as far as the program knows: where it went last, and what the
// follow-up learned of it there.
struct SheetFate {
    // Written to the kept runs' files as its number: add new states at the end, never reorder them.
    enum class State : std::uint8_t {
        NotDelivered, // drawn, but no printer or file took it (the run failed or stopped on it)
        Waiting, // taken by a printer; not yet known on paper
        Printed, // the printer's job completed
        Saved, // written into a complete PDF
        Canceled, // its job was cancelled outside the program
        Aborted, // the printer gave its job up
        Gone, // the printer or its job went away before printing it
        Held, // its printer stopped while holding it
    };
    State state = State::NotDelivered;
    std::int32_t place = -1; // index into KeptRun::places: the printer or the PDF; -1 for none
    std::int32_t jobId = 0; // the print service's job, on a printer
    friend bool operator==(const SheetFate&, const SheetFate&) = default;

    // Printed or saved: nothing more to wait for or to print again.
    bool isDone() const { return state == State::Printed || state == State::Saved; }
};

// One run as kept on disk, so that any of its sheets can be printed again exactly, days later: what the
// teacher chose, the record of the sheets as drawn, and what became of each. Nothing about pupils.
struct KeptRun {
    std::int64_t startedAt = 0; // ms since the epoch, UTC
    ProblemType type = ProblemType::Image9;
    std::int32_t denominatorLimit = 0;
    std::int32_t wholeLimit = 0;
    std::string paper; // the paper's name, "A4", in UTF-8
    PageSize page; // its printable area in 600 dpi device pixels, as the sheets were laid out on
    RunRecord record;
    // Printers by queue name and PDFs by absolute path (a queue's name never holds a '/'), once each, in
    // UTF-8.
    std::vector<std::string> places;
    std::vector<SheetFate> sheets; // sheet n at [n - 1], one for every sheet drawn

    // The index of place in places, added when new.
    std::int32_t placeIndex(const std::string& place);
    // No sheet waits for an answer or still needs printing: the run may go when the history is full.
    bool isSettled() const;
    // The sheets neither printed nor saved, ascending: those a teacher may still want.
    std::vector<std::int32_t> sheetsNotDone() const;
    bool operator==(const KeptRun&) const;
};

// The file format's version; a record of a later version is not read.
inline constexpr std::uint8_t KeptRunVersion = 1;

// The largest record written or read, in bytes. 9999 sheets of 30 problems of the type with the most distinct
// rows take about 1.5 MB; a larger file is no record of ours and is refused without reading it.
inline constexpr std::int64_t MaxKeptRunBytes = 4 * 1024 * 1024;

// Why a record could not be read: not a record, cut short (or missing), made by a later program, damaged,
// larger than any record, or not a regular file (a FIFO, a device, a folder, a link to none of them).
enum class KeptRunFault { None, Garbage, Truncated, NewerVersion, Damaged, TooLarge, NotAFile };

// How much of a record to read: all of it, or what a list of runs shows (record.rows and answered empty).
enum class KeptRunPart { Whole, Summary };

// The run as its record's bytes: a header, the places and each sheet's fate, then the distinct rows the
// sheets use, each written once (slots that are zero left out), each cell as an index into them, the
// strip's answer marks as bits, and a checksum of everything before it. Numbers are varints.
std::vector<std::uint8_t> encodeKeptRun(const KeptRun& run);
// The run a record holds, or why there is none. Every count and index is checked against the others, so a
// record damaged in any way is refused rather than drawn or listed; the summary is refused on the same
// grounds as the whole. Nothing is allocated for a count before it is checked against what the header
// fixed and against the bytes left: a hostile record costs a small multiple of its size at most.
std::optional<KeptRun> decodeKeptRun(
    std::span<const std::uint8_t> bytes, KeptRunFault* fault = nullptr, KeptRunPart part = KeptRunPart::Whole);

} // namespace quorvel
