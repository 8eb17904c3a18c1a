// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem.h"
#include "printrun.h"
#include "printtarget.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>

namespace quorvel {

class PdfDocument;

// Every sheet of a run as a PDF of its own in one folder, so that each pupil can be sent theirs: sheet n as
// "name-01.pdf" (two digits, more when the run's highest number needs them), and the key's pages together
// as "name-こたえ.pdf". Each file is a PdfDocument, written whole or not at all; files finished stay when
// a later one fails. Files of those names are replaced: the run asks about them first (see paths).
class PdfFiles final : public PrintTarget {
public:
    // highestSheet: the run's highest sheet number, which sets the digits of every name.
    PdfFiles(QString folder, QString name, std::int32_t highestSheet, const QPageLayout& layout,
        FileSystem& files = FileSystem::real());
    ~PdfFiles() override;
    PdfFiles(const PdfFiles&) = delete;
    PdfFiles& operator=(const PdfFiles&) = delete;

    // What the next page holds, told through PrintRunHooks::pageBegun. Without it, page n is sheet n.
    void pageBegins(const RunPage& page) { m_next = page; }

    PageSize pageSize() override;
    JobStatus beginJob(const PrintJob& job) override;
    DrawingSurface& surface() override;
    // A sheet's file is finished here, and named.
    JobStatus endJob() override;
    // Finishes the key's file.
    JobStatus finish() override;
    // The folder, once a file is saved in it.
    std::string savedFile() const override;
    std::int32_t filesSaved() const { return m_saved; }

    // The file of sheet, and of the key.
    static QString sheetPath(const QString& folder, const QString& name, std::int32_t sheet, std::int32_t highestSheet);
    static QString keyPath(const QString& folder, const QString& name);
    // Every file a run of these sheets writes, the key's last when there is one.
    static QStringList paths(const QString& folder, const QString& name, std::span<const std::int32_t> sheets,
        std::int32_t highestSheet, bool withKey);

private:
    QString m_folder;
    QString m_name;
    std::int32_t m_highestSheet;
    QPageLayout m_layout;
    FileSystem& m_files;
    RunPage m_next;
    std::unique_ptr<PdfDocument> m_sheet; // the sheet being drawn
    std::unique_ptr<PdfDocument> m_key; // the key, open from its first page to finish
    PdfDocument* m_current = nullptr;
    std::int32_t m_saved = 0;
};

} // namespace quorvel
