// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quorvel {

// Resource path of a picture file of this folder, e.g. glyphPath("digit-7") -> ":/glyphs/digit-7.svg".
QString glyphPath(const QString& name);

} // namespace quorvel
