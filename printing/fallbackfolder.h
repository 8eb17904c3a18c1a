// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quorvel {

// Where sheets are saved when they cannot be printed: the documents folder, else the home folder, else
// the temporary folder; the first that exists and can be written. Never the root folder.
QString defaultFallbackFolder();

} // namespace quorvel
