// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetlist.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvel;

namespace quorvel {
inline void PrintTo(const SheetList& list, std::ostream* os)
{
    *os << "{";
    for (std::int32_t sheet : list.sheets)
        *os << " " << sheet;
    *os << " } error " << static_cast<int>(list.error);
}
}

namespace {

SheetList sheets(std::vector<std::int32_t> numbers) { return { std::move(numbers), SheetListError::None }; }

SheetList failed(SheetListError error) { return { {}, error }; }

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
        { "", 12, failed(SheetListError::Empty) },
        { " 、, ", 12, failed(SheetListError::Empty) },
        // Outside the sheets.
        { "0", 12, failed(SheetListError::OutOfRange) },
        { "3, 13", 12, failed(SheetListError::OutOfRange) },
        { "3-１３", 12, failed(SheetListError::OutOfRange) },
        { "99999999999999999999", 12, failed(SheetListError::OutOfRange) },
        { "1", 0, failed(SheetListError::OutOfRange) }, // no sheets at all
        // Running down.
        { "9-7", 12, failed(SheetListError::Reversed) },
        { "1, 9 〜 7", 12, failed(SheetListError::Reversed) },
        // Anything else.
        { "3a, 4", 12, failed(SheetListError::Unreadable) },
        { "3 a 4", 12, failed(SheetListError::Unreadable) },
        { "7-", 12, failed(SheetListError::Unreadable) },
        { "-3", 12, failed(SheetListError::Unreadable) },
        { "7-9-11", 12, failed(SheetListError::Unreadable) },
        { "3.5", 12, failed(SheetListError::Unreadable) },
        { "3;4", 12, failed(SheetListError::Unreadable) },
        { "３ー５", 12, failed(SheetListError::Unreadable) }, // a long-vowel mark, not a dash
        // The first fault in reading order is told.
        { "9-7, 13, x", 12, failed(SheetListError::Reversed) },
        { "x, 13", 12, failed(SheetListError::Unreadable) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readSheetList(QString::fromUtf8(c.text).toStdU16String(), c.sheetCount), c.expected);
    }
}

// The reader keeps apart what Qt's text fields call white space, and only that, as it did when it read
// them through Qt: every UTF-16 unit between 7 and 9, where a space or a comma keeps two sheets apart, a
// range mark joins them, and anything else spoils the list.
TEST(SheetList, KeepsSheetsApartByEveryWhiteSpaceQtKnows)
{
    for (char32_t unit = 0; unit <= 0xffff; ++unit) {
        const QChar c(static_cast<char16_t>(unit));
        const bool apart = c.isSpace() || c == u',' || c == u'、' || c == u'，';
        const std::u16string text { u'7', static_cast<char16_t>(unit), u'9' };
        const bool readApart = readSheetList(text, 12) == sheets({ 7, 9 });
        EXPECT_EQ(readApart, apart) << "U+" << std::hex << static_cast<std::uint32_t>(unit);
    }
}

// The list a history offers for a run's sheets reads back as those sheets, ascending and each once.
TEST(SheetList, WritesSheetsAsTheReaderReadsThem)
{
    const struct {
        std::vector<std::int32_t> sheets;
        const char* text;
        std::vector<std::int32_t> readBack;
    } cases[] = {
        { { 2 }, "2", { 2 } },
        { { 1, 2, 3 }, "1-3", { 1, 2, 3 } },
        { { 9, 3, 7, 8, 3 }, "3, 7-9", { 3, 7, 8, 9 } },
        { { 1, 3, 5, 6, 10 }, "1, 3, 5-6, 10", { 1, 3, 5, 6, 10 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sheetListText(c.sheets), c.text);
        EXPECT_EQ(readSheetList(QString::fromUtf8(c.text).toStdU16String(), 10), sheets(c.readBack));
    }
}
