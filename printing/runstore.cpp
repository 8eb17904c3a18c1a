// SPDX-License-Identifier: GPL-3.0-or-later
#include "runstore.h"

#include "filesink.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {
    const QString Suffix = QStringLiteral(".run");
}

QString keptRunsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/runs");
}

RunStore::RunStore(QString folder, FileSystem& files)
    : m_folder(std::move(folder))
    , m_files(files)
{
}

QString RunStore::pathOf(const QString& id) const { return QDir(m_folder).filePath(id + Suffix); }

RunStore::Kept RunStore::keep(const KeptRun& run)
{
    if (!QDir().mkpath(m_folder))
        return { {}, EACCES };
    const QString stem = QDateTime::fromMSecsSinceEpoch(run.startedAt, QTimeZone::utc())
                             .toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const QByteArray bytes = encodeKeptRun(run);
    const SavedFile saved = saveWhole(m_files, pathOf(stem), false, bytes);
    if (saved.error != 0)
        return { {}, saved.error, 0 };
    return { QFileInfo(saved.path).completeBaseName(), 0, bytes.size() };
}

RunStore::Kept RunStore::replace(const QString& id, const KeptRun& run)
{
    const QByteArray bytes = encodeKeptRun(run);
    const SavedFile saved = saveWhole(m_files, pathOf(id), true, bytes);
    if (saved.error != 0)
        return { {}, saved.error, 0 };
    return { id, 0, bytes.size() };
}

RunListing RunStore::list() const
{
    RunListing listing;
    const QFileInfoList files
        = QDir(m_folder).entryInfoList({ QStringLiteral("*") + Suffix }, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        std::optional<KeptRun> run;
        if (file.open(QIODevice::ReadOnly))
            run = decodeKeptRun(file.readAll(), nullptr, KeptRunPart::Summary);
        if (run)
            listing.runs.push_back({ info.completeBaseName(), info.size(), std::move(*run) });
        else
            listing.skipped.push_back(info.fileName());
    }
    // Newest first; names break ties in the order they were claimed.
    std::stable_sort(listing.runs.begin(), listing.runs.end(), [](const StoredRun& a, const StoredRun& b) {
        return a.run.startedAt != b.run.startedAt ? a.run.startedAt > b.run.startedAt : a.id > b.id;
    });
    return listing;
}

std::optional<KeptRun> RunStore::load(const QString& id, KeptRunFault* fault) const
{
    QFile file(pathOf(id));
    if (!file.open(QIODevice::ReadOnly)) {
        if (fault)
            *fault = KeptRunFault::Truncated;
        return std::nullopt;
    }
    return decodeKeptRun(file.readAll(), fault);
}

void RunStore::remove(const QString& id) { m_files.remove(QFile::encodeName(pathOf(id))); }

std::vector<QString> runsToDrop(const std::vector<StoredRun>& newestFirst, const HistoryLimits& limits)
{
    std::int64_t bytes = 0;
    for (const StoredRun& stored : newestFirst)
        bytes += stored.bytes;
    std::vector<bool> gone(newestFirst.size());
    std::vector<QString> dropped;
    const auto drop = [&](std::size_t i) {
        gone[i] = true;
        dropped.push_back(newestFirst[i].id);
        bytes -= newestFirst[i].bytes;
    };
    for (std::size_t i = newestFirst.size(); i-- > 0;) {
        if ((i >= limits.runs || bytes > limits.bytes) && newestFirst[i].run.isSettled())
            drop(i);
    }
    // Runs whose sheets no one follows any more (the program ended before the printer did) would
    // otherwise pile up for ever: the bytes bound holds for them too.
    for (std::size_t i = newestFirst.size(); i-- > 1 && bytes > limits.bytes;) {
        if (!gone[i])
            drop(i);
    }
    return dropped;
}

} // namespace quorvel
