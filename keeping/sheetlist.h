// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Why a list of sheet numbers could not be read.
enum class SheetListError {
    None,
    Empty, // no number at all
    Unreadable, // a character that is no digit, separator or range mark, or a range without both ends
    OutOfRange, // 0, or a number beyond the sheets there are (however long)
    Reversed, // a range that runs down: 9-7
};

// Sheet numbers as read from the teacher's list: ascending, each once, all within 1..sheetCount. When the
// list cannot be read, sheets is empty and error says why.
struct SheetList {
    std::vector<std::int32_t> sheets;
    SheetListError error = SheetListError::None;
    friend bool operator==(const SheetList&, const SheetList&) = default;
};

// Reads a list such as "3, 7-9": numbers and ranges in ASCII or full-width digits, apart by commas
// (「,」「、」「，」) or spaces, a range's ends joined by 「-」「－」「〜」「～」 or 「~」 with or without spaces
// around it. The first fault in reading order is the one told. No sheet is within 1..sheetCount when
// sheetCount is 0 or less. text is UTF-16, as the window's fields and the web page's strings hold it.
SheetList readSheetList(std::u16string_view text, std::int32_t sheetCount);

// Sheet numbers as the teacher would write them, ascending, each once, neighbours joined as a range:
// "2, 5-7", which readSheetList reads back.
std::string sheetListText(std::span<const std::int32_t> sheets);

} // namespace quorvel
