// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace quorvel {

// For programs that draw pictures and print but never show a window (the tests, sheettool, the
// benchmarks): unless QT_QPA_PLATFORM names a platform, Qt starts offscreen and needs no display.
// Call before the QGuiApplication is made.
inline void preferOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace quorvel
