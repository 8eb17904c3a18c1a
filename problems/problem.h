// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

// One problem: A op B (op2 C) = answer, as sixteen signed 32-bit slots in a fixed order.
// Each mixed number is (whole, numerator, denominator); a whole part shows when it is not 0 and a
// fraction part when its numerator is above 0. In sozai rows slots 10..13 hold four 0/1 marks instead
// of operand C and Op2. An all-zero row is empty.
struct Problem {
    std::int32_t AWhole = 0; // 0
    std::int32_t ANum = 0; // 1
    std::int32_t ADen = 0; // 2
    std::int32_t BWhole = 0; // 3
    std::int32_t BNum = 0; // 4
    std::int32_t BDen = 0; // 5
    std::int32_t Op = 0; // 6: 1 multiply, 2 divide
    std::int32_t AnsWhole = 0; // 7
    std::int32_t AnsNum = 0; // 8
    std::int32_t AnsDen = 0; // 9
    std::int32_t CWhole = 0; // 10 (ReducedMark in sozai)
    std::int32_t CNum = 0; // 11 (WholeOperandMark in sozai)
    std::int32_t CDen = 0; // 12 (WholePartMark in sozai)
    std::int32_t Op2 = 0; // 13: 0 none, 1 multiply, 2 divide (FractionWholeMark in sozai)
    std::int32_t Spare14 = 0; // 14
    std::int32_t Spare15 = 0; // 15

    static constexpr int SlotCount = 16;
    using Slots = std::array<std::int32_t, SlotCount>;

    friend bool operator==(const Problem&, const Problem&) = default;

    Slots toSlots() const
    {
        return { AWhole, ANum, ADen, BWhole, BNum, BDen, Op, AnsWhole, AnsNum, AnsDen, CWhole, CNum, CDen, Op2,
            Spare14, Spare15 };
    }
    static Problem fromSlots(const Slots& s)
    {
        return { s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14],
            s[15] };
    }
};

static_assert(sizeof(Problem) == Problem::SlotCount * sizeof(std::int32_t), "rows are copied and compared whole");

// How many problems a sheet holds: a sheet is laid out for these counts only.
inline constexpr std::array<std::int32_t, 4> CountsPerSheet { 5, 10, 20, 30 };

constexpr bool isCountPerSheet(std::int32_t count)
{
    for (const std::int32_t each : CountsPerSheet) {
        if (each == count)
            return true;
    }
    return false;
}

} // namespace quorvel
