// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The number fields of the panel, read and bounded as the window's spin fields are, and the words a run's
// sheet count is answered with. Plain values, so the web page calls them instead of repeating them.

// A field's bounds; minimum == maximum == 0 means no bounds (作成枚数), and text that is not a number reads
// as the minimum.
struct FieldBounds {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    bool isBounded() const { return minimum != 0 || maximum != 0; }
};

inline constexpr FieldBounds SheetCountField { 0, 0 }; // 作成枚数
inline constexpr FieldBounds LimitField { 20, 9999 }; // 答え最大分母, 答え最大整数
// 学年 and 組 of the school's form; 0 leaves the space blank on the sheet.
inline constexpr FieldBounds GradeField { 0, 6 };
inline constexpr FieldBounds ClassField { 0, 99 };
// 作成枚数 as kept from one visit to the next: a run needs one sheet at least and prints 9999 at most.
inline constexpr FieldBounds KeptSheetCountField { 1, 9999 };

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

inline constexpr std::int32_t MaxSheetCount = 9999;
// Above this many sheets a run asks first: a slip of the keyboard (400 for 40) should not print unasked.
inline constexpr std::int32_t SheetsWithoutAsking = 100;

SheetCountCheck checkSheetCount(std::int32_t sheets);

} // namespace quorvel
