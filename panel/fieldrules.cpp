// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldrules.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace quorvel {

// Turns the text of a number field into a value and decides whether a run of that many sheets may
// start. readFieldText is the parser beneath typedFieldValue and checkSheetCountText;
// clampedFieldValue is a separate step that brings a value into its bounds. A run's count is
// checked unclamped, so 12000 is refused rather than turned into 9999.
std::optional<long long> readFieldText(std::string_view text)
{
    std::string folded;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            folded.push_back(c);
    }
    const std::size_t sign = !folded.empty() && (folded[0] == '-' || folded[0] == '+') ? 1 : 0;
    // Refuses empty text and a lone sign first, so folded has a first character when it is looked
    // at below.
    if (folded.size() == sign
        || !std::all_of(folded.begin() + static_cast<std::ptrdiff_t>(sign), folded.end(),
            [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const bool negative = folded[0] == '-';
    long long number = 0;
    // from_chars reads a leading minus but not a plus, so only a plus is stepped over.
    const char* first = folded.data() + (negative ? 0 : sign);
    const auto [end, error] = std::from_chars(first, folded.data() + folded.size(), number);
    // from_chars leaves number at 0 when the digits do not fit, so the limit has to be chosen by
    // the sign.
    if (error == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return number;
}

std::int32_t typedFieldValue(const FieldBounds& bounds, std::string_view text)
{
    const std::optional<long long> typed = readFieldText(text);
    if (!typed)
        return bounds.minimum;
    // Pasted digits beyond an int are meant as "very large", as typing 12000 into a field of 9999 is.
    const std::int32_t lowest = bounds.isBounded() ? bounds.minimum : std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = bounds.isBounded() ? bounds.maximum : std::numeric_limits<std::int32_t>::max();
    if (*typed < std::numeric_limits<std::int32_t>::min())
        return lowest;
    if (*typed > std::numeric_limits<std::int32_t>::max())
        return highest;
    return static_cast<std::int32_t>(*typed);
}

std::int32_t clampedFieldValue(const FieldBounds& bounds, std::int32_t value)
{
    // Without this test a field with no bounds, held as 0 and 0, would turn every value into 0.
    return bounds.isBounded() ? std::clamp(value, bounds.minimum, bounds.maximum) : value;
}

SheetCountCheck checkSheetCount(std::int32_t sheets)
{
    using enum SheetCountCheck::Verdict;
    if (sheets <= 0)
        return { Refuse, "作成枚数を 1 以上にしてください。" };
    if (sheets > MaxSheetCount)
        return { Refuse, "作成枚数は " + std::to_string(MaxSheetCount) + " 枚までにしてください。" };
    if (std::optional<std::string> question = manySheetsQuestion(sheets))
        return { Ask, std::move(*question) };
    return { Go, {} };
}

SheetCountCheck checkSheetCountText(std::string_view text)
{
    if (!readFieldText(text))
        return checkSheetCount(0);
    return checkSheetCount(typedFieldValue(SheetCountField, text));
}

std::optional<std::string> manySheetsQuestion(std::int32_t sheets)
{
    // 100 sheets print unasked and 101 ask.
    if (sheets <= SheetsWithoutAsking)
        return std::nullopt;
    return std::to_string(sheets) + " 枚印刷します。よろしいですか？";
}

} // namespace quorvel
