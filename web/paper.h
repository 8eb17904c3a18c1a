// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printtarget.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel {

// A paper the web edition offers, upright. The browser prints at the page's own size, so a page is the
// whole sheet of paper, in device pixels of a 600 dpi printer.
struct Paper {
    std::string_view id; // "a4": what the page keeps in its settings and names in the print style
    std::string_view name; // "A4", as the panel shows it
    std::string_view cssSize; // the CSS @page size keyword, upright
    std::int32_t width; // tenths of a millimetre
    std::int32_t height;
};

inline constexpr std::int32_t WebPrinterDpi = 600;

// A4, B5 (the Japanese B5 of school notebooks), A5, Letter.
std::span<const Paper> papers();

// The paper called id; A4 for any other id.
const Paper& paperById(std::string_view id);

// paper's page in device pixels at WebPrinterDpi, rounded to the nearest pixel; across swaps the sides.
PageSize pagePixels(const Paper& paper, bool across);

} // namespace quorvel
