// SPDX-License-Identifier: GPL-3.0-or-later
// Where a run goes: the file chosen at the click or in printer setup, the printer, or a new PDF when there
// is no printer; and the folder such PDFs land in.

#include "destination.h"
#include "fallbackfolder.h"
#include "printkit.h"
#include "printrun.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace quorvel;

namespace {

PrinterSettings a4Settings(const QString& outputFile = {})
{
    PrinterSettings s;
    s.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    s.outputFileName = outputFile;
    return s;
}

} // namespace

TEST(Destination, TheSaveAsChoiceThenTheSetupFileThenThePrinterThenANewPdf)
{
    struct Case {
        const char* name;
        const char* setupFile;
        std::optional<QString> saveAs;
        bool printerInstalled;
        Destination destination;
        const char* file; // the file the run would replace
        bool fallback; // sheets a printer refuses go to a PDF
    };
    const Case cases[] = {
        { "saved as, though a printer and a setup file exist", "/tmp/setup.pdf", "/tmp/chosen.pdf", true,
            Destination::File, "/tmp/chosen.pdf", false },
        { "the setup file, printer or not", "/tmp/setup.pdf", std::nullopt, false, Destination::File, "/tmp/setup.pdf",
            false },
        { "the printer, with a fallback", "", std::nullopt, true, Destination::Printer, "", true },
        { "no printer: a new PDF", "", std::nullopt, false, Destination::NoPrinterPdf, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingSpooler spooler;
        spooler.printerInstalled = c.printerInstalled;
        const DestinationPlan plan = planDestination(a4Settings(c.setupFile), c.saveAs, spooler, "/tmp");
        EXPECT_EQ(plan.destination, c.destination);
        EXPECT_EQ(plan.file, QString::fromUtf8(c.file));
        ASSERT_TRUE(plan.target);
        EXPECT_EQ(static_cast<bool>(plan.fallback), c.fallback);
    }
}

TEST(Destination, NoPrinterAndNoSheetsLeavesNoFile)
{
    test::OwnTables t;
    QTemporaryDir dir;
    test::RecordingSpooler spooler;
    spooler.printerInstalled = false;
    const DestinationPlan plan = planDestination(a4Settings(), std::nullopt, spooler, dir.path());
    Rng random(1);
    FixedPrintOptions options(0, 5, false);

    const PrintRunResult outcome = printSheets(*t, *plan.target, {}, options, random);

    EXPECT_TRUE(outcome.status.ok) << "nothing to save is no failure";
    EXPECT_EQ(outcome.savedFile, "");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(Destination, AFileThatCannotBeWrittenStopsTheRunAndIsNamed)
{
    test::OwnTables t;
    const PrinterSettings settings = a4Settings("/nonexistent-folder/sheets.pdf");
    test::RecordingSpooler spooler;
    const DestinationPlan plan = planDestination(settings, std::nullopt, spooler, {});
    Rng random(1);
    FixedPrintOptions options(3, 5, false);

    const PrintRunResult outcome = printSheets(*t, *plan.target, {}, options, random);

    EXPECT_FALSE(outcome.status.ok);
    EXPECT_EQ(outcome.status.device, settings.outputFileName.toStdString());
    EXPECT_EQ(outcome.sheetsHandedOver, 0);
    EXPECT_EQ(outcome.savedFile, "");
    EXPECT_TRUE(spooler.jobs.empty());
}

TEST(Destination, TheFallbackFolderIsNeverTheRootFolder)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray documents = qgetenv("XDG_DOCUMENTS_DIR");
    for (const char* value : { "", "/" }) {
        SCOPED_TRACE(std::string("HOME=") + value);
        qputenv("HOME", value);
        qunsetenv("XDG_DOCUMENTS_DIR");
        const QString folder = defaultFallbackFolder();
        EXPECT_FALSE(QDir(folder).isRoot()) << folder.toStdString();
        EXPECT_EQ(folder, QDir::tempPath());
    }
    qputenv("HOME", home);
    if (!documents.isEmpty())
        qputenv("XDG_DOCUMENTS_DIR", documents);

    QTemporaryDir fakeHome;
    qputenv("HOME", fakeHome.path().toLocal8Bit());
    EXPECT_EQ(defaultFallbackFolder(), fakeHome.path()) << "no Documents folder: the home folder";
    ASSERT_TRUE(QDir(fakeHome.path()).mkdir("Documents"));
    EXPECT_EQ(defaultFallbackFolder(), fakeHome.filePath("Documents"));
    qputenv("HOME", home);
}
