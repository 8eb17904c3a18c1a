// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheetrun.h"

namespace quorvel {

// The services of the program itself: the generation runs, message boxes, the progress window, the save
// dialog, the documents folder, the system's default printer and its printers; sheets go to printService.
RunServices systemRunServices(PrintService& printService);

} // namespace quorvel
