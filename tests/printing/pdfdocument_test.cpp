#include "glyphset.h"
#include "pdfdocument.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace quorvel;

namespace {

const QPageLayout A4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));

// Pages busy enough (every glyph of the set, many times) that a few of them pass 32 KB.
JobStatus writePages(PdfDocument& document, int pages)
{
    static const GlyphSet glyphs;
    for (int page = 0; page < pages; ++page) {
        if (JobStatus status = document.beginPage(); !status)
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
        if (JobStatus status = document.endPage(); !status)
            return status;
    }
    return JobStatus::success();
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// A complete PDF ends with its trailer; a cut-off one does not.
bool isCompletePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    return data.startsWith("%PDF-") && data.trimmed().endsWith("%%EOF");
}

} // namespace

TEST(PdfDocument, SavesAllPagesUnderItsNameAndLeavesNothingElse)
{
    QTemporaryDir dir;
    PdfDocument document(dir.filePath("sheets.pdf"), PdfDocument::Naming::Unique, A4);
    ASSERT_TRUE(writePages(document, 3));
    ASSERT_TRUE(document.commit());

    EXPECT_EQ(document.savedPath(), dir.filePath("sheets.pdf"));
    EXPECT_EQ(document.pageCount(), 3);
    EXPECT_TRUE(isCompletePdf(document.savedPath()));
    EXPECT_EQ(filesIn(dir.path()), QStringList { "sheets.pdf" });
}

TEST(PdfDocument, UniqueNamingNeverReplacesAndReplaceNamingDoes)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath("sheets.pdf");
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier sheets");
    }
    for (const char* expected : { "sheets-2.pdf", "sheets-3.pdf" }) {
        PdfDocument document(taken, PdfDocument::Naming::Unique, A4);
        ASSERT_TRUE(writePages(document, 1));
        ASSERT_TRUE(document.commit());
        EXPECT_EQ(document.savedPath(), dir.filePath(expected));
    }
    QFile earlier(taken);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier sheets");
    earlier.close();

    PdfDocument replacing(taken, PdfDocument::Naming::Replace, A4);
    ASSERT_TRUE(writePages(replacing, 1));
    ASSERT_TRUE(replacing.commit());
    EXPECT_TRUE(isCompletePdf(taken));
}

TEST(PdfDocument, AFolderThatCannotBeWrittenSavesNothing)
{
    QTemporaryDir dir;
    PdfDocument document(dir.filePath("missing/sheets.pdf"), PdfDocument::Naming::Unique, A4);
    const JobStatus status = document.beginPage();
    EXPECT_FALSE(status);
    EXPECT_EQ(status.device, dir.filePath("missing/sheets.pdf").toStdString());
    EXPECT_FALSE(document.commit());
    EXPECT_TRUE(document.savedPath().isEmpty());
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST(PdfDocument, AnAbandonedDocumentLeavesNothingBehind)
{
    QTemporaryDir dir;
    {
        PdfDocument document(dir.filePath("sheets.pdf"), PdfDocument::Naming::Unique, A4);
        ASSERT_TRUE(writePages(document, 2));
    }
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

// Run only as the child of the next test, under a 32 KB file-size limit: writes 10 busy pages and
// reports through its exit code, 3 for "refused as too large, nothing left", anything else for not.
TEST(PdfDocument, ChildUnderFileSizeLimit)
{
    const QString folder = qEnvironmentVariable("QUORVEL_PDF_CHILD_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of WritesPastAFileSizeLimitFailWithoutKillingTheProgram";
    PdfDocument document(QDir(folder).filePath("sheets.pdf"), PdfDocument::Naming::Unique, A4);
    JobStatus status = writePages(document, 10);
    if (status)
        status = document.commit();
    const bool refused = !status && status.reason == FailureReason::FileTooLarge;
    std::_Exit(refused && filesIn(folder).isEmpty() ? 3 : 4);
}

TEST(PdfDocument, WritesPastAFileSizeLimitFailWithoutKillingTheProgram)
{
    QTemporaryDir dir;
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({ "--gtest_filter=PdfDocument.ChildUnderFileSizeLimit" });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVEL_PDF_CHILD_FOLDER", dir.path());
    child.setProcessEnvironment(env);
    child.setChildProcessModifier([] {
        const rlimit limit { 32 * 1024, 32 * 1024 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start();
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the file-size signal killed it";
    EXPECT_EQ(child.exitCode(), 3) << child.readAllStandardOutput().toStdString();
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}
