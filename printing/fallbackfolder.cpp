// SPDX-License-Identifier: GPL-3.0-or-later
#include "fallbackfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel {

QString defaultFallbackFolder()
{
    const auto usable = [](const QString& folder) {
        if (folder.isEmpty())
            return false;
        const QFileInfo info(folder);
        // With HOME unset or empty the home folder reads as "/", which is no place for a teacher's sheets.
        return info.isDir() && info.isWritable() && !QDir(folder).isRoot();
    };
    // writableLocation names ~/Documents even where no such folder exists.
    for (const QString& folder :
        { QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(), QDir::tempPath() }) {
        if (usable(folder))
            return folder;
    }
    return QDir::tempPath();
}

} // namespace quorvel
