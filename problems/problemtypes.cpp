// SPDX-License-Identifier: GPL-3.0-or-later
#include "problemtypes.h"

namespace quorvel {

std::optional<ProblemType> typeByHandler(std::string_view handler)
{
    for (ProblemType type : AllProblemTypes) {
        if (handlerName(type) == handler)
            return type;
    }
    return std::nullopt;
}

} // namespace quorvel
