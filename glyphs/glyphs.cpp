// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphs.h"

namespace quorvel {

QString glyphPath(const QString& name) { return QStringLiteral(":/glyphs/%1.svg").arg(name); }

} // namespace quorvel
