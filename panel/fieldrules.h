// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The number fields of the panel, read and bounded as the window's spin fields are, and the words a run's
// sheet count is answered with. Plain values, so the web page calls them instead of repeating them.

// A field's bounds; minimum == maximum == 0 means no bounds, and text that is not a number reads as the
// minimum.
struct FieldBounds {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    bool isBounded() const { return minimum != 0 || maximum != 0; }
};

// The largest run of sheets: more is a slip of the keyboard, not a class's worth of sheets.
inline constexpr std::int32_t MaxSheetCount = 9999;
// Above this many sheets a run asks first: a slip of the keyboard (400 for 40) should not print unasked.
inline constexpr std::int32_t SheetsWithoutAsking = 100;

// 作成枚数, in the field and as kept from one visit to the next: a run needs one sheet at least.
inline constexpr FieldBounds SheetCountField { 1, MaxSheetCount };
inline constexpr std::int32_t DefaultSheetCount = 1; // at a first start
inline constexpr FieldBounds LimitField { 20, 9999 }; // 答え最大分母, 答え最大整数
// 学年 and 組 of the school's form; 0 leaves the space blank on the sheet.
inline constexpr FieldBounds GradeField { 0, 6 };
inline constexpr FieldBounds ClassField { 0, 99 };
inline constexpr std::int32_t DefaultSchoolNumber = 0; // 学年 and 組 at a first start: blank

// text (UTF-8, already in Unicode NFKC form, so full-width digits and minus are ASCII) read as a decimal
// integer with white space anywhere ignored; nothing when it is not one. A number too large to read reads
// as the nearest limit of long long.
std::optional<long long> readFieldText(std::string_view text);

// What the field holds while it is being typed in: the text read, beyond an int taken as the bound (or
// the int's limit in a field without bounds), not yet brought into the bounds.
std::int32_t typedFieldValue(const FieldBounds& bounds, std::string_view text);

// The value brought into the bounds, as the field shows it when it loses the focus.
std::int32_t clampedFieldValue(const FieldBounds& bounds, std::int32_t value);

// Whether a run of sheets may start: at once, after the teacher agrees to words, or not (words say why).
struct SheetCountCheck {
    enum class Verdict { Go, Ask, Refuse };
    Verdict verdict = Verdict::Go;
    std::string words; // UTF-8; empty for Go
};

SheetCountCheck checkSheetCount(std::int32_t sheets);

// 作成枚数 as typed when a run starts (text as readFieldText takes it). Text that is not a number asks for
// no sheets and is refused as 0 is, not read as the field's minimum: a stray letter must not print a sheet.
SheetCountCheck checkSheetCountText(std::string_view text);

// The question asked before that many sheets print (a new run, or sheets of a kept run printed again);
// nothing when they print unasked.
std::optional<std::string> manySheetsQuestion(std::int32_t sheets);

} // namespace quorvel
