// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphset.h"
#include "pdfdocument.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace quorvel;

namespace {

const QPageLayout A4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));

// Pages busy enough (every glyph of the set, many times) that a few of them pass 32 KB. afterFirstPage
// runs once the file holds the first page.
JobStatus writePages(PrintTarget& document, int pages, const std::function<void()>& afterFirstPage = {})
{
    static const GlyphSet glyphs;
    for (int page = 0; page < pages; ++page) {
        if (JobStatus status = document.beginJob({ "sheets", page + 1, pages }); !status)
            return status;
        DrawingSurface& surface = document.surface();
        for (int i = 0; i < 300; ++i) {
            const std::int32_t x = 100 + (i % 20) * 200;
            const std::int32_t y = 100 + (i / 20) * 400;
            surface.stretchDraw(
                { GlyphTable::Digit, i % 10, &glyphs.digit((i + page) % 10) }, { x, y, x + 95, y + 134 });
            surface.setPenWidth(2);
            surface.line(x, y + 140, x + 95, y + 140);
        }
        if (JobStatus status = document.endJob(); !status)
            return status;
        if (page == 0 && afterFirstPage)
            afterFirstPage();
    }
    return JobStatus::success();
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// Every file under folder, in subfolders too, relative to it.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// A complete PDF ends with its trailer; a cut-off one does not.
bool isCompletePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    return data.startsWith("%PDF-") && data.trimmed().endsWith("%%EOF");
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat statusOf(const QString& path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool canMakeUnnamedFiles(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The real file system, but for the faults a test asks for.
class FaultyFileSystem final : public FileSystem {
public:
    bool unnamedFiles = true; // false: like a file system without O_TMPFILE
    qint64 writeBudget = -1; // bytes that are written before every write fails with writeError; -1: all
    int writeError = 0;
    int syncError = 0;

    int openUnnamed(const QByteArray& folder, int& fd) override
    {
        return unnamedFiles ? FileSystem::openUnnamed(folder, fd) : EOPNOTSUPP;
    }
    int write(int fd, const char* data, qint64 size) override
    {
        if (writeBudget >= 0) {
            if (size > writeBudget)
                return writeError;
            writeBudget -= size;
        }
        return FileSystem::write(fd, data, size);
    }
    int sync(int fd) override { return syncError != 0 ? syncError : FileSystem::sync(fd); }
};

// The two ways a document reaches its file; every test of what is saved runs both.
struct Way {
    const char* name;
    bool unnamedFiles;
};
constexpr Way ways[] = {
    { "an unnamed file, named when complete", true },
    { "a temporary name, renamed when complete (no O_TMPFILE)", false },
};

// Takes from this thread what lets root write where a folder's mode forbids it, so that a read-only
// folder stops root too; given back when destroyed. Capabilities belong to each thread: the document
// writes on this one.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct lowered[2] = { m_saved[0], m_saved[1] };
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &m_header, lowered);
    }
    ~WithoutPermissionOverride() { ::syscall(SYS_capset, &m_header, m_saved); }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
};

// A limit on the size of the files this process writes (ulimit -f), root's included; lifted when
// destroyed. The program's start ignores the signal the kernel would kill it with.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        const rlimit lowered { bytes, m_saved.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
};

class Umask {
public:
    explicit Umask(mode_t mask)
        : m_saved(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_saved); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_saved;
};

} // namespace

// The longest names a folder takes too, whose temporary names would not fit beside them uncut.
TEST(PdfDocument, SavesAllPagesUnderItsNameAndLeavesNothingElse)
{
    const QString names[] = {
        QStringLiteral("sheets.pdf"), QString(251, QLatin1Char('a')) + ".pdf", // 255 bytes
        QString(83, QChar(0x3042)) + ".pdf", // 「あ」 × 83: 253 bytes
    };
    for (const Way& way : ways) {
        for (const QString& name : names) {
            for (const auto naming : { PdfDocument::Naming::Unique, PdfDocument::Naming::Replace }) {
                SCOPED_TRACE(std::string(way.name) + ", " + std::to_string(QFile::encodeName(name).size()) + " bytes");
                QTemporaryDir dir;
                FaultyFileSystem files;
                files.unnamedFiles = way.unnamedFiles;
                PdfDocument document(dir.filePath(name), naming, A4, files);
                ASSERT_TRUE(writePages(document, 3));
                ASSERT_TRUE(document.finish());

                EXPECT_EQ(document.savedFile(), dir.filePath(name).toStdString());
                EXPECT_EQ(document.pageCount(), 3);
                EXPECT_TRUE(isCompletePdf(dir.filePath(name)));
                EXPECT_EQ(filesIn(dir.path()), QStringList { name });
            }
        }
    }
}

TEST(PdfDocument, UniqueNamingNeverReplacesAndReplaceNamingDoes)
{
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        FaultyFileSystem files;
        files.unnamedFiles = way.unnamedFiles;
        const QString taken = dir.filePath("sheets.pdf");
        writeFile(taken, "earlier sheets");
        for (const char* expected : { "sheets-2.pdf", "sheets-3.pdf" }) {
            PdfDocument document(taken, PdfDocument::Naming::Unique, A4, files);
            ASSERT_TRUE(writePages(document, 1));
            ASSERT_TRUE(document.finish());
            EXPECT_EQ(document.savedFile(), dir.filePath(expected).toStdString());
        }
        EXPECT_EQ(contentsOf(taken), "earlier sheets");

        PdfDocument replacing(taken, PdfDocument::Naming::Replace, A4, files);
        ASSERT_TRUE(writePages(replacing, 1));
        ASSERT_TRUE(replacing.finish());
        EXPECT_EQ(replacing.savedFile(), taken.toStdString());
        EXPECT_TRUE(isCompletePdf(taken));
        EXPECT_EQ(filesIn(dir.path()), (QStringList { "sheets-2.pdf", "sheets-3.pdf", "sheets.pdf" }));
    }
}

TEST(PdfDocument, AFailedReplacementLeavesTheEarlierFileAsItWas)
{
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        const QString earlier = dir.filePath("sheets.pdf");
        writeFile(earlier, "earlier sheets");
        FaultyFileSystem files;
        files.unnamedFiles = way.unnamedFiles;
        files.syncError = ENOSPC;
        PdfDocument document(earlier, PdfDocument::Naming::Replace, A4, files);
        ASSERT_TRUE(writePages(document, 2));
        EXPECT_FALSE(document.finish());
        EXPECT_EQ(contentsOf(earlier), "earlier sheets");
        EXPECT_EQ(filesIn(dir.path()), QStringList { "sheets.pdf" });
    }
}

// Abandoned part-way, or finished without a page (a run stopped before its first): no file, and the
// empty one is no failure.
TEST(PdfDocument, AnAbandonedOrEmptyDocumentLeavesNothingBehind)
{
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        FaultyFileSystem files;
        files.unnamedFiles = way.unnamedFiles;
        {
            PdfDocument document(dir.filePath("sheets.pdf"), PdfDocument::Naming::Unique, A4, files);
            ASSERT_TRUE(writePages(document, 2));
        }
        EXPECT_TRUE(filesIn(dir.path()).isEmpty());

        PdfDocument empty(dir.filePath("sheets.pdf"), PdfDocument::Naming::Replace, A4, files);
        EXPECT_TRUE(empty.finish());
        EXPECT_EQ(empty.savedFile(), "");
        EXPECT_TRUE(filesIn(dir.path()).isEmpty());
    }
}

namespace {

// Where a row's document is written: folder, a fresh folder inside root, with what the row does to it.
// The row's faults are undone, first the last, when it is destroyed.
struct Surroundings {
    QTemporaryDir root;
    QString folder = root.filePath("sheets");
    FaultyFileSystem files;
    std::function<void()> afterFirstPage;
    std::vector<std::function<void()>> undo;

    Surroundings() { QDir(root.path()).mkdir("sheets"); }
    ~Surroundings() { undoFaults(); }
    void undoFaults()
    {
        while (!undo.empty()) {
            undo.back()();
            undo.pop_back();
        }
    }
};

struct FailureCase {
    const char* name;
    FailureReason reason;
    void (*makeFault)(Surroundings&);
};

// Real faults wherever they can be made as any user, root included; a full disk cannot be made without
// mounting a small file system, which takes privileges, so it comes from the file-system seam.
const FailureCase failureCases[] = {
    { "a folder that refuses writing, to root as well", FailureReason::NoPermission,
        [](Surroundings& s) {
            ::chmod(QFile::encodeName(s.folder).constData(), 0555);
            auto withoutOverride = std::make_shared<WithoutPermissionOverride>();
            s.undo.push_back([withoutOverride]() mutable { withoutOverride.reset(); });
        } },
    { "a disk that fills while pages are written", FailureReason::DiskFull,
        [](Surroundings& s) {
            s.files.writeBudget = 20 * 1024;
            s.files.writeError = ENOSPC;
        } },
    { "a quota that is reached only at the flush", FailureReason::DiskFull,
        [](Surroundings& s) { s.files.syncError = EDQUOT; } },
    { "a limit on the size of files (ulimit -f)", FailureReason::FileTooLarge,
        [](Surroundings& s) {
            auto limit = std::make_shared<FileSizeLimit>(32 * 1024);
            s.undo.push_back([limit]() mutable { limit.reset(); });
        } },
    // No reason of its own: the teacher is told the file could not be written, and where.
    { "a folder that is gone before the first page", FailureReason::WriteFailed,
        [](Surroundings& s) { QDir(s.folder).removeRecursively(); } },
    { "a folder removed while pages are written", FailureReason::WriteFailed,
        [](Surroundings& s) { s.afterFirstPage = [folder = s.folder] { QDir(folder).removeRecursively(); }; } },
};

} // namespace

TEST(PdfDocument, EachFailureSaysWhyAndLeavesNoFile)
{
    for (const Way& way : ways) {
        for (const FailureCase& row : failureCases) {
            SCOPED_TRACE(std::string(way.name) + ": " + row.name);
            Surroundings s;
            s.files.unnamedFiles = way.unnamedFiles;
            row.makeFault(s);
            const QString path = QDir(s.folder).filePath("sheets.pdf");
            PdfDocument document(path, PdfDocument::Naming::Unique, A4, s.files);
            JobStatus status = writePages(document, 10, s.afterFirstPage);
            if (status)
                status = document.finish();
            s.undoFaults();

            EXPECT_FALSE(status);
            EXPECT_EQ(status.reason, row.reason);
            EXPECT_EQ(status.device, path.toStdString());
            EXPECT_EQ(document.savedFile(), "");
            EXPECT_EQ(filesUnder(s.root.path()), QStringList {});
        }
    }
}

namespace {

struct ModeCase {
    const char* name;
    mode_t umask;
    mode_t earlier; // the mode of a sheets.pdf already there; 0: none
    PdfDocument::Naming naming;
    const char* saved;
    mode_t expected;
};

const ModeCase modeCases[] = {
    { "a new file under umask 022 is readable by all", 022, 0, PdfDocument::Naming::Unique, "sheets.pdf", 0644 },
    { "a new file under umask 077 is its owner's alone", 077, 0, PdfDocument::Naming::Unique, "sheets.pdf", 0600 },
    { "a new name beside a shared file follows the umask", 077, 0644, PdfDocument::Naming::Unique, "sheets-2.pdf",
        0600 },
    { "a replaced shared file stays shared under umask 077", 077, 0644, PdfDocument::Naming::Replace, "sheets.pdf",
        0644 },
    { "a replaced group-writable file stays so under umask 022", 022, 0664, PdfDocument::Naming::Replace, "sheets.pdf",
        0664 },
    { "a replaced private file stays private under umask 022", 022, 0600, PdfDocument::Naming::Replace, "sheets.pdf",
        0600 },
};

// A group the file of a test may be given other than its own (any group to root, else one we are also
// in), so that keeping a replaced file's group is seen; our own when there is none.
gid_t otherGroup()
{
    if (::geteuid() == 0)
        return 65534;
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid())
            return groups[i];
    }
    return ::getegid();
}

} // namespace

TEST(PdfDocument, ANewFileGetsTheUmasksModeAndAReplacedOneKeepsItsOwn)
{
    for (const Way& way : ways) {
        for (const ModeCase& row : modeCases) {
            SCOPED_TRACE(std::string(way.name) + ": " + row.name);
            QTemporaryDir dir;
            const QString path = dir.filePath("sheets.pdf");
            gid_t group = ::getegid();
            if (row.earlier != 0) {
                writeFile(path, "earlier sheets");
                ::chmod(QFile::encodeName(path).constData(), row.earlier);
                if (::chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), otherGroup()) == 0)
                    group = otherGroup();
            }
            FaultyFileSystem files;
            files.unnamedFiles = way.unnamedFiles;
            Umask umask(row.umask);
            PdfDocument document(path, row.naming, A4, files);
            ASSERT_TRUE(writePages(document, 1));
            ASSERT_TRUE(document.finish());

            const QString saved = dir.filePath(row.saved);
            ASSERT_EQ(document.savedFile(), saved.toStdString());
            EXPECT_EQ(statusOf(saved).st_mode & 07777, row.expected);
            if (row.naming == PdfDocument::Naming::Replace) {
                EXPECT_EQ(statusOf(saved).st_gid, group);
            }
        }
    }
}

// Run only as the child of the next test: writes pages until it is killed, and says on its standard
// output when the first pages are in the file.
TEST(PdfDocument, ChildWritingUntilKilled)
{
    const QString folder = qEnvironmentVariable("QUORVEL_PDF_CHILD_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of AProcessKilledWhileWritingLeavesNoFile";
    PdfDocument document(QDir(folder).filePath("sheets.pdf"), PdfDocument::Naming::Unique, A4);
    writePages(document, 3);
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    for (;;) {
        if (!writePages(document, 1))
            std::_Exit(4);
    }
}

TEST(PdfDocument, AProcessKilledWhileWritingLeavesNoFile)
{
    QTemporaryDir dir;
    if (!canMakeUnnamedFiles(dir.path()))
        GTEST_SKIP() << "the temporary folder's file system has no unnamed files (O_TMPFILE)";
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({ "--gtest_filter=PdfDocument.ChildWritingUntilKilled" });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVEL_PDF_CHILD_FOLDER", dir.path());
    child.setProcessEnvironment(env);
    child.start();
    QByteArray said;
    while (!said.contains("writing\n") && child.waitForReadyRead(60000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("writing\n")) << said.toStdString();

    child.kill();
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "it was meant to be writing still";
    EXPECT_EQ(filesIn(dir.path()), QStringList {});
}
