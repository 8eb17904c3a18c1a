// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdffiles.h"

#include "pdfdocument.h"
#include "runfilenames.h"

#include <QDir>

#include <utility>

namespace quorvel {

PdfFiles::PdfFiles(
    QString folder, QString name, std::int32_t highestSheet, const QPageLayout& layout, FileSystem& files)
    : m_folder(std::move(folder))
    , m_name(std::move(name))
    , m_highestSheet(highestSheet)
    , m_layout(layout)
    , m_files(files)
{
}

// Defined here because the header only declares PdfDocument, and the unique_ptr members need the
// complete type to delete it.
PdfFiles::~PdfFiles() = default;

QString PdfFiles::sheetPath(const QString& folder, const QString& name, std::int32_t sheet, std::int32_t highestSheet)
{
    return QDir(folder).filePath(QString::fromStdString(sheetFileName(name.toStdString(), sheet, highestSheet)));
}

QString PdfFiles::keyPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(QString::fromStdString(keyFileName(name.toStdString())));
}

QStringList PdfFiles::paths(const QString& folder, const QString& name, std::span<const std::int32_t> sheets,
    std::int32_t highestSheet, bool withKey)
{
    // Uses the same sheetPath and keyPath as beginJob, so the names asked about are the names
    // written.
    QStringList result;
    for (const std::int32_t sheet : sheets)
        result << sheetPath(folder, name, sheet, highestSheet);
    if (withKey)
        result << keyPath(folder, name);
    return result;
}

PageSize PdfFiles::pageSize()
{
    // A document writes nothing before its first page.
    return PdfDocument(QString(), PdfDocument::Naming::Replace, m_layout, m_files).pageSize();
}

JobStatus PdfFiles::beginJob(const PrintJob& job)
{
    // Taking the page resets m_next, so an announcement counts for one job only. Without a new
    // one, keyPage and sheet do not apply and the job's own sheet number names the file.
    const RunPage page = std::exchange(m_next, RunPage {});
    if (page.keyPage > 0) {
        if (!m_key)
            m_key = std::make_unique<PdfDocument>(
                keyPath(m_folder, m_name), PdfDocument::Naming::Replace, m_layout, m_files);
        m_current = m_key.get();
    } else {
        const std::int32_t sheet = page.sheet > 0 ? page.sheet : job.sheet;
        m_sheet = std::make_unique<PdfDocument>(
            sheetPath(m_folder, m_name, sheet, m_highestSheet), PdfDocument::Naming::Replace, m_layout, m_files);
        // m_current owns nothing; it points at the sheet or key document until endJob clears it,
        // so surface and endJob need a beginJob before them.
        m_current = m_sheet.get();
    }
    return m_current->beginJob(job);
}

DrawingSurface& PdfFiles::surface() { return m_current->surface(); }

JobStatus PdfFiles::endJob()
{
    JobStatus status = m_current->endJob();
    // A sheet is one page, so its document is finished at once; the key stays open for further
    // pages. A sheet counts as saved only when finish succeeded, and the reset drops a failed one.
    if (m_current == m_sheet.get()) {
        if (status)
            status = m_sheet->finish();
        if (status)
            ++m_saved;
        m_sheet.reset();
    }
    m_current = nullptr;
    return status;
}

JobStatus PdfFiles::finish()
{
    // Sheets were finished in endJob, so a run without a key has nothing left to do.
    if (!m_key)
        return JobStatus::success();
    const JobStatus status = m_key->finish();
    if (status)
        ++m_saved;
    return status;
}

std::string PdfFiles::savedFile() const { return m_saved > 0 ? m_folder.toStdString() : std::string(); }

} // namespace quorvel
