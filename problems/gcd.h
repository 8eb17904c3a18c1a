// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

// Greatest common divisor for a >= 0, b >= 1 (gcd(0, b) = b): Euclid's remainder loop. On the
// machines at hand it beats the binary method, whose swap branch mispredicts half the time.
constexpr std::uint32_t gcd(std::uint32_t a, std::uint32_t b)
{
    for (;;) {
        const std::uint32_t r = a % b;
        a = b;
        b = r;
        if (r == 0)
            return a;
    }
}

// Drawn numerators and denominators never exceed 98, so reducing a drawn fraction is a table look-up.
inline constexpr int SmallGcdLimit = 99;

namespace detail {
    constexpr auto makeSmallGcdTable()
    {
        std::array<std::array<std::uint8_t, SmallGcdLimit>, SmallGcdLimit> table {};
        for (std::uint32_t a = 0; a < SmallGcdLimit; ++a) {
            for (std::uint32_t b = 1; b < SmallGcdLimit; ++b)
                table[a][b] = static_cast<std::uint8_t>(gcd(a, b));
        }
        return table;
    }
    inline constexpr auto SmallGcdTable = makeSmallGcdTable();
}

// gcd(n, d) for 0 <= n < 99 and 1 <= d < 99; gcd(n, d) = smallGcd(n % d, d) for any n >= 0.
constexpr std::int32_t smallGcd(std::int32_t n, std::int32_t d)
{
    return detail::SmallGcdTable[static_cast<std::size_t>(n)][static_cast<std::size_t>(d)];
}

} // namespace quorvel
