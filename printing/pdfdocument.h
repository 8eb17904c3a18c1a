// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem.h"
#include "printresolution.h"
#include "printtarget.h"

#include <QPageLayout>
#include <QString>

#include <memory>

class QPainter;
class QPdfWriter;

namespace quorvel {

class FileSink;
class QtSurface;

// A step of the program's start, before any document is written: a write past a limit on the size of
// files (ulimit -f) then fails with EFBIG, and the document says FileTooLarge, instead of the kernel's
// SIGXFSZ killing the program. Process-wide; a second call changes nothing.
void ignoreFileSizeSignal();

// All sheets of a run as the pages of one PDF, one page per job, saved whole or not at all. The PDF is
// written into a file without a name in its folder, which the kernel drops if the program dies, even
// killed; where the file system cannot make one, into "name.pdf.XXXXXXXX.part" beside it instead (its name
// cut short where a long one would pass NAME_MAX). Every
// write is checked, and only a document whose every write, flush and close worked gets its final name
// (in finish). Anything else removes what was written and says why. A new file gets the mode the umask
// gives; a replaced one keeps its mode. Neither copyable nor movable: its painter draws into its writer.
class PdfDocument final : public PrintTarget {
public:
    enum class Naming {
        Unique, // "stem.pdf", else "stem-2.pdf", "stem-3.pdf" …: never replaces a file
        Replace, // exactly the path given, replacing what is there (the user agreed to that)
    };

    PdfDocument(const QString& path, Naming naming, const QPageLayout& layout, FileSystem& files = FileSystem::real());
    ~PdfDocument() override;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The printable area of a page in 600 dpi device pixels.
    PageSize pageSize() override;
    // Starts the next page (the first creates the file); its surface is valid until the next call.
    JobStatus beginJob(const PrintJob& job) override;
    DrawingSurface& surface() override;
    // Whether everything written so far reached the file.
    JobStatus endJob() override;
    // Finishes the document and gives it its final name. After a failure nothing of it is left, and
    // every later call answers with that failure. A document without a page makes no file.
    JobStatus finish() override;
    // The final path once finished; empty before, after a failure, and for a document without a page.
    std::string savedFile() const override { return m_savedPath.toStdString(); }
    int pageCount() const { return m_pages; }

    // Quorvel-YYYYMMDD-HHMMSS.pdf of now in folder, the stem of Unique naming for saved sheets.
    static QString timestampedPath(const QString& folder);

private:
    JobStatus fail(int error);
    // Drops the writer and what was written.
    void discard();
    JobStatus checkSink();

    QString m_path;
    Naming m_naming;
    QPageLayout m_layout;
    FileSystem& m_files;
    QString m_savedPath;
    int m_pages = 0;
    JobStatus m_failure;
    // Destroyed surface first, file last.
    std::unique_ptr<FileSink> m_sink;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtSurface> m_surface;
};

} // namespace quorvel
