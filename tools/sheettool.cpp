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

#include "draw.h"
#include "glyphset.h"
#include "offscreenapp.h"
#include "pagelayout.h"
#include "pdfdocument.h"
#include "qtsurface.h"
#include "recordingsurface.h"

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

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

using namespace quorvel;

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: sheettool WIDTH HEIGHT COUNT on|off K R ROW [--header]\n"
        "       sheettool --render OUT.png|OUT.pdf [--count N] [--answers] [--rows FILE] [--sheets S] "
        "[--size WxH]\n");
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

bool isCount(std::int32_t count) { return count == 5 || count == 10 || count == 20 || count == 30; }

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
            status = document.beginPage();
            if (status) {
                drawSheet({ document.surface(), layout, glyphs }, rows, withAnswers, next);
                status = document.endPage();
            }
        }
        if (status)
            status = document.commit();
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

} // namespace

int main(int argc, char* argv[])
{
    preferOffscreenPlatform();
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    if (!args.isEmpty() && args.first() == QLatin1String("--render"))
        return render(args);
    return recordCell(args);
}
