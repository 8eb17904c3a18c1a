// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdfdocument.h"

#include "filesink.h"
#include "qtsurface.h"
#include "runfilenames.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <csignal>

namespace quorvel {

namespace {
    // Maps an errno to the reason the user is told. An unlisted value, 0 included, becomes
    // WriteFailed.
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

}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

PdfDocument::PdfDocument(const QString& path, Naming naming, const QPageLayout& layout, FileSystem& files)
    : m_path(path)
    , m_naming(naming)
    , m_layout(layout)
    , m_files(files)
{
}

// A document that was never finished leaves nothing behind.
PdfDocument::~PdfDocument() { discard(); }

// Takes the chain apart from the drawing end, since each part uses the next: surface, painter,
// writer, sink. The painter is ended while its writer and sink still exist, because ending it can
// still write. Parts that were never made are skipped, so it can run at any stage and more than
// once.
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
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const LocalTime time { now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
        now.time().minute(), now.time().second() };
    return QDir(folder).filePath(QString::fromStdString(runPdfName(timestampedStem(time))));
}

PageSize PdfDocument::pageSize()
{
    const QRect printable = m_layout.paintRectPixels(PrintResolution);
    return { printable.width(), printable.height() };
}

// error 0: a failure the file did not report (the writer's own), unless the file knows better.
JobStatus PdfDocument::fail(int error)
{
    // The sink's error has to be read before discard destroys the sink. The failure is kept in
    // m_failure, which makes later calls return it at once.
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
    // A painter exists from the first page on, so its presence means that the document is open and
    // only needs another page. The old surface goes before the page changes, and the new page
    // starts with a fresh one.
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

// Valid only after a beginJob that succeeded: before that, and after a failure or finish, there is
// no surface to refer to.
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
    // Ending the painter makes the writer put out the rest of the PDF, so the file may be placed
    // only after that, with painter and writer gone. If ending fails, place is not called and the
    // file never gets its final name; fail then looks up the sink's own error.
    m_surface.reset();
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!ended || !m_sink->place(m_naming == Naming::Replace, m_savedPath))
        return fail(0);
    m_sink.reset();
    return JobStatus::success();
}

} // namespace quorvel
