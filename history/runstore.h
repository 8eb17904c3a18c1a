// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem.h"
#include "historylimits.h"
#include "keptrun.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel {

// A kept run as a list shows it: its file's name (the run's id), the file's size, and the run read as a
// summary (without its rows).
struct StoredRun {
    QString id;
    std::int64_t bytes = 0;
    KeptRun run;
};

// An entry named like a run that could not be read: its file name and why.
struct SkippedRun {
    QString name;
    KeptRunFault fault = KeptRunFault::None;
    friend bool operator==(const SkippedRun&, const SkippedRun&) = default;
};

// The runs of a folder, newest first, and the entries named like runs that this program cannot read.
struct RunListing {
    std::vector<StoredRun> runs;
    std::vector<SkippedRun> skipped;
};

// The folder of kept runs: one file per run, "yyyyMMdd-HHmmsszzz.run" of its start in UTC (with "-2" …
// when two programs start a run in the same millisecond), each written whole or not at all. The folder
// is made when the first run is kept. Only regular files of at most MaxKeptRunBytes are read: whatever
// else is found there under a run's name (a FIFO, a device, a folder, a link to none of them) is never
// opened for reading, so that no entry can block, flood or bloat the reader.
class RunStore {
public:
    explicit RunStore(QString folder, FileSystem& files = FileSystem::real());

    const QString& folder() const { return m_folder; }

    struct Kept {
        QString id; // empty on failure
        int error = 0; // the errno of the failure; EFBIG for a record larger than MaxKeptRunBytes
        std::int64_t bytes = 0; // the file's size
    };
    // A new file for run, never replacing another's.
    Kept keep(const KeptRun& run);
    // Writes run over the file id, in one step: a reader sees the old record or the new one.
    Kept replace(const QString& id, const KeptRun& run);
    RunListing list() const;
    // The whole run of file id, or why it cannot be read (a missing file is Truncated: nothing of it).
    std::optional<KeptRun> load(const QString& id, KeptRunFault* fault = nullptr) const;
    void remove(const QString& id);

private:
    QString pathOf(const QString& id) const;

    QString m_folder;
    FileSystem& m_files;
};

// The bytes of the file at path, if it is a regular file no larger than a record can be; else why not
// (Truncated for a file missing or unreadable). Its type and size are looked at before it is opened, so
// that a FIFO (whose open would wait for a writer for ever) or a device (whose reading never ends) is
// never opened, and again on what was opened, without waiting, in case the name was given to something
// else meanwhile.
std::optional<std::vector<std::uint8_t>> readRunFile(const QString& path, KeptRunFault& fault);

// Where the program keeps its runs: "runs" in the application's data folder
// (QStandardPaths::AppDataLocation), so the application must be named Quorvel by then.
QString keptRunsFolder();

// The ids of the runs to drop, oldest first, as runsToDrop of historylimits.h weighs them.
std::vector<QString> runsToDrop(const std::vector<StoredRun>& newestFirst, const HistoryLimits& limits);

} // namespace quorvel
