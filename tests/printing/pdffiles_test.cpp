// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdffiles.h"
#include "printkit.h"
#include "printrun.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));

TEST(PdfFiles, NamesPadTheSheetNumberForTheWholeRun)
{
    const struct {
        std::int32_t sheet, highest;
        const char* name;
    } cases[] = {
        { 1, 30, "/f/6-2-01.pdf" }, // two digits at least, so that 01..30 sort in order
        { 7, 7, "/f/6-2-07.pdf" }, { 5, 120, "/f/6-2-005.pdf" }, // as wide as the run's highest number
        { 120, 120, "/f/6-2-120.pdf" }, { 12, 9, "/f/6-2-12.pdf" }, // never cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfFiles::sheetPath(QStringLiteral("/f"), QStringLiteral("6-2"), c.sheet, c.highest),
            QString::fromUtf8(c.name));
    const std::vector<std::int32_t> sheets { 7, 2 };
    EXPECT_EQ(PdfFiles::paths(QStringLiteral("/f"), QStringLiteral("n"), sheets, 12, true),
        (QStringList {
            QStringLiteral("/f/n-07.pdf"), QStringLiteral("/f/n-02.pdf"), QStringLiteral("/f/n-こたえ.pdf") }));
    // Sheets again from a run of a hundred: padded as that run's were.
    EXPECT_EQ(PdfFiles::paths(QStringLiteral("/f"), QStringLiteral("n"), sheets, 100, false),
        (QStringList { QStringLiteral("/f/n-007.pdf"), QStringLiteral("/f/n-002.pdf") }));
}

// A disk that fills up at the n-th file made ready for its name.
class FillingDisk final : public FileSystem {
public:
    int fullAtSync = 0;
    int sync(int fd) override { return ++m_syncs == fullAtSync ? ENOSPC : FileSystem::sync(fd); }

private:
    int m_syncs = 0;
};

QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

PrintRunResult printInto(PdfFiles& files, std::int32_t sheets, AnswerPlacement placement)
{
    test::OwnTables t;
    test::fillMonaiTagged(*t, 40);
    FixedPrintOptions options(sheets, 5, placement);
    Rng random(1);
    SheetPainter painter;
    PrintRunHooks hooks;
    hooks.pageBegun = [&files](const RunPage& page) { files.pageBegins(page); };
    return printSheets(*t, files, {}, options, random, painter, hooks);
}

TEST(PdfFiles, EverySheetAFileOfItsOwnAndTheKeyOneMore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PdfFiles files(dir.path(), QStringLiteral("6年2組"), 3, a4);
    const PrintRunResult result = printInto(files, 3, AnswerPlacement::Key);
    EXPECT_TRUE(result.status.ok);
    EXPECT_EQ(result.sheetsHandedOver, 3);
    EXPECT_EQ(result.keyPagesHandedOver, 1);
    EXPECT_EQ(files.filesSaved(), 4);
    EXPECT_EQ(result.savedFile, dir.path().toStdString());
    EXPECT_EQ(filesIn(dir),
        (QStringList { QStringLiteral("6年2組-01.pdf"), QStringLiteral("6年2組-02.pdf"),
            QStringLiteral("6年2組-03.pdf"), QStringLiteral("6年2組-こたえ.pdf") }));
    for (const QString& name : filesIn(dir)) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("%PDF")) << qPrintable(name);
    }
}

TEST(PdfFiles, AFileThatCannotBeWrittenLeavesNothingAndTheFilesBeforeIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FillingDisk disk;
    disk.fullAtSync = 2;
    PdfFiles files(dir.path(), QStringLiteral("n"), 3, a4, disk);
    const PrintRunResult result = printInto(files, 3, AnswerPlacement::Off);
    EXPECT_FALSE(result.status.ok);
    EXPECT_EQ(result.status.reason, FailureReason::DiskFull);
    EXPECT_EQ(result.status.device, QDir(dir.path()).filePath(QStringLiteral("n-02.pdf")).toStdString());
    EXPECT_EQ(result.sheetsHandedOver, 1);
    EXPECT_EQ(files.filesSaved(), 1);
    // No part of the second file, and no third begun after it.
    EXPECT_EQ(filesIn(dir), QStringList { QStringLiteral("n-01.pdf") });
}

TEST(PdfFiles, ReprintedSheetsKeepTheirNumbersInTheirNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::OwnTables t;
    test::fillMonaiTagged(*t, 40);
    test::PrintLog log;
    test::RecordingTarget first(log);
    FixedPrintOptions options(12, 5, AnswerPlacement::Key);
    Rng random(1);
    const RunRecord record = printSheets(*t, first, {}, options, random).record;

    PdfFiles files(dir.path(), QStringLiteral("n"), record.sheetCount, a4);
    PrintRunHooks hooks;
    hooks.pageBegun = [&files](const RunPage& page) { files.pageBegins(page); };
    SheetPainter painter;
    const std::vector<std::int32_t> again { 7, 2 };
    const PrintRunResult result = reprintSheets(record, again, files, {}, painter, hooks);
    EXPECT_TRUE(result.status.ok);
    EXPECT_EQ(filesIn(dir),
        (QStringList { QStringLiteral("n-02.pdf"), QStringLiteral("n-07.pdf"), QStringLiteral("n-こたえ.pdf") }));
}

} // namespace
