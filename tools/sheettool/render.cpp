// SPDX-License-Identifier: GPL-3.0-or-later
// --render: whole sheets of given rows through the Qt surface, to look at and to time.
#include "verbs.h"

#include "draw.h"
#include "glyphset.h"
#include "pagelayout.h"
#include "pdfdocument.h"
#include "picturetarget.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QTextStream>

#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

using namespace quorvel;

namespace sheettool {

namespace {

    // Fractions, mixed numbers, whole numbers, improper first operands, three operands, and answers of
    // one to four digits including the improper answer shapes.
    std::vector<Problem> sampleRows()
    {
        // Thirty rows, as many as the default count of problems on a sheet. Every row must fill
        // its slots in the order Problem::fromSlots expects.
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

    // Gives nullopt when the file cannot be opened or a line is malformed, and an empty list when
    // it holds only blank lines and comments. The caller must check for both, as drawSheet cannot
    // work without rows.
    std::optional<std::vector<Problem>> readRows(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return std::nullopt;
        std::vector<Problem> rows;
        QTextStream in(&file);
        while (!in.atEnd()) {
            // Trimmed before the tests, so an indented '#' line is a comment too and a line of
            // spaces is blank.
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const auto row = parseRow(line);
            // One bad line rejects the whole file, rather than shifting the later rows into other
            // cells unnoticed. The line is shown here, and the caller then names the file.
            if (!row) {
                std::fprintf(stderr, "sheettool: not a row of 16 integers: %s\n", qPrintable(line));
                return std::nullopt;
            }
            rows.push_back(*row);
        }
        return rows;
    }

    // The caller owns next and passes it from sheet to sheet, so a new sheet goes on where the
    // last one stopped. With 30 rows and 20 cells a sheet, the second sheet takes rows 20 to 29
    // and then 0 to 9.
    void drawSheet(const DrawContext& ctx, const std::vector<Problem>& rows, bool withAnswers, std::size_t& next)
    {
        DrawHeader(ctx);
        // Columns are the outer loop, so the rows run down the first column before the second
        // begins.
        for (std::int32_t k = 1; k <= ctx.layout.ColumnCount; ++k) {
            for (std::int32_t r = 1; r <= ctx.layout.RowCount; ++r) {
                // The remainder needs at least one row. The built-in table has some, and
                // renderSheets refuses an empty file.
                const Problem& row = rows[next++ % rows.size()];
                DrawProblem(ctx, k, r, row);
                if (withAnswers)
                    DrawAnswer(ctx, k, r, row);
            }
        }
    }

    // CPU time of the whole process, all threads together, without the time spent waiting. Only
    // the difference of two readings is of use: 2 s and 500000000 ns read as 2500 ms.
    double cpuMilliseconds()
    {
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }

} // namespace

int renderSheets(const QStringList& args)
{
    // value gives an empty string when the word is missing, which the check after the loop turns
    // into the usage text.
    QString out = args.value(1);
    std::int32_t count = 30;
    bool withAnswers = false;
    std::int32_t sheets = 1;
    QSize pngSize(1240, 1754);
    std::vector<Problem> rows = sampleRows();
    // Words 0 and 1 are the flag and the output file, so options begin at 2. An option that needs
    // a value but comes last fails its own test and falls through to usage.
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--answers")) {
            withAnswers = true;
        } else if (a == QLatin1String("--count") && i + 1 < args.size()) {
            const auto c = parseInt(args[++i]);
            if (!c || !isCountPerSheet(*c))
                return usage();
            count = *c;
        } else if (a == QLatin1String("--sheets") && i + 1 < args.size()) {
            const auto s = parseInt(args[++i]);
            if (!s || *s < 1 || *s > 1000)
                return usage();
            sheets = *s;
        } else if (a == QLatin1String("--size") && i + 1 < args.size()) {
            // value also covers a missing half: "800" gives an empty height, which parseInt
            // refuses. The size test is for a third part, as in "800x600x2".
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            const auto w = parseInt(wh.value(0));
            const auto h = parseInt(wh.value(1));
            if (wh.size() != 2 || !w || !h || *w < 1 || *w > 20000 || *h < 1 || *h > 20000)
                return usage();
            pngSize = QSize(*w, *h);
        } else if (a == QLatin1String("--rows") && i + 1 < args.size()) {
            // The index has moved on to the path here, so args[i] in the message below names the
            // file and not the option.
            auto fileRows = readRows(args[++i]);
            if (!fileRows || fileRows->empty()) {
                std::fprintf(stderr, "sheettool: no rows read from %s\n", qPrintable(args[i]));
                return 1;
            }
            // The rows of the file replace the built-in ones; the two are not mixed.
            rows = std::move(*fileRows);
        } else {
            return usage();
        }
    }
    if (out.isEmpty())
        return usage();

    const GlyphSet glyphSet;
    GlyphTables glyphs;
    // These tables are filled because the pages are really painted; the tracing verbs make do with
    // unfilled ones.
    fillGlyphTables(glyphs, glyphSet);

    // Read after the glyphs are loaded, so the reported time covers the target, the layout and the
    // pages but not the loading.
    const double start = cpuMilliseconds();
    // The ending alone decides. Any other name goes to the picture target, where QImage picks the
    // format from the suffix and a suffix it cannot write ends as a failed job.
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    std::unique_ptr<PrintTarget> target;
    if (pdf) {
        // Written whole or not at all, like the program's own PDFs.
        target = std::make_unique<PdfDocument>(out, PdfDocument::Naming::Replace,
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    } else {
        // The callback holds out by reference. That works because out is declared before target
        // and so outlives it.
        target = std::make_unique<PictureTarget>(
            PageSize { pngSize.width(), pngSize.height() }, [&out](const PrintJob&, const QImage& page) {
                return page.save(out) ? JobStatus::success() : JobStatus::failure(out.toStdString());
            });
    }
    // A picture holds one sheet.
    const std::int32_t pages = pdf ? sheets : 1;
    // The size is asked of the target, not taken from pngSize, because a PDF has its own page and
    // --size has no effect on it. All sheets share the one layout.
    const PageSize page = target->pageSize();
    const PageLayout layout = ComputePageLayout(page.width, page.height, count, withAnswers);
    std::size_t next = 0;
    JobStatus status;
    // The status is tested before each sheet, so the first failure ends the loop. It has to start
    // out as a success for the first sheet to be drawn.
    for (std::int32_t sheet = 1; sheet <= pages && status; ++sheet) {
        // Each page is one job: begun, drawn on the surface asked for after the beginning, then
        // ended. A job that did not begin is neither drawn nor ended.
        status = target->beginJob({});
        if (status) {
            drawSheet({ target->surface(), layout, glyphs }, rows, withAnswers, next);
            status = target->endJob();
        }
    }
    // finish completes the output and can fail itself, so its status replaces the last one. It is
    // skipped after a failed page.
    if (status)
        status = target->finish();
    if (!status) {
        std::fprintf(stderr, "sheettool: cannot write %s\n", qPrintable(out));
        return 1;
    }
    // Measured after finish, when the file has its full size. The division drops the remainder,
    // 1000 bytes over 3 sheets giving 333, and sheets is at least 1 by the check on --sheets.
    if (pdf) {
        const double elapsed = cpuMilliseconds() - start;
        const qint64 bytes = QFileInfo(out).size();
        std::fprintf(stderr, "%d sheet(s) of %dx%d px: %.1f ms CPU, %lld bytes (%lld per sheet)\n", sheets,
            layout.PageWidth, layout.PageHeight, elapsed, static_cast<long long>(bytes),
            static_cast<long long>(bytes / sheets));
    }
    return 0;
}

} // namespace sheettool
