// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper.h"

#include <array>
#include <utility>

namespace quorvel {

namespace {
    // Holds the table of papers and turns a paper's sides from tenths of a millimetre into printer
    // pixels. Lookups return references into this constant table, so they stay valid.
    constexpr std::array<Paper, 4> Papers { {
        { "a4", "A4", "A4", 2100, 2970 },
        { "b5", "B5", "JIS-B5", 1820, 2570 },
        { "a5", "A5", "A5", 1480, 2100 },
        { "letter", "Letter", "letter", 2159, 2794 },
    } };

    // Rounded, as a printer driver gives a page of 210 mm as 4961 pixels at 600 dpi.
    std::int32_t toPixels(std::int32_t tenthsMm)
    {
        constexpr std::int64_t TenthsMmPerInch = 254;
        // Adding half the divisor rounds to nearest: 2970 gives 1782127 / 254 = 7016, where plain
        // division gives 7015. The product is taken in 64 bits.
        return static_cast<std::int32_t>(
            (tenthsMm * std::int64_t { WebPrinterDpi } + TenthsMmPerInch / 2) / TenthsMmPerInch);
    }
}

std::span<const Paper> papers() { return Papers; }

const Paper& paperById(std::string_view id)
{
    for (const Paper& paper : Papers) {
        if (paper.id == id)
            return paper;
    }
    // The fallback is by position, so A4 must stay first.
    return Papers[0];
}

PageSize pagePixels(const Paper& paper, bool across)
{
    PageSize page { toPixels(paper.width), toPixels(paper.height) };
    // Swapped after rounding, so both orientations have the same two lengths.
    if (across)
        std::swap(page.width, page.height);
    return page;
}

} // namespace quorvel
