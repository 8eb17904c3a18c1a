#include "pdfdocument.h"

#include "qtsurface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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

    // Without this a file-size limit kills the program at the write that crosses it; ignored, the
    // write fails with EFBIG like any other full disk, and the document is reported as not saved.
    void ignoreFileSizeSignal()
    {
        static const bool ignored = [] {
            std::signal(SIGXFSZ, SIG_IGN);
            return true;
        }();
        (void)ignored;
    }
}

// The temporary file a document is written to, remembering the first error of any write. QPdfWriter
// itself never says whether its output arrived.
class FileSink final : public QIODevice {
public:
    // Creates a new file next to path, in the same folder so that the final rename stays on one disk.
    explicit FileSink(const QString& path)
    {
        QByteArray name = QFile::encodeName(path) + ".XXXXXX.part";
        m_fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        m_name = name;
        open(QIODevice::WriteOnly);
    }
    ~FileSink() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        discard();
    }

    bool isSequential() const override { return true; }
    int error() const { return m_error; }
    bool created() const { return !m_name.isEmpty(); }

    // Flushes the file to the disk and closes it; a disk that fills only now still counts.
    bool finish()
    {
        if (m_fd < 0)
            return false;
        if (::fsync(m_fd) != 0 && m_error == 0)
            m_error = errno;
        if (::close(m_fd) != 0 && m_error == 0)
            m_error = errno;
        m_fd = -1;
        QIODevice::close();
        return m_error == 0;
    }

    // Gives the finished file its final name. Unique naming claims a name without ever replacing a file:
    // the kernel refuses the rename if the name exists, and the next name is tried.
    bool moveTo(const QString& path, PdfDocument::Naming naming, QString& finalPath)
    {
        if (naming == PdfDocument::Naming::Replace) {
            if (::rename(m_name.constData(), QFile::encodeName(path).constData()) != 0)
                return m_error = errno, false;
            finalPath = path;
            m_name.clear();
            return true;
        }
        const QString stem = path.endsWith(QStringLiteral(".pdf")) ? path.chopped(4) : path;
        for (int n = 1; n < 1000; ++n) {
            const QString candidate = n == 1 ? stem + QStringLiteral(".pdf") : stem + QStringLiteral("-%1.pdf").arg(n);
            const QByteArray target = QFile::encodeName(candidate);
            int result = ::renameat2(AT_FDCWD, m_name.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
            if (result != 0 && errno == EINVAL) {
                // A file system without no-replace renames: a hard link claims the name just as well.
                result = ::link(m_name.constData(), target.constData());
                if (result == 0)
                    ::unlink(m_name.constData());
            }
            if (result == 0) {
                finalPath = candidate;
                m_name.clear();
                return true;
            }
            if (errno != EEXIST)
                return m_error = errno, false;
        }
        m_error = EEXIST;
        return false;
    }

    void discard()
    {
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
        m_name.clear();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0 || m_fd < 0)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(size - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                return -1;
            }
            done += n;
        }
        return size;
    }

private:
    int m_fd = -1;
    int m_error = 0;
    QByteArray m_name;
};

PdfDocument::PdfDocument(const QString& path, Naming naming, const QPageLayout& layout)
    : m_path(path)
    , m_naming(naming)
    , m_layout(layout)
{
    ignoreFileSizeSignal();
}

// A document that was never committed leaves nothing behind.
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

PageSize PdfDocument::pageSize() const
{
    const QRect printable = m_layout.paintRectPixels(PrintResolution);
    return { printable.width(), printable.height() };
}

JobStatus PdfDocument::fail(FailureReason reason)
{
    m_failed = true;
    discard();
    return JobStatus::failure(m_path.toStdString(), reason);
}

JobStatus PdfDocument::checkSink()
{
    if (m_sink->error() != 0)
        return fail(reasonOf(m_sink->error()));
    return JobStatus::success();
}

JobStatus PdfDocument::beginPage()
{
    if (m_failed)
        return JobStatus::failure(m_path.toStdString(), FailureReason::WriteFailed);
    if (m_painter) {
        m_surface.reset();
        if (!m_writer->newPage())
            return fail(FailureReason::WriteFailed);
        m_surface = std::make_unique<QtSurface>(*m_painter);
        ++m_pages;
        return checkSink();
    }

    m_sink = std::make_unique<FileSink>(m_path);
    if (!m_sink->created())
        return fail(reasonOf(m_sink->error()));
    m_writer = std::make_unique<QPdfWriter>(m_sink.get());
    m_writer->setResolution(PrintResolution);
    m_writer->setPageLayout(m_layout);
    m_writer->setCreator(QStringLiteral("Quorvel"));
    m_writer->setTitle(QStringLiteral("Quorvel worksheets"));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
        return fail(FailureReason::WriteFailed);
    m_surface = std::make_unique<QtSurface>(*m_painter);
    ++m_pages;
    return JobStatus::success();
}

DrawingSurface& PdfDocument::surface() { return *m_surface; }

JobStatus PdfDocument::endPage()
{
    if (m_failed)
        return JobStatus::failure(m_path.toStdString(), FailureReason::WriteFailed);
    return checkSink();
}

JobStatus PdfDocument::commit()
{
    if (m_failed || !m_painter)
        return JobStatus::failure(m_path.toStdString(), FailureReason::WriteFailed);
    m_surface.reset();
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!ended)
        return fail(FailureReason::WriteFailed);
    if (m_sink->error() != 0 || !m_sink->finish())
        return fail(reasonOf(m_sink->error()));
    if (!m_sink->moveTo(m_path, m_naming, m_savedPath))
        return fail(reasonOf(m_sink->error()));
    m_sink.reset();
    return JobStatus::success();
}

} // namespace quorvel
