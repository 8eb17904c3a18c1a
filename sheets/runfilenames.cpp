// SPDX-License-Identifier: GPL-3.0-or-later
#include "runfilenames.h"

#include <algorithm>

namespace quorvel {

namespace {
    // Builds file names by adding an ending to a stem, which goes in unchanged and unchecked.
    // Numbers pass through one zero-padding helper, so names with the same stem sort as text in
    // the order of time or sheet.
    std::string padded(std::int32_t number, std::size_t width)
    {
        std::string digits = std::to_string(number);
        // width is a minimum: 7 at width 2 gives "07", 123 stays whole. The test also keeps the
        // unsigned subtraction from wrapping.
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        return digits;
    }

    std::string joined(std::string_view stem, std::string_view tail)
    {
        std::string name(stem);
        name += tail;
        return name;
    }
}

std::string timestampedStem(const LocalTime& time)
{
    return "Quorvel-" + padded(time.year, 4) + padded(time.month, 2) + padded(time.day, 2) + "-" + padded(time.hour, 2)
        + padded(time.minute, 2) + padded(time.second, 2);
}

std::string runPdfName(std::string_view stem) { return joined(stem, ".pdf"); }

std::string sheetFileName(std::string_view stem, std::int32_t sheet, std::int32_t highestSheet)
{
    // Padded alike, the files of a run sort in sheet order wherever they are listed.
    const std::size_t width = std::max<std::size_t>(2, std::to_string(std::max(highestSheet, sheet)).size());
    // With highestSheet 120 the width is 3, so sheet 7 ends in "-007.pdf".
    return joined(stem, "-" + padded(sheet, width) + ".pdf");
}

std::string keyFileName(std::string_view stem) { return joined(stem, "-こたえ.pdf"); }

std::string runZipName(std::string_view stem) { return joined(stem, ".zip"); }

std::string runFileName(std::string_view stem) { return joined(stem, ".quorvel"); }

} // namespace quorvel
