// SPDX-License-Identifier: GPL-3.0-or-later
// Developer tool for sheet geometry and looks.
//
//   sheettool WIDTH HEIGHT COUNT on|off K R ROW [--header]
//       Prints what DrawProblem draws for cell (K, R) of a WIDTHxHEIGHT device-pixel page with COUNT
//       problems per sheet, then (answers on) what DrawAnswer draws, then (--header) what DrawHeader
//       draws, one operation a line. ROW is one problem as 16 comma-separated integers.
//
//   sheettool --render OUT.png|OUT.pdf [--count N] [--answers] [--rows FILE] [--sheets S] [--size WxH]
//       Draws whole sheets (header, every cell, answers) through the Qt surface. PDF pages are A4 at
//       600 dpi; PNG pages default to A4 at 150 dpi (1240x1754) on white, one sheet only. FILE holds
//       problem rows, 16 comma-separated integers a line, '#' lines skipped; without it a built-in set
//       of varied problems is used. Cells take the rows in order, cycling. Reports the CPU time spent
//       drawing and handing the pages over, and the file size, on stderr.
//
//   sheettool --run HANDLER --seed S --sheets N --count C --answers off|strip|key [--size WxH]
//             [--school-form [--grade G] [--class C]] [--large-print]
//             --trace | --render OUT.png|OUT.pdf | --files DIR --name NAME
//       Runs one generation of HANDLER seeded with S, as gentool does, and prints its N sheets of C
//       problems as the program would, with the answers off, in the strip, or on key pages after the
//       sheets; the page is WxH device pixels (A4 at 600 dpi unless given). --trace writes every page's
//       operations as the first form does, each page after a line "page P sheet K" or "page P key", and on
//       a key page "block K" before the operations of sheet K's block. --render draws the pages through
//       the Qt surface: OUT.pdf holds them all (A4 at 600 dpi), OUT.png becomes OUT-1.png, OUT-2.png ...
//       --school-form, --grade, --class and --large-print are the window's 「学校の形式」, its 学年 and 組,
//       and 「大きな字」. --files saves every sheet as a PDF of its own in DIR, as 「1 枚ずつのファイル」 does:
//       NAME-01.pdf ... and the key as NAME-こたえ.pdf, replacing files of those names.
//       With --keep DIR the run is also kept in DIR as the program keeps its runs, with where its sheets went;
//       its id goes to stderr. A run that cannot be kept fails with the system's reason.
//
//   sheettool --history [--folder DIR]
//       Lists the kept runs, newest first, one a line: id, start (UTC), handler, count x sheets, answers,
//       where the sheets went, and the sheets not known to be printed; then each entry named like a run that
//       cannot be read, with why: "unreadable NAME (REASON)", or "newer NAME (made by a newer Quorvel)".
//       DIR is the program's own folder of runs unless given.
//
//   sheettool --history-run ID [--folder DIR] --trace
//       Prints every page of kept run ID again, as it first came out, in the trace format of --run.

#include "draw.h"
#include "followup.h"
#include "generation.h"
#include "glyphset.h"
#include "offscreenapp.h"
#include "pagelayout.h"
#include "pdfdocument.h"
#include "pdffiles.h"
#include "printrun.h"
#include "qtsurface.h"
#include "random.h"
#include "recordingsurface.h"
#include "runhistory.h"
#include "runstore.h"
#include "tables.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace quorvel;

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: sheettool WIDTH HEIGHT COUNT on|off K R ROW [--header]\n"
        "       sheettool --render OUT.png|OUT.pdf [--count N] [--answers] [--rows FILE] [--sheets S] "
        "[--size WxH]\n"
        "       sheettool --run HANDLER --seed S --sheets N --count C --answers off|strip|key [--size WxH] "
        "[--school-form [--grade G] [--class C]] [--large-print] "
        "--trace|--render OUT.png|OUT.pdf|--files DIR --name NAME [--keep DIR]\n"
        "       sheettool --history [--folder DIR]\n"
        "       sheettool --history-run ID [--folder DIR] --trace\n");
    return 2;
}

std::optional<std::int32_t> parseInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<Problem> parseRow(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != Problem::SlotCount)
        return std::nullopt;
    Problem::Slots values {};
    for (int i = 0; i < Problem::SlotCount; ++i) {
        const auto value = parseInt(fields[i]);
        if (!value)
            return std::nullopt;
        values[static_cast<std::size_t>(i)] = *value;
    }
    return Problem::fromSlots(values);
}

bool isCount(std::int32_t count) { return isCountPerSheet(count); }

// Fractions, mixed numbers, whole numbers, improper first operands, three operands, and answers of
// one to four digits including the improper answer shapes.
std::vector<Problem> sampleRows()
{
    const std::vector<Problem::Slots> table {
        { 0, 1, 2, 0, 3, 4, 1, 0, 3, 8, 0, 0, 0, 0, 0, 0 },
        { 0, 37, 2, 5, 0, 0, 1, 92, 1, 2, 0, 0, 0, 0, 0, 0 },
        { 2, 1, 3, 1, 2, 7, 1, 3, 0, 1, 0, 0, 0, 0, 0, 0 },
        { 0, 5, 6, 3, 0, 0, 2, 0, 5, 18, 0, 0, 0, 0, 0, 0 },
        { 3, 0, 0, 0, 4, 5, 2, 3, 3, 4, 0, 0, 0, 0, 0, 0 },
        { 12, 3, 11, 0, 5, 9, 1, 6, 9, 11, 0, 0, 0, 0, 0, 0 },
        { 0, 2, 3, 0, 3, 4, 1, 0, 3, 5, 0, 5, 6, 2, 0, 0 },
        { 45, 7, 8, 23, 0, 0, 1, 1055, 1, 8, 0, 0, 0, 0, 0, 0 },
        { 0, 1, 97, 0, 1, 89, 1, 0, 1, 8633, 0, 0, 0, 0, 0, 0 },
        { 0, 4, 7, 3, 0, 0, 1, 0, 12, 7, 0, 0, 0, 0, 0, 0 },
        { 0, 11, 4, 4, 1, 3, 1, 0, 143, 12, 0, 0, 0, 0, 0, 0 },
        { 0, 25, 2, 5, 0, 0, 1, 0, 125, 2, 0, 0, 0, 0, 0, 0 },
        { 0, 7, 11, 0, 13, 17, 1, 0, 91, 187, 0, 0, 0, 0, 0, 0 },
        { 0, 97, 99, 0, 13, 14, 1, 0, 1261, 1386, 0, 0, 0, 0, 0, 0 },
        { 7, 0, 0, 0, 3, 8, 1, 2, 5, 8, 0, 0, 0, 0, 0, 0 },
        { 0, 9, 10, 0, 3, 5, 2, 1, 1, 2, 0, 0, 0, 0, 0, 0 },
        { 1, 1, 4, 2, 2, 3, 2, 0, 15, 32, 0, 0, 0, 0, 0, 0 },
        { 0, 3, 8, 0, 4, 9, 1, 0, 1, 6, 0, 3, 4, 2, 0, 0 },
        { 0, 15, 4, 0, 2, 5, 2, 9, 3, 8, 0, 0, 0, 0, 0, 0 },
        { 6, 0, 0, 0, 5, 12, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0 },
        { 0, 8, 15, 0, 5, 6, 2, 0, 16, 25, 0, 0, 0, 0, 0, 0 },
        { 3, 1, 2, 0, 4, 7, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0 },
        { 0, 9, 14, 0, 7, 12, 1, 0, 3, 8, 0, 0, 0, 0, 0, 0 },
        { 10, 2, 3, 4, 0, 0, 2, 2, 2, 3, 0, 0, 0, 0, 0, 0 },
        { 0, 1, 6, 0, 2, 9, 2, 0, 3, 4, 0, 0, 0, 0, 0, 0 },
        { 0, 5, 7, 2, 0, 0, 1, 1, 3, 7, 0, 2, 5, 1, 0, 0 },
        { 1, 5, 6, 1, 3, 8, 1, 2, 25, 48, 0, 0, 0, 0, 0, 0 },
        { 0, 13, 3, 0, 6, 7, 2, 5, 1, 18, 0, 0, 0, 0, 0, 0 },
        { 0, 4, 9, 0, 9, 10, 2, 0, 40, 81, 0, 0, 0, 0, 0, 0 },
        { 8, 0, 0, 0, 7, 10, 1, 5, 3, 5, 0, 0, 0, 0, 0, 0 },
    };
    std::vector<Problem> rows;
    for (const auto& s : table)
        rows.push_back(Problem::fromSlots(s));
    return rows;
}

std::optional<std::vector<Problem>> readRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::vector<Problem> rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto row = parseRow(line);
        if (!row) {
            std::fprintf(stderr, "sheettool: not a row of 16 integers: %s\n", qPrintable(line));
            return std::nullopt;
        }
        rows.push_back(*row);
    }
    return rows;
}

void drawSheet(const DrawContext& ctx, const std::vector<Problem>& rows, bool withAnswers, std::size_t& next)
{
    DrawHeader(ctx);
    for (std::int32_t k = 1; k <= ctx.layout.ColumnCount; ++k) {
        for (std::int32_t r = 1; r <= ctx.layout.RowCount; ++r) {
            const Problem& row = rows[next++ % rows.size()];
            DrawProblem(ctx, k, r, row);
            if (withAnswers)
                DrawAnswer(ctx, k, r, row);
        }
    }
}

int recordCell(const QStringList& args)
{
    if (args.size() < 7 || args.size() > 8 || (args.size() == 8 && args[7] != QLatin1String("--header")))
        return usage();
    const auto width = parseInt(args[0]);
    const auto height = parseInt(args[1]);
    const auto count = parseInt(args[2]);
    const auto k = parseInt(args[4]);
    const auto r = parseInt(args[5]);
    const auto row = parseRow(args[6]);
    const bool answersOn = args[3] == QLatin1String("on");
    if (!width || !height || !count || !k || !r || !row || (!answersOn && args[3] != QLatin1String("off")))
        return usage();
    if (*width <= 0 || *width > 100000 || *height <= 0 || *height > 100000 || !isCount(*count)) {
        std::fprintf(stderr, "sheettool: page sides must be 1..100000 and the count 5, 10, 20 or 30\n");
        return 2;
    }

    const PageLayout layout = ComputePageLayout(*width, *height, *count, answersOn);
    if (*k < 1 || *k > layout.ColumnCount || *r < 1 || *r > layout.RowCount) {
        std::fprintf(stderr, "sheettool: a sheet of %d problems has cells 1..%d, 1..%d\n", *count, layout.ColumnCount,
            layout.RowCount);
        return 2;
    }
    const GlyphTables glyphs; // the records name table and index; no picture is needed
    RecordingSurface surface;
    const DrawContext ctx { surface, layout, glyphs };
    DrawProblem(ctx, *k, *r, *row);
    if (answersOn)
        DrawAnswer(ctx, *k, *r, *row);
    if (args.size() == 8)
        DrawHeader(ctx);
    for (const std::string& op : surface.operations())
        std::printf("%s\n", op.c_str());
    return 0;
}

double cpuMilliseconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int render(const QStringList& args)
{
    QString out = args.value(1);
    std::int32_t count = 30;
    bool withAnswers = false;
    std::int32_t sheets = 1;
    QSize pngSize(1240, 1754);
    std::vector<Problem> rows = sampleRows();
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--answers")) {
            withAnswers = true;
        } else if (a == QLatin1String("--count") && i + 1 < args.size()) {
            const auto c = parseInt(args[++i]);
            if (!c || !isCount(*c))
                return usage();
            count = *c;
        } else if (a == QLatin1String("--sheets") && i + 1 < args.size()) {
            const auto s = parseInt(args[++i]);
            if (!s || *s < 1 || *s > 1000)
                return usage();
            sheets = *s;
        } else if (a == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            const auto w = parseInt(wh.value(0));
            const auto h = parseInt(wh.value(1));
            if (wh.size() != 2 || !w || !h || *w < 1 || *w > 20000 || *h < 1 || *h > 20000)
                return usage();
            pngSize = QSize(*w, *h);
        } else if (a == QLatin1String("--rows") && i + 1 < args.size()) {
            auto fileRows = readRows(args[++i]);
            if (!fileRows || fileRows->empty()) {
                std::fprintf(stderr, "sheettool: no rows read from %s\n", qPrintable(args[i]));
                return 1;
            }
            rows = std::move(*fileRows);
        } else {
            return usage();
        }
    }
    if (out.isEmpty())
        return usage();

    const GlyphSet glyphSet;
    GlyphTables glyphs;
    fillGlyphTables(glyphs, glyphSet);
    std::size_t next = 0;

    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        const double start = cpuMilliseconds();
        // Written whole or not at all, like the program's own PDFs.
        PdfDocument document(out, PdfDocument::Naming::Replace,
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        const PageSize page = document.pageSize();
        const PageLayout layout = ComputePageLayout(page.width, page.height, count, withAnswers);
        JobStatus status;
        for (std::int32_t sheet = 1; sheet <= sheets && status; ++sheet) {
            status = document.beginJob({});
            if (status) {
                drawSheet({ document.surface(), layout, glyphs }, rows, withAnswers, next);
                status = document.endJob();
            }
        }
        if (status)
            status = document.finish();
        if (!status) {
            std::fprintf(stderr, "sheettool: cannot write %s\n", qPrintable(out));
            return 1;
        }
        const double elapsed = cpuMilliseconds() - start;
        const qint64 bytes = QFileInfo(out).size();
        std::fprintf(stderr, "%d sheet(s) of %dx%d px: %.1f ms CPU, %lld bytes (%lld per sheet)\n", sheets,
            layout.PageWidth, layout.PageHeight, elapsed, static_cast<long long>(bytes),
            static_cast<long long>(bytes / sheets));
        return 0;
    }

    QImage image(pngSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const PageLayout layout = ComputePageLayout(image.width(), image.height(), count, withAnswers);
    QtSurface surface(painter);
    drawSheet({ surface, layout, glyphs }, rows, withAnswers, next);
    painter.end();
    if (!image.save(out)) {
        std::fprintf(stderr, "sheettool: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

// Forwards to a surface and counts the operations, so a trace can say where a key block starts.
class CountingSurface final : public DrawingSurface {
public:
    CountingSurface(DrawingSurface& surface, std::size_t& count)
        : m_surface(surface)
        , m_count(count)
    {
    }
    void stretchDraw(const GlyphRef& glyph, const PixelRect& rect) override
    {
        ++m_count;
        m_surface.stretchDraw(glyph, rect);
    }
    void setPenWidth(std::int32_t width) override
    {
        ++m_count;
        m_surface.setPenWidth(width);
    }
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
    {
        ++m_count;
        m_surface.line(x1, y1, x2, y2);
    }

private:
    DrawingSurface& m_surface;
    std::size_t& m_count;
};

// Draws as the program does, and notes of the page drawn last whether it is a key page and after how
// many of its operations each block begins. Every page is handed over right after it is drawn.
class TracingPainter final : public SheetPainter {
public:
    bool keyPage = false;
    std::vector<std::pair<std::size_t, std::int32_t>> blocks; // operations before the block, its sheet

    void drawHeader(const DrawContext& ctx) override
    {
        keyPage = false;
        m_drawn = 0;
        blocks.clear();
        counted(ctx, [&](const DrawContext& c) { SheetPainter::drawHeader(c); });
    }
    void drawSchoolHeader(const DrawContext& ctx, const SchoolHeader& header) override
    {
        keyPage = false;
        m_drawn = 0;
        blocks.clear();
        counted(ctx, [&](const DrawContext& c) { SheetPainter::drawSchoolHeader(c, header); });
    }
    void drawSheetNumber(const DrawContext& ctx, std::int32_t sheet) override
    {
        counted(ctx, [&](const DrawContext& c) { SheetPainter::drawSheetNumber(c, sheet); });
    }
    void drawProblem(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row) override
    {
        counted(ctx, [&](const DrawContext& c) { SheetPainter::drawProblem(c, k, r, row); });
    }
    void drawAnswer(const DrawContext& ctx, std::int32_t k, std::int32_t r, const Problem& row) override
    {
        counted(ctx, [&](const DrawContext& c) { SheetPainter::drawAnswer(c, k, r, row); });
    }
    void drawKeyTitle(const DrawContext& ctx, const KeyLayout& key) override
    {
        keyPage = true;
        m_drawn = 0;
        blocks.clear();
        counted(ctx, [&](const DrawContext& c) { SheetPainter::drawKeyTitle(c, key); });
    }
    void drawKeyBlock(
        const DrawContext& ctx, const KeyLayout& key, std::int32_t sheet, std::span<const Problem> rows) override
    {
        blocks.emplace_back(m_drawn, sheet);
        counted(ctx, [&](const DrawContext& c) { SheetPainter::drawKeyBlock(c, key, sheet, rows); });
    }

private:
    template <typename Draw> void counted(const DrawContext& ctx, Draw draw)
    {
        CountingSurface counting(ctx.surface, m_drawn);
        draw(DrawContext { counting, ctx.layout, ctx.glyphs });
    }
    std::size_t m_drawn = 0;
};

// Writes every page handed over as the trace describes.
class TraceTarget final : public PrintTarget {
public:
    TraceTarget(PageSize page, const TracingPainter& painter)
        : m_page(page)
        , m_painter(painter)
    {
    }
    PageSize pageSize() override { return m_page; }
    JobStatus beginJob(const PrintJob& job) override
    {
        m_job = job;
        m_surface.clear();
        return JobStatus::success();
    }
    DrawingSurface& surface() override { return m_surface; }
    JobStatus endJob() override
    {
        if (m_painter.keyPage)
            std::printf("page %d key\n", m_job.sheet);
        else
            std::printf("page %d sheet %d\n", m_job.sheet, m_job.sheet);
        const std::vector<std::string>& ops = m_surface.operations();
        auto block = m_painter.blocks.begin();
        for (std::size_t i = 0; i < ops.size(); ++i) {
            for (; block != m_painter.blocks.end() && block->first == i; ++block)
                std::printf("block %d\n", block->second);
            std::printf("%s\n", ops[i].c_str());
        }
        return JobStatus::success();
    }

private:
    PageSize m_page;
    const TracingPainter& m_painter;
    PrintJob m_job;
    RecordingSurface m_surface;
};

// Every page of a run as a PNG of its own: OUT-1.png, OUT-2.png ...
class PngPagesTarget final : public PrintTarget {
public:
    PngPagesTarget(PageSize page, QString stem)
        : m_page(page)
        , m_stem(std::move(stem))
    {
    }
    PageSize pageSize() override { return m_page; }
    JobStatus beginJob(const PrintJob& job) override
    {
        m_path = QStringLiteral("%1-%2.png").arg(m_stem).arg(job.sheet);
        m_image = QImage(m_page.width, m_page.height, QImage::Format_RGB32);
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_surface = std::make_unique<QtSurface>(*m_painter);
        return JobStatus::success();
    }
    DrawingSurface& surface() override { return *m_surface; }
    JobStatus endJob() override
    {
        m_surface.reset();
        m_painter.reset();
        if (!m_image.save(m_path))
            return JobStatus::failure(m_path.toStdString());
        return JobStatus::success();
    }

private:
    PageSize m_page;
    QString m_stem;
    QString m_path;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtSurface> m_surface;
};

int runAndPrint(const QStringList& args)
{
    std::optional<ProblemType> type;
    std::optional<std::uint64_t> seed;
    std::int32_t sheets = 1;
    std::int32_t count = 30;
    std::optional<AnswerPlacement> placement;
    PageSize page { 4961, 7016 };
    bool trace = false;
    QString out;
    SheetStyle style;
    std::optional<std::int32_t> grade;
    std::optional<std::int32_t> classNumber;
    QString filesFolder;
    QString filesName;
    QString keepIn;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--trace")) {
            trace = true;
        } else if (a == QLatin1String("--school-form")) {
            style.schoolForm = true;
        } else if (a == QLatin1String("--large-print")) {
            style.largePrint = true;
        } else if (!hasValue) {
            return usage();
        } else if (a == QLatin1String("--grade") || a == QLatin1String("--class")) {
            const auto n = parseInt(args[++i]);
            if (!n || *n < 1 || *n > 99)
                return usage();
            (a == QLatin1String("--grade") ? grade : classNumber) = *n;
        } else if (a == QLatin1String("--files")) {
            filesFolder = args[++i];
        } else if (a == QLatin1String("--name")) {
            filesName = args[++i];
        } else if (a == QLatin1String("--run")) {
            type = typeByHandler(args[++i].toStdString());
            if (!type) {
                std::fprintf(stderr, "sheettool: unknown handler %s\n", qPrintable(args[i]));
                return 2;
            }
        } else if (a == QLatin1String("--seed")) {
            bool ok = false;
            seed = args[++i].toULongLong(&ok);
            if (!ok)
                return usage();
        } else if (a == QLatin1String("--sheets")) {
            const auto n = parseInt(args[++i]);
            if (!n || *n < 0 || *n > 10000)
                return usage();
            sheets = *n;
        } else if (a == QLatin1String("--count")) {
            const auto c = parseInt(args[++i]);
            if (!c || !isCount(*c))
                return usage();
            count = *c;
        } else if (a == QLatin1String("--answers")) {
            const QString mode = args[++i];
            placement = mode == QLatin1String("off") ? std::optional(AnswerPlacement::Off)
                : mode == QLatin1String("strip")     ? std::optional(AnswerPlacement::Strip)
                : mode == QLatin1String("key")       ? std::optional(AnswerPlacement::Key)
                                                     : std::nullopt;
            if (!placement)
                return usage();
        } else if (a == QLatin1String("--size")) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            const auto w = parseInt(wh.value(0));
            const auto h = parseInt(wh.value(1));
            if (wh.size() != 2 || !w || !h || *w < 1 || *w > 100000 || *h < 1 || *h > 100000)
                return usage();
            page = { *w, *h };
        } else if (a == QLatin1String("--render")) {
            out = args[++i];
        } else if (a == QLatin1String("--keep")) {
            keepIn = args[++i];
        } else {
            return usage();
        }
    }
    // The grade and class belong to the school's form; the files need both a folder and a name.
    const int outputs = int(trace) + int(!out.isEmpty()) + int(!filesFolder.isEmpty());
    if (!type || !seed || !placement || outputs != 1 || ((grade || classNumber) && !style.schoolForm)
        || filesFolder.isEmpty() != filesName.isEmpty())
        return usage();
    style.grade = grade.value_or(0);
    style.classNumber = classNumber.value_or(0);

    ProblemTables& tables = programTables();
    Rng random(*seed);
    FixedAnswerLimits limits(DefaultDenominatorLimit, DefaultWholeLimit);
    runGeneration(tables, *type, random, limits);
    FixedPrintOptions options(sheets, count, *placement);
    options.setSheetStyle(style);

    // With --keep, the run as the window keeps it, whichever way it came out; a run that cannot be kept is a
    // failure of the tool, with the system's reason.
    const auto keepRun = [&](PrintRunResult& result, PrintTarget& target) {
        if (keepIn.isEmpty())
            return 0;
        KeptRun run;
        run.startedAt = QDateTime::currentMSecsSinceEpoch();
        run.type = *type;
        run.denominatorLimit = limits.denominatorLimit();
        run.wholeLimit = limits.wholeLimit();
        run.paper = trace || out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "" : "A4";
        run.page = target.pageSize();
        run.record = std::move(result.record);
        run.sheets.resize(static_cast<std::size_t>(run.record.sheetsDrawn()));
        std::vector<std::int32_t> order(run.sheets.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::int32_t>(i) + 1;
        noteDelivery(run, order, result, target.handedOver());
        const RunStore::Kept kept = RunStore(keepIn).keep(run);
        if (kept.id.isEmpty()) {
            std::fprintf(stderr, "sheettool: cannot keep the run in %s: %s\n", qPrintable(keepIn),
                qPrintable(qt_error_string(kept.error)));
            return 1;
        }
        std::fprintf(stderr, "kept %s\n", qPrintable(kept.id));
        return 0;
    };

    if (trace) {
        const GlyphTables glyphs; // the records name table and index; no picture is needed
        TracingPainter painter;
        TraceTarget target(page, painter);
        PrintRunResult result = printSheets(tables, target, glyphs, options, random, painter);
        return keepRun(result, target);
    }
    const GlyphSet glyphSet;
    GlyphTables glyphs;
    fillGlyphTables(glyphs, glyphSet);
    SheetPainter painter;
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    if (!filesFolder.isEmpty()) {
        // Absolute, as a kept run names where its sheets went.
        PdfFiles files(QFileInfo(filesFolder).absoluteFilePath(), filesName, sheets, a4);
        PrintRunHooks hooks;
        hooks.pageBegun = [&files](const RunPage& page) { files.pageBegins(page); };
        PrintRunResult result = printSheets(tables, files, glyphs, options, random, painter, hooks);
        if (!result.status) {
            std::fprintf(stderr, "sheettool: cannot write %s\n", result.status.device.c_str());
            return 1;
        }
        std::fprintf(stderr, "%d file(s) in %s\n", files.filesSaved(), qPrintable(filesFolder));
        return keepRun(result, files);
    }
    std::unique_ptr<PrintTarget> target;
    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        // All pages of the run in one PDF, A4 at 600 dpi.
        target = std::make_unique<PdfDocument>(QFileInfo(out).absoluteFilePath(), PdfDocument::Naming::Replace, a4);
    else if (out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        target = std::make_unique<PngPagesTarget>(page, out.chopped(4));
    else
        return usage();
    PrintRunResult result = printSheets(tables, *target, glyphs, options, random, painter);
    if (!result.status) {
        std::fprintf(stderr, "sheettool: cannot write %s\n", result.status.device.c_str());
        return 1;
    }
    std::fprintf(stderr, "%d sheet(s) and %d key page(s)\n", result.sheetsHandedOver, result.keyPagesHandedOver);
    return keepRun(result, *target);
}

// The folder of kept runs: --folder DIR, else the program's own, which is named after the program.
QString runFolder(const QStringList& args)
{
    const qsizetype at = args.indexOf(QLatin1String("--folder"));
    if (at >= 0 && at + 1 < args.size())
        return args[at + 1];
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    return keptRunsFolder();
}

const char* answersName(AnswerPlacement placement)
{
    switch (placement) {
    case AnswerPlacement::Off:
        return "off";
    case AnswerPlacement::Strip:
        return "strip";
    case AnswerPlacement::Key:
        break;
    }
    return "key";
}

const char* faultName(KeptRunFault fault)
{
    switch (fault) {
    case KeptRunFault::None:
        break;
    case KeptRunFault::Garbage:
        return "not a kept run";
    case KeptRunFault::Truncated:
        return "cut short or missing";
    case KeptRunFault::NewerVersion:
        return "made by a newer Quorvel";
    case KeptRunFault::Damaged:
        return "damaged";
    case KeptRunFault::TooLarge:
        return "larger than any kept run";
    case KeptRunFault::NotAFile:
        return "not a regular file";
    }
    return "unknown";
}

int listHistory(const QStringList& args)
{
    if (args.size() != 1 && (args.size() != 3 || args[1] != QLatin1String("--folder")))
        return usage();
    const RunListing listing = RunStore(runFolder(args)).list();
    for (const StoredRun& stored : listing.runs) {
        const KeptRun& run = stored.run;
        QStringList places;
        for (const std::string& place : run.places)
            places << QString::fromStdString(place);
        std::vector<int> unprinted;
        for (const std::int32_t sheet : run.sheetsNotDone())
            unprinted.push_back(sheet);
        std::printf("%s  %s  %s  %dx%zu  answers %s  to %s  unprinted %s\n", qPrintable(stored.id),
            qPrintable(QDateTime::fromMSecsSinceEpoch(run.startedAt, QTimeZone::utc()).toString(Qt::ISODate)),
            std::string(handlerName(run.type)).c_str(), run.record.countPerSheet, run.sheets.size(),
            answersName(run.record.placement), places.isEmpty() ? "-" : qPrintable(places.join(QLatin1Char(','))),
            unprinted.empty() ? "-" : qPrintable(sheetRanges(unprinted).remove(QLatin1Char(' '))));
    }
    for (const SkippedRun& skipped : listing.skipped) {
        if (skipped.fault == KeptRunFault::NewerVersion)
            std::printf("newer %s (made by a newer Quorvel)\n", qPrintable(skipped.name));
        else
            std::printf("unreadable %s (%s)\n", qPrintable(skipped.name), faultName(skipped.fault));
    }
    return 0;
}

int traceKeptRun(const QStringList& args)
{
    QStringList rest = args.mid(2);
    const bool trace = rest.removeAll(QLatin1String("--trace")) == 1;
    if (args.size() < 2 || !trace || (!rest.isEmpty() && (rest.size() != 2 || rest[0] != QLatin1String("--folder"))))
        return usage();
    KeptRunFault fault = KeptRunFault::None;
    const std::optional<KeptRun> run = RunStore(runFolder(args)).load(args[1], &fault);
    if (!run) {
        std::fprintf(stderr, "sheettool: cannot read kept run %s: %s\n", qPrintable(args[1]), faultName(fault));
        return 1;
    }
    std::vector<std::int32_t> sheets(static_cast<std::size_t>(run->record.sheetsDrawn()));
    for (std::size_t i = 0; i < sheets.size(); ++i)
        sheets[i] = static_cast<std::int32_t>(i) + 1;
    const GlyphTables glyphs;
    TracingPainter painter;
    TraceTarget target(run->page, painter);
    reprintSheets(run->record, sheets, target, glyphs, painter, {});
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    preferOffscreenPlatform();
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    if (!args.isEmpty() && args.first() == QLatin1String("--render"))
        return render(args);
    if (!args.isEmpty() && args.first() == QLatin1String("--run"))
        return runAndPrint(args);
    if (!args.isEmpty() && args.first() == QLatin1String("--history"))
        return listHistory(args);
    if (!args.isEmpty() && args.first() == QLatin1String("--history-run"))
        return traceKeptRun(args);
    return recordCell(args);
}
