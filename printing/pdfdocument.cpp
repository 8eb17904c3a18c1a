// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdfdocument.h"

#include "qtsurface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>

namespace quorvel {

namespace {
    FailureReason reasonOf(int error)
    {
        switch (error) {
        case ENOSPC:
        case EDQUOT:
            return FailureReason::DiskFull;
        case EFBIG:
            return FailureReason::FileTooLarge;
        case EACCES:
        case EPERM:
        case EROFS:
            return FailureReason::NoPermission;
        default:
            return FailureReason::WriteFailed;
        }
    }

    // The path temporary names start with: path itself, or path with its file name cut short where a
    // long one leaves no room after it.
    QByteArray temporaryStem(const QByteArray& path)
    {
        // Any name the teacher may give (up to NAME_MAX bytes) leaves room for ".xxxxxxxx.part" after the stem.
        constexpr qsizetype Suffix = 14;
        const qsizetype nameStart = path.lastIndexOf('/') + 1;
        qsizetype end = path.size();
        if (end - nameStart + Suffix <= NAME_MAX)
            return path;
        end = nameStart + NAME_MAX - Suffix;
        // Never half a character: a UTF-8 continuation byte (10xxxxxx) is cut with the character it ends.
        while (end > nameStart && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80)
            --end;
        return path.left(end);
    }
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// The file a document is written to, remembering the first error of any write. QPdfWriter itself never
// says whether its output arrived.
class FileSink final : public QIODevice {
public:
    // Creates the file in the folder of path, so that naming it later stays on one disk.
    FileSink(FileSystem& files, const QString& path)
        : m_files(files)
        , m_path(QFile::encodeName(path))
    {
        int error = m_files.openUnnamed(QFile::encodeName(QFileInfo(path).path()), m_fd);
        if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)
            error = withTemporaryName([this](const QByteArray& name) { return m_files.createNew(name, m_fd); });
        if (error != 0) {
            m_fd = -1;
            m_error = error;
            return;
        }
        open(QIODevice::WriteOnly);
    }
    ~FileSink() override { discard(); }

    bool isSequential() const override { return true; }
    int error() const { return m_error; }
    bool created() const { return m_fd >= 0; }

    // Flushes the finished file to the disk and gives it its final name, or else leaves nothing of it.
    bool place(PdfDocument::Naming naming, QString& finalPath)
    {
        if (m_fd < 0 || m_error != 0)
            return false;
        const bool replace = naming == PdfDocument::Naming::Replace;
        if (replace)
            keepAccessOf(m_path);
        if (m_error == 0)
            m_error = m_files.sync(m_fd);
        if (m_error != 0)
            return false;

        QByteArray claimed; // a final name the unnamed file already holds
        if (m_named.isEmpty()) {
            // Linked under a temporary name first when replacing, so that the rename below swaps the
            // old file for the new one in one step.
            const auto link = [this](const QByteArray& name) { return m_files.linkUnnamed(m_fd, name); };
            m_error = replace ? withTemporaryName(link) : claimUniqueName(link, claimed);
            if (m_error != 0)
                return false;
        }
        m_error = m_files.close(m_fd);
        m_fd = -1;
        QIODevice::close();
        if (m_error != 0) {
            if (!claimed.isEmpty())
                m_files.remove(claimed);
            return false;
        }

        if (replace)
            m_error = m_files.rename(m_named, m_path, true);
        else if (claimed.isEmpty())
            m_error = claimUniqueName(
                [this](const QByteArray& name) { return m_files.rename(m_named, name, false); }, claimed);
        if (m_error != 0)
            return false;
        m_named.clear();
        finalPath = QFile::decodeName(replace ? m_path : claimed);
        return true;
    }

    void discard()
    {
        if (m_fd >= 0)
            m_files.close(m_fd);
        m_fd = -1;
        if (!m_named.isEmpty())
            m_files.remove(m_named);
        m_named.clear();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0 || m_fd < 0)
            return -1;
        m_error = m_files.write(m_fd, data, size);
        return m_error == 0 ? size : -1;
    }

private:
    // Tries fresh names beside the final one ("sheets.pdf.1f3a9c2e.part") until make takes one, which
    // becomes the file's temporary name.
    template <typename Make> int withTemporaryName(const Make& make)
    {
        const QByteArray stem = temporaryStem(m_path);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name
                = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".part";
            const int error = make(name);
            if (error == 0)
                m_named = name;
            if (error != EEXIST)
                return error;
        }
        return EEXIST;
    }

    // Claims the first free name of "stem.pdf", "stem-2.pdf" … without ever replacing a file: the kernel
    // refuses a name that exists, and the next one is tried.
    template <typename Claim> int claimUniqueName(const Claim& claim, QByteArray& claimed)
    {
        const QByteArray stem = m_path.endsWith(".pdf") ? m_path.chopped(4) : m_path;
        for (int n = 1; n < 1000; ++n) {
            const QByteArray name = n == 1 ? stem + ".pdf" : stem + '-' + QByteArray::number(n) + ".pdf";
            const int error = claim(name);
            if (error == 0)
                claimed = name;
            if (error != EEXIST)
                return error;
        }
        return EEXIST;
    }

    // A replaced file keeps its mode, and its group where we may give it (a folder shared by a group);
    // a group we are not in is no reason to keep the sheets from being saved.
    void keepAccessOf(const QByteArray& path)
    {
        struct stat old { };
        if (m_files.statusOf(path, old) != 0)
            return;
        m_files.setGroup(m_fd, old.st_gid);
        m_error = m_files.setMode(m_fd, old.st_mode & 07777);
    }

    FileSystem& m_files;
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    QByteArray m_named; // the file's temporary name, while it has one
};

PdfDocument::PdfDocument(const QString& path, Naming naming, const QPageLayout& layout, FileSystem& files)
    : m_path(path)
    , m_naming(naming)
    , m_layout(layout)
    , m_files(files)
{
}

// A document that was never finished leaves nothing behind.
PdfDocument::~PdfDocument() { discard(); }

void PdfDocument::discard()
{
    m_surface.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_sink.reset();
}

QString PdfDocument::timestampedPath(const QString& folder)
{
    return QDir(folder).filePath(
        QStringLiteral("Quorvel-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + ".pdf");
}

PageSize PdfDocument::pageSize()
{
    const QRect printable = m_layout.paintRectPixels(PrintResolution);
    return { printable.width(), printable.height() };
}

// error 0: a failure the file did not report (the writer's own), unless the file knows better.
JobStatus PdfDocument::fail(int error)
{
    if (error == 0 && m_sink)
        error = m_sink->error();
    m_failure = JobStatus::failure(m_path.toStdString(), reasonOf(error));
    discard();
    return m_failure;
}

JobStatus PdfDocument::checkSink()
{
    if (m_sink->error() != 0)
        return fail(m_sink->error());
    return JobStatus::success();
}

JobStatus PdfDocument::beginJob(const PrintJob&)
{
    if (!m_failure)
        return m_failure;
    if (m_painter) {
        m_surface.reset();
        if (!m_writer->newPage())
            return fail(0);
        m_surface = std::make_unique<QtSurface>(*m_painter);
        ++m_pages;
        return checkSink();
    }

    m_sink = std::make_unique<FileSink>(m_files, m_path);
    if (!m_sink->created())
        return fail(m_sink->error());
    m_writer = std::make_unique<QPdfWriter>(m_sink.get());
    m_writer->setResolution(PrintResolution);
    m_writer->setPageLayout(m_layout);
    m_writer->setCreator(QStringLiteral("Quorvel"));
    m_writer->setTitle(QStringLiteral("Quorvel worksheets"));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
        return fail(0);
    m_surface = std::make_unique<QtSurface>(*m_painter);
    ++m_pages;
    return JobStatus::success();
}

DrawingSurface& PdfDocument::surface() { return *m_surface; }

JobStatus PdfDocument::endJob()
{
    if (!m_failure)
        return m_failure;
    return checkSink();
}

JobStatus PdfDocument::finish()
{
    if (!m_failure)
        return m_failure;
    // A run stopped before its first page has nothing to save, which is no failure.
    if (!m_painter)
        return JobStatus::success();
    m_surface.reset();
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!ended || !m_sink->place(m_naming, m_savedPath))
        return fail(0);
    m_sink.reset();
    return JobStatus::success();
}

} // namespace quorvel
