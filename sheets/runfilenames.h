// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The names of the files a run is saved as, the same in the window and on the web page. No Qt.

// A moment of the local clock, as a teacher reads it: month 1..12, hour 0..23.
struct LocalTime {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

// "Quorvel-20261215-093000": a run's name when the teacher chose none, from when it was saved.
std::string timestampedStem(const LocalTime& time);

// "stem.pdf": the run as one PDF.
std::string runPdfName(std::string_view stem);

// "stem-07.pdf": sheet's file among a run's files, one per sheet. Two digits, more when the run's highest
// sheet number needs them.
std::string sheetFileName(std::string_view stem, std::int32_t sheet, std::int32_t highestSheet);

// "stem-こたえ.pdf": the key's pages of a run saved one file per sheet.
std::string keyFileName(std::string_view stem);

// "stem.zip": a run's files in one download.
std::string runZipName(std::string_view stem);

// "stem.quorvel": a kept run as one file, to open in either edition.
std::string runFileName(std::string_view stem);

} // namespace quorvel
