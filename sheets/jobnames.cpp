// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobnames.h"

namespace quorvel {

// Builds job names by joining fixed text and decimal numbers, unpadded and exactly as the caller
// counts them.
std::string worksheetJobName(std::int32_t sheet, std::int32_t sheetCount)
{
    return "Quorvel worksheet " + std::to_string(sheet) + " of " + std::to_string(sheetCount);
}

// drawRunPages counts page within the key, not the run: after 3 sheets, run page 4 is passed as 1.
std::string keyJobName(std::int32_t page, std::int32_t pageCount)
{
    return "Quorvel answer key " + std::to_string(page) + " of " + std::to_string(pageCount);
}

} // namespace quorvel
