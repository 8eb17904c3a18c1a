// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printrunresult.h"
#include "printtarget.h"

#include <functional>
#include <memory>

namespace quorvel {

// What a run may lean on besides its target.
struct PrintRunHooks {
    // Where the sheets go from the first one the target refuses: made when first needed. Without it a
    // refused sheet ends the run.
    std::function<std::unique_ptr<PrintTarget>()> fallback;
    // Told of every page delivered and asked before each whether to go on, the key's pages too; none
    // when null.
    RunProgress* progress = nullptr;
    // Told, on the run's thread, just before a page's job begins on the target (never the fallback's):
    // what the page holds, so a file per sheet can be named for it.
    std::function<void(const RunPage&)> pageBegun = nullptr;
};

} // namespace quorvel
