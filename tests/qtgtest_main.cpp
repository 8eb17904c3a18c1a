// SPDX-License-Identifier: GPL-3.0-or-later
// main() for GoogleTest executables that need a Qt Gui application (pictures, printers) but never a
// display. Test discovery runs without ctest's environment, hence the offscreen default here.

#include "offscreenapp.h"
#include "pdfdocument.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    quorvel::preferOffscreenPlatform();
    quorvel::ignoreFileSizeSignal();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
