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
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {
    // A run's id is its file name without this ending: pathOf() puts it on, and keep() and list()
    // take it off with completeBaseName().
    const QString Suffix = QStringLiteral(".run");

    // Owns one open file, so that each early return of readRunFile() closes it. A negative number
    // stands for an open that failed and is left alone.
    class Descriptor {
    public:
        explicit Descriptor(int fd)
            : m_fd(fd)
        {
        }
        ~Descriptor()
        {
            if (m_fd >= 0)
                ::close(m_fd);
        }
        // Two copies would close the same number twice, and the second close could hit a file
        // opened under that number since.
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int fd() const { return m_fd; }

    private:
        int m_fd;
    };

    // The record's bytes as the file sink takes them, without a copy: they outlive the write.
    QByteArray asByteArray(const std::vector<std::uint8_t>& bytes)
    {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    std::optional<KeptRun> readRecord(const QString& path, KeptRunFault& fault, KeptRunPart part)
    {
        // readRunFile() writes fault only when it fails and tests it against None on the way,
        // while load() may pass a variable never set.
        fault = KeptRunFault::None;
        const std::optional<std::vector<std::uint8_t>> bytes = readRunFile(path, fault);
        return bytes ? decodeKeptRun(*bytes, &fault, part) : std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> readRunFile(const QString& path, KeptRunFault& fault)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    if (::stat(name.constData(), &status) != 0) {
        // A link to nothing is something else than a run gone.
        fault = ::lstat(name.constData(), &status) == 0 ? KeptRunFault::NotAFile : KeptRunFault::Truncated;
        return std::nullopt;
    }
    // Used on the name and again on the opened file. A file of exactly MaxKeptRunBytes still
    // passes.
    const auto checked = [&fault](const struct stat& file) {
        if (!S_ISREG(file.st_mode))
            fault = KeptRunFault::NotAFile;
        else if (file.st_size > MaxKeptRunBytes)
            fault = KeptRunFault::TooLarge;
        return S_ISREG(file.st_mode) && file.st_size <= MaxKeptRunBytes;
    };
    if (!checked(status))
        return std::nullopt;
    // O_NONBLOCK lets the open return at once if the name has become a FIFO since the stat,
    // O_NOCTTY keeps a terminal from becoming the program's own, and O_CLOEXEC keeps the file from
    // programs started meanwhile.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0) {
        fault = KeptRunFault::Truncated;
        return std::nullopt;
    }
    if (::fstat(file.fd(), &status) != 0 || !checked(status)) {
        // When fstat itself fails, checked() has not run and fault is still None; otherwise the
        // reason checked() gave stands.
        if (fault == KeptRunFault::None)
            fault = KeptRunFault::Truncated;
        return std::nullopt;
    }
    // A byte more than the bound, to tell a file that grew past it since.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t done = 0;
    // One read may bring less than was asked for, so reading goes on until the end of the file or
    // a full buffer. A file of 500 bytes gets a buffer of 501: the first 500 fill up, then a read
    // of 0 ends the loop.
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fault = KeptRunFault::Truncated;
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (done > static_cast<std::size_t>(MaxKeptRunBytes)) {
        fault = KeptRunFault::TooLarge;
        return std::nullopt;
    }
    // Cuts off the spare byte, and more if the file has shrunk since its size was taken.
    bytes.resize(done);
    return bytes;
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
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(m_folder).toStdString()), made);
    if (made)
        return { {}, made.value() };
    // UTC keeps names in the order of the starts when the local clock is set back. A start of
    // 946684800000 gives "20000101-000000000".
    const QString stem = QDateTime::fromMSecsSinceEpoch(run.startedAt, QTimeZone::utc())
                             .toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const std::vector<std::uint8_t> bytes = encodeKeptRun(run);
    // It could never be read back.
    if (static_cast<std::int64_t>(bytes.size()) > MaxKeptRunBytes)
        return { {}, EFBIG };
    const SavedFile saved = saveWhole(m_files, pathOf(stem), false, asByteArray(bytes));
    if (saved.error != 0)
        return { {}, saved.error, 0 };
    // The id comes from the path really written, which differs from the stem when that name was
    // taken.
    return { QFileInfo(saved.path).completeBaseName(), 0, static_cast<std::int64_t>(bytes.size()) };
}

RunStore::Kept RunStore::replace(const QString& id, const KeptRun& run)
{
    const std::vector<std::uint8_t> bytes = encodeKeptRun(run);
    // Checked before anything is written, so a record grown too large leaves the old file as it
    // was.
    if (static_cast<std::int64_t>(bytes.size()) > MaxKeptRunBytes)
        return { {}, EFBIG };
    const SavedFile saved = saveWhole(m_files, pathOf(id), true, asByteArray(bytes));
    if (saved.error != 0)
        return { {}, saved.error, 0 };
    return { id, 0, static_cast<std::int64_t>(bytes.size()) };
}

RunListing RunStore::list() const
{
    RunListing listing;
    // Every entry named like a run, whatever it is, so that one that is no file is named too.
    const QFileInfoList entries = QDir(m_folder).entryInfoList({ QStringLiteral("*") + Suffix },
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        KeptRunFault fault = KeptRunFault::None;
        // A summary is still read and checked to its last byte, so a file with damaged rows lands
        // in skipped and not in the list.
        std::optional<KeptRun> run = readRecord(entry.filePath(), fault, KeptRunPart::Summary);
        if (run)
            listing.runs.push_back({ entry.completeBaseName(), entry.size(), std::move(*run) });
        else
            listing.skipped.push_back({ entry.fileName(), fault });
    }
    // Newest first; names break ties in the order they were claimed.
    std::stable_sort(listing.runs.begin(), listing.runs.end(), [](const StoredRun& a, const StoredRun& b) {
        // With equal starts the greater name goes first: "20000101-000000000-2" comes before
        // "20000101-000000000".
        return a.run.startedAt != b.run.startedAt ? a.run.startedAt > b.run.startedAt : a.id > b.id;
    });
    return listing;
}

std::optional<KeptRun> RunStore::load(const QString& id, KeptRunFault* fault) const
{
    KeptRunFault ignored;
    return readRecord(pathOf(id), fault ? *fault : ignored, KeptRunPart::Whole);
}

// Reports nothing back: a file that could not be removed turns up again in the next list().
void RunStore::remove(const QString& id) { m_files.remove(QFile::encodeName(pathOf(id))); }

// Only names the runs and deletes nothing. With limits.runs at 100 and 102 small settled runs,
// indices 101 and 100 come back, in that order.
std::vector<QString> runsToDrop(const std::vector<StoredRun>& newestFirst, const HistoryLimits& limits)
{
    std::vector<KeptRunWeight> weights;
    weights.reserve(newestFirst.size());
    // Weights keep the order of newestFirst, so an index into one is an index into the other. A
    // summary is enough here, since it holds the sheets' fates that isSettled() looks at.
    for (const StoredRun& stored : newestFirst)
        weights.push_back({ stored.bytes, stored.run.isSettled() });
    std::vector<QString> dropped;
    for (const std::size_t i : runsToDrop(weights, limits))
        dropped.push_back(newestFirst[i].id);
    return dropped;
}

} // namespace quorvel
