#include "printrun.h"
#include "qtprinttarget.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quorvel;

namespace {

PrinterSettings a4Settings()
{
    PrinterSettings s;
    s.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    return s;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(QtPrintTarget, ChoosesFileThenPrinterThenTheNoPrinterFallback)
{
    PrinterSettings toFile = a4Settings();
    toFile.outputFileName = "/tmp/chosen.pdf";
    EXPECT_EQ(QtPrintTarget(toFile, true).destination(), QtPrintTarget::Destination::File);
    EXPECT_EQ(QtPrintTarget(toFile, false).destination(), QtPrintTarget::Destination::File);
    EXPECT_EQ(QtPrintTarget(a4Settings(), true).destination(), QtPrintTarget::Destination::Printer);
    EXPECT_EQ(QtPrintTarget(a4Settings(), false).destination(), QtPrintTarget::Destination::NoPrinterPdf);
}

TEST(QtPrintTarget, PageSizeIsThePrintableAreaAt600Dpi)
{
    QTemporaryDir dir;
    PrinterSettings settings = a4Settings();
    settings.outputFileName = dir.filePath("out.pdf");
    QtPrintTarget target(settings);

    const QRect printable = settings.pageLayout.paintRectPixels(600);
    EXPECT_EQ(target.pageSize(), (PageSize { printable.width(), printable.height() }));
    // 10 pt margins on A4: about 4792 x 6851 pixels, half what 1200 dpi would give.
    EXPECT_NEAR(target.pageSize().width, 4792, 2);
}

TEST(QtPrintTarget, FallbackNameHasTheTimeAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QDateTime time(QDate(2024, 3, 5), QTime(7, 8, 9));
    const QString taken = dir.filePath("Quorvel-20240305-070809.pdf");
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier sheets");
    }

    const QString second = QtPrintTarget::reservePdfFile(dir.path(), time);
    const QString third = QtPrintTarget::reservePdfFile(dir.path(), time);

    EXPECT_EQ(second, dir.filePath("Quorvel-20240305-070809-2.pdf"));
    EXPECT_EQ(third, dir.filePath("Quorvel-20240305-070809-3.pdf"));
    EXPECT_EQ(contents(taken), "earlier sheets");
    EXPECT_EQ(QtPrintTarget::reservePdfFile(dir.filePath("missing/folder"), time), QString());
}

TEST(QtPrintTarget, NoPrinterAndNoSheetsLeavesNoFile)
{
    test::OwnTables t;
    QTemporaryDir dir;
    QtPrintTarget target(a4Settings(), false, dir.path());
    Rng random(1);
    FixedPrintOptions options(0, 5, false);

    const PrintRunResult outcome = printSheets(*t, target, {}, options, random);

    EXPECT_TRUE(outcome.status.ok);
    EXPECT_EQ(outcome.fallbackFile, "");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(QtPrintTarget, AFileThatCannotBeWrittenStopsTheRunAndIsNamed)
{
    test::OwnTables t;
    t->clearMonai();
    t->ValidCount = 0;
    PrinterSettings settings = a4Settings();
    settings.outputFileName = "/nonexistent-folder/sheets.pdf";
    QtPrintTarget target(settings);
    Rng random(1);
    FixedPrintOptions options(3, 5, false);

    const PrintRunResult outcome = printSheets(*t, target, {}, options, random);

    EXPECT_FALSE(outcome.status.ok);
    EXPECT_EQ(outcome.status.device, settings.outputFileName.toStdString());
    EXPECT_EQ(outcome.sheetsPrinted, 0);
    EXPECT_EQ(outcome.fallbackFile, "");
}

TEST(QtPrintTarget, APrinterThatHasGoneAwayIsReportedNotReplacedByTheDefault)
{
    test::OwnTables t;
    t->clearMonai();
    t->ValidCount = 0;
    PrinterSettings settings = a4Settings();
    settings.printerName = "Quorvel-removed-printer";
    QtPrintTarget target(settings, true);
    Rng random(1);
    FixedPrintOptions options(2, 5, false);

    const PrintRunResult outcome = printSheets(*t, target, {}, options, random);

    EXPECT_FALSE(outcome.status.ok);
    EXPECT_EQ(outcome.status.device, QString("Quorvel-removed-printer").toStdString());
    EXPECT_EQ(outcome.sheetsPrinted, 0);
}
