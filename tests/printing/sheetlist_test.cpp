// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetlist.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel;

namespace quorvel {
inline void PrintTo(const SheetList& list, std::ostream* os)
{
    *os << "{";
    for (std::int32_t sheet : list.sheets)
        *os << " " << sheet;
    *os << " } error " << static_cast<int>(list.error) << " fault \"" << list.fault.toStdString() << "\"";
}
}

namespace {

SheetList sheets(std::vector<std::int32_t> numbers) { return { std::move(numbers), SheetListError::None, {} }; }

SheetList fault(SheetListError error, const char* text) { return { {}, error, QString::fromUtf8(text) }; }

} // namespace

TEST(SheetList, ReadsTheTeachersList)
{
    struct Case {
        const char* text;
        std::int32_t sheetCount;
        SheetList expected;
    };
    const Case cases[] = {
        // Read.
        { "3, 7-9", 12, sheets({ 3, 7, 8, 9 }) },
        { "３、７－９", 12, sheets({ 3, 7, 8, 9 }) }, // full-width digits, 「、」 and 「－」
        { "7〜9，3", 12, sheets({ 3, 7, 8, 9 }) },
        { "7～9 3", 12, sheets({ 3, 7, 8, 9 }) }, // the full-width tilde some input methods give for 〜
        { "7~9\u30003", 12, sheets({ 3, 7, 8, 9 }) }, // a full-width space apart
        { "7 - 9", 12, sheets({ 7, 8, 9 }) }, // spaces around the range mark
        { "5,5,4-6", 12, sheets({ 4, 5, 6 }) }, // ascending, each once
        { " ,12, ", 12, sheets({ 12 }) }, // separators at either end, and the last sheet
        { "1", 1, sheets({ 1 }) },
        { "7-7", 12, sheets({ 7 }) },
        { "007", 12, sheets({ 7 }) },
        // Nothing to read.
        { "", 12, fault(SheetListError::Empty, "") },
        { " 、, ", 12, fault(SheetListError::Empty, "") },
        // Outside the sheets, named as written.
        { "0", 12, fault(SheetListError::OutOfRange, "0") },
        { "3, 13", 12, fault(SheetListError::OutOfRange, "13") },
        { "3-１３", 12, fault(SheetListError::OutOfRange, "１３") },
        { "99999999999999999999", 12, fault(SheetListError::OutOfRange, "99999999999999999999") },
        { "1", 0, fault(SheetListError::OutOfRange, "1") }, // no sheets at all
        // Running down.
        { "9-7", 12, fault(SheetListError::Reversed, "9-7") },
        { "1, 9 〜 7", 12, fault(SheetListError::Reversed, "9 〜 7") },
        // Anything else, with the item it spoils.
        { "3a, 4", 12, fault(SheetListError::Unreadable, "3a") },
        { "3 a 4", 12, fault(SheetListError::Unreadable, "a") },
        { "7-", 12, fault(SheetListError::Unreadable, "7-") },
        { "-3", 12, fault(SheetListError::Unreadable, "-3") },
        { "7-9-11", 12, fault(SheetListError::Unreadable, "7-9-11") },
        { "3.5", 12, fault(SheetListError::Unreadable, "3.5") },
        { "3;4", 12, fault(SheetListError::Unreadable, "3;4") },
        { "３ー５", 12, fault(SheetListError::Unreadable, "３ー５") }, // a long-vowel mark, not a dash
        // The first fault in reading order is told.
        { "9-7, 13, x", 12, fault(SheetListError::Reversed, "9-7") },
        { "x, 13", 12, fault(SheetListError::Unreadable, "x") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readSheetList(QString::fromUtf8(c.text), c.sheetCount), c.expected);
    }
}
