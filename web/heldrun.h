// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "webrun.h"

namespace quorvel {

// The click's run the module holds for the page, made by the binding's run(); null before the first.
const WebRun* heldWebRun();

} // namespace quorvel
