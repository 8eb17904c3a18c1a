#pragma once

#include "printtarget.h"

#include <QPageLayout>
#include <QString>

#include <memory>

class QPainter;
class QPdfWriter;

namespace quorvel {

class FileSink;
class QtSurface;

// The geometry of every sheet assumes 600 dpi: its 2-pixel bars would be hair-thin at 1200.
inline constexpr int PrintResolution = 600;

// A multi-page PDF that is either saved whole or not at all. It is written under a temporary name in
// its folder; every write is checked, and only a document whose every write, flush and close worked is
// renamed to its final name. Anything else removes the partial file and says why. Neither copyable
// nor movable: its painter draws into its writer.
class PdfDocument {
public:
    enum class Naming {
        Unique, // "stem.pdf", else "stem-2.pdf", "stem-3.pdf" …: never replaces a file
        Replace, // exactly the path given, replacing what is there (the user agreed to that)
    };

    PdfDocument(const QString& path, Naming naming, const QPageLayout& layout);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The printable area of a page in 600 dpi device pixels.
    PageSize pageSize() const;

    // Starts the next page (the first on the first call); its surface is valid until the next call.
    JobStatus beginPage();
    DrawingSurface& surface();
    // Whether everything written so far reached the file.
    JobStatus endPage();

    // Finishes the document and gives it its final name. After a failure nothing of it is left.
    JobStatus commit();
    // The final path once committed; empty before and after a failure.
    const QString& savedPath() const { return m_savedPath; }
    int pageCount() const { return m_pages; }

    // Quorvel-YYYYMMDD-HHMMSS.pdf of now in folder, the stem of Unique naming for saved sheets.
    static QString timestampedPath(const QString& folder);

private:
    JobStatus fail(FailureReason reason);
    // Drops the writer and removes the temporary file.
    void discard();
    JobStatus checkSink();

    QString m_path;
    Naming m_naming;
    QPageLayout m_layout;
    QString m_savedPath;
    int m_pages = 0;
    bool m_failed = false;
    // Destroyed surface first, file last.
    std::unique_ptr<FileSink> m_sink;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtSurface> m_surface;
};

} // namespace quorvel
