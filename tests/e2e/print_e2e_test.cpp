// SPDX-License-Identifier: GPL-3.0-or-later
// Worksheets handed to the real print service through libcups. cups-pdf writes every job it receives as its own
// PDF into ~/PDF, named after the job title and id, so what the service received can be read back.

#include "cupsspooler.h"
#include "destination.h"
#include "glyphset.h"
#include "pagelayout.h"
#include "pdfdocument.h"
#include "printertarget.h"
#include "printkit.h"
#include "printrun.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

using namespace quorvel;

namespace {

// 40 rows, so the second sheet shuffles; row 1 is one half times three quarters = 3/8.
void fillFixtureRows(ProblemTables& tables)
{
    const Problem fixtures[] = {
        { 0, 1, 2, 0, 3, 4, 1, 0, 3, 8, 0, 0, 0, 0, 0, 0 },
        { 2, 1, 3, 0, 5, 7, 2, 3, 4, 15, 0, 0, 0, 0, 0, 0 },
        { 0, 5, 6, 4, 0, 0, 1, 3, 1, 3, 0, 0, 0, 0, 0, 0 },
        { 0, 1, 2, 0, 2, 3, 1, 0, 1, 4, 0, 3, 4, 1, 0, 0 },
    };
    test::fillMonaiCycling(tables, fixtures, 40);
}

struct GlyphFixture {
    GlyphSet set;
    GlyphTables tables;
    GlyphFixture() { fillGlyphTables(tables, set); }
};

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

struct PdfInfo {
    int pages = 0;
    QSizeF pageSizePt;
};

// Empty (pages 0) while the file is missing or still being written.
PdfInfo pdfInfo(const QString& path)
{
    const QString out = run("pdfinfo", { path });
    PdfInfo info;
    const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(out);
    const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(out);
    if (pages.hasMatch() && size.hasMatch()) {
        info.pages = pages.captured(1).toInt();
        info.pageSizePt = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    }
    return info;
}

void expectPaper(const PdfInfo& info, const QPageLayout& layout)
{
    const QSizeF paper = layout.fullRect(QPageLayout::Point).size();
    EXPECT_NEAR(info.pageSizePt.width(), paper.width(), 1.0);
    EXPECT_NEAR(info.pageSizePt.height(), paper.height(), 1.0);
}

// The files of the three-sheet jobs "Quorvel worksheet 1 of 3" ... in dir; those of other jobs (the
// window's end-to-end test prints two) are not this test's.
QSet<QString> filesIn(const QDir& dir)
{
    const QStringList names = dir.entryList({ "Quorvel_worksheet_?_of_3*.pdf" }, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// When the test ends, passed or failed, removes the files of its jobs that cups-pdf wrote meanwhile.
class NewSheetsRemover {
public:
    explicit NewSheetsRemover(const QDir& dir)
        : m_dir(dir)
        , m_before(filesIn(dir))
    {
    }
    NewSheetsRemover(const NewSheetsRemover&) = delete;
    NewSheetsRemover& operator=(const NewSheetsRemover&) = delete;
    ~NewSheetsRemover()
    {
        for (const QString& file : filesIn(m_dir) - m_before)
            EXPECT_TRUE(m_dir.remove(file)) << file.toStdString();
    }

    const QSet<QString>& before() const { return m_before; }

private:
    QDir m_dir;
    QSet<QString> m_before;
};

// Dark pixels of page 1 rendered at dpi inside a rectangle given in 600 dpi device pixels of the
// printable area, whose top left lies at origin on the paper.
class RenderedPage {
public:
    static constexpr int Dpi = 100;
    RenderedPage(const QString& pdf, QPoint origin)
        : m_origin(origin)
    {
        QTemporaryDir dir;
        run("pdftoppm",
            { "-r", QString::number(Dpi), "-gray", "-singlefile", "-f", "1", "-l", "1", pdf, dir.filePath("page") });
        m_image.load(dir.filePath("page.pgm"));
    }
    bool isNull() const { return m_image.isNull(); }
    int ink(int left, int top, int right, int bottom) const
    {
        const auto scale = [](int v) { return v * Dpi / PrintResolution; };
        const QPoint topLeft(scale(left + m_origin.x()), scale(top + m_origin.y()));
        const QPoint pastBottomRight(scale(right + m_origin.x()), scale(bottom + m_origin.y()));
        return test::inkCount(m_image, QRect(topLeft, pastBottomRight - QPoint(1, 1)), 128);
    }

private:
    QPoint m_origin;
    QImage m_image;
};

} // namespace

TEST(PrintService, ThreeSheetsAreThreeOnePageJobsWithTheProblemsInPlace)
{
    test::OwnTables t;
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), "PDF") << "start the print service: scripts/start-cups.sh";
    const QDir out(QDir::home().filePath("PDF"));
    const NewSheetsRemover remover(out);

    GlyphFixture glyphs;
    fillFixtureRows(*t);
    QPrinter printer; // as the program starts: the system default printer
    const PrinterSettings settings = PrinterSettings::from(printer);
    const QRect printable = settings.pageLayout.paintRectPixels(PrintResolution);
    CupsSpooler spooler;
    ASSERT_TRUE(spooler.hasPrinter());
    PrinterTarget target(settings, spooler);
    ASSERT_EQ(target.pageSize(), (PageSize { printable.width(), printable.height() }));
    Rng random(Rng::clockSeed());
    FixedPrintOptions options(3, 30, true);

    const PrintRunResult outcome = printSheets(*t, target, glyphs.tables, options, random);

    ASSERT_TRUE(outcome.status.ok) << outcome.status.device;
    EXPECT_EQ(outcome.sheetsHandedOver, 3);
    EXPECT_EQ(outcome.savedFile, "");

    // cups-pdf writes one file per job it received, named after the job title and id.
    QStringList sheets;
    const QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        sheets = (filesIn(out) - remover.before()).values();
        const bool complete = sheets.size() >= 3 && std::all_of(sheets.begin(), sheets.end(), [&](const QString& f) {
            return pdfInfo(out.filePath(f)).pages > 0;
        });
        if (complete)
            break;
        QThread::msleep(250);
    }
    std::sort(sheets.begin(), sheets.end());
    ASSERT_EQ(sheets.size(), 3) << "cups-pdf wrote " << sheets.join(", ").toStdString();
    for (int sheet = 1; sheet <= 3; ++sheet) {
        const QString& file = sheets[sheet - 1];
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(file.startsWith(QString("Quorvel_worksheet_%1_of_3").arg(sheet)));
        const PdfInfo info = pdfInfo(out.filePath(file));
        EXPECT_EQ(info.pages, 1);
        expectPaper(info, settings.pageLayout);
    }

    const RenderedPage page(out.filePath(sheets[0]), printable.topLeft());
    ASSERT_FALSE(page.isNull());
    const PageLayout layout = ComputePageLayout(printable.width(), printable.height(), 30, true);
    const int U = layout.GlyphHeight, V = layout.GlyphWidth;
    // Cell (1, 1): the circled number, then one half with its bar from CellLeft + V + V/4 on.
    const int cellLeft = layout.Margin, cellTop = layout.TopBand;
    EXPECT_GT(page.ink(cellLeft, cellTop + U - U / 6, cellLeft + V, cellTop + 2 * U - U / 6), 10);
    const int s = cellLeft + V + V / 4;
    EXPECT_GT(page.ink(s, cellTop, s + 2 * V, cellTop + 2 * U + U / 2), 10);
    // Its answer in the first slot of the strip.
    const int lineTop = layout.PageHeight - layout.BottomBand + U + U / 5;
    EXPECT_GT(page.ink(layout.Margin, lineTop, layout.Margin + V + 3 * layout.AnswerGlyphWidth,
                  lineTop + 3 * layout.AnswerGlyphHeight),
        10);
    // The space for the pupil's name between the brackets stays blank.
    const int middle = layout.PageWidth / 2;
    EXPECT_EQ(page.ink(middle + U, layout.Margin, layout.PageWidth - layout.Margin - U, layout.Margin + U), 0);
}

TEST(PrintService, FileOutputAndTheNoPrinterFallbackAreOneDocumentOfThreePages)
{
    test::OwnTables t;
    GlyphFixture glyphs;
    QTemporaryDir dir;
    FixedPrintOptions options(3, 30, true);

    {
        SCOPED_TRACE("output to a file chosen in the print dialog");
        fillFixtureRows(*t);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("chosen.pdf"));
        Rng random(1);

        CupsSpooler spooler;
        const PrinterSettings settings = PrinterSettings::from(printer);
        const DestinationPlan plan = planDestination(settings, std::nullopt, spooler, {});
        ASSERT_EQ(plan.destination, Destination::File);
        const PrintRunResult outcome = printSheets(*t, *plan.target, glyphs.tables, options, random);

        EXPECT_TRUE(outcome.status.ok);
        EXPECT_EQ(outcome.sheetsHandedOver, 3);
        EXPECT_EQ(outcome.savedFile, dir.filePath("chosen.pdf").toStdString());
        const PdfInfo info = pdfInfo(dir.filePath("chosen.pdf"));
        EXPECT_EQ(info.pages, 3);
        expectPaper(info, printer.pageLayout());
    }
    {
        SCOPED_TRACE("no printer on the system");
        fillFixtureRows(*t);
        QPrinter printer;
        const QDir folder(dir.filePath("documents"));
        ASSERT_TRUE(folder.mkpath("."));
        test::RecordingSpooler none;
        none.printerInstalled = false;
        const PrinterSettings settings = PrinterSettings::from(printer);
        const DestinationPlan plan = planDestination(settings, std::nullopt, none, folder.path());
        ASSERT_EQ(plan.destination, Destination::NoPrinterPdf);
        Rng random(2);

        const PrintRunResult outcome = printSheets(*t, *plan.target, glyphs.tables, options, random);

        EXPECT_TRUE(outcome.status.ok);
        EXPECT_EQ(outcome.sheetsHandedOver, 3);
        const QFileInfo saved(QString::fromStdString(outcome.savedFile));
        EXPECT_EQ(saved.absolutePath(), folder.absolutePath());
        EXPECT_TRUE(QRegularExpression(R"(^Quorvel-\d{8}-\d{6}\.pdf$)").match(saved.fileName()).hasMatch())
            << saved.fileName().toStdString();
        EXPECT_EQ(pdfInfo(QString::fromStdString(outcome.savedFile)).pages, 3);
    }
}
