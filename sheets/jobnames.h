// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// "Quorvel worksheet 2 of 3": the ASCII document name of a sheet's job.
std::string worksheetJobName(std::int32_t sheet, std::int32_t sheetCount);
// "Quorvel answer key 1 of 2": the document name of a key page's job.
std::string keyJobName(std::int32_t page, std::int32_t pageCount);

} // namespace quorvel
