// SPDX-License-Identifier: GPL-3.0-or-later
#include "printrunresult.h"

#include <algorithm>

namespace quorvel {

std::int32_t PrintRunResult::sheetOnPage(std::int32_t page) const
{
    // The last page of that number: one given up after 中止 is numbered again by the key.
    const auto found = std::find_if(
        pagesBegun.rbegin(), pagesBegun.rend(), [page](const RunPage& begun) { return begun.page == page; });
    return found != pagesBegun.rend() ? found->sheet : 0;
}

} // namespace quorvel
