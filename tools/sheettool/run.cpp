// SPDX-License-Identifier: GPL-3.0-or-later
// --run: one generation printed as the program prints it, traced, drawn or saved, and kept on request.
#include "verbs.h"

#include "generation.h"
#include "glyphset.h"
#include "pdfdocument.h"
#include "pdffiles.h"
#include "picturetarget.h"
#include "printrun.h"
#include "random.h"
#include "runhistory.h"
#include "runstore.h"
#include "tables.h"
#include "trace.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace quorvel;

namespace sheettool {

// Reads the options in any order, generates the problems from the seed and prints them to one
// target: a trace, separate PDF files, one PDF or numbered pictures. The checks that span several
// options wait until all have been read. The same tables and random generator pass from generation
// to printing, so the two must stay in that order. Each way out ends in keepRun, which stores the
// run when --keep asks for it. Returns 2 for a wrong command line and 1 when writing or keeping
// fails.
int runAndPrint(const QStringList& args)
{
    // Type, seed and placement have no default. As optionals they show after the loop whether they
    // were given, even for a seed of 0.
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
    // Starts at 0, unlike --render, because --run is handled here as an option with a value of its
    // own.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // The options without a value are tested first. After them a last word can only be an
        // option lacking its value or an unknown word, and both end in usage.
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
            // Zero is refused here because it later stands for "not given" in the style.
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
            // Read as an unsigned 64-bit number, since parseInt would refuse seeds beyond the
            // range of int.
            seed = args[++i].toULongLong(&ok);
            if (!ok)
                return usage();
        } else if (a == QLatin1String("--sheets")) {
            const auto n = parseInt(args[++i]);
            // Zero sheets is accepted here, while --render asks for at least one.
            if (!n || *n < 0 || *n > 10000)
                return usage();
            sheets = *n;
        } else if (a == QLatin1String("--count")) {
            const auto c = parseInt(args[++i]);
            if (!c || !isCountPerSheet(*c))
                return usage();
            count = *c;
        } else if (a == QLatin1String("--answers")) {
            const QString mode = args[++i];
            // Each branch is wrapped in an optional so that they share a type with nullopt, which
            // marks an unknown word.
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
            // Used by --trace and the PNG pages. The PDF targets are built with the A4 layout
            // below and do not look at it.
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
    // Exactly one output must be chosen: --trace with --render makes 2 and none makes 0, and both
    // are refused. The last test compares emptiness, so --files without --name fails just as
    // --name without --files does.
    if (!type || !seed || !placement || outputs != 1 || ((grade || classNumber) && !style.schoolForm)
        || filesFolder.isEmpty() != filesName.isEmpty())
        return usage();
    style.grade = grade.value_or(0);
    style.classNumber = classNumber.value_or(0);

    ProblemTables& tables = programTables();
    // One generator serves both the generation and the printing, so its state carries over from
    // one to the other. An extra draw, or a change in the order of the calls, changes what a given
    // seed prints.
    Rng random(*seed);
    // Kept in a variable because keepRun reads the limits back after the run to store them with
    // it.
    FixedAnswerLimits limits(DefaultDenominatorLimit, DefaultWholeLimit);
    runGeneration(tables, *type, random, limits);
    FixedPrintOptions options(sheets, count, *placement);
    options.setSheetStyle(style);

    // With --keep, the run as the window keeps it, whichever way it came out; a run that cannot be kept is a
    // failure of the tool, with the system's reason.
    const auto keepRun = [&](PrintRunResult& result, PrintTarget& target) {
        // Without --keep there is nothing to do, and 0 becomes the exit status of the verb.
        if (keepIn.isEmpty())
            return 0;
        KeptRun run;
        run.startedAt = QDateTime::currentMSecsSinceEpoch();
        run.type = *type;
        run.denominatorLimit = limits.denominatorLimit();
        run.wholeLimit = limits.wholeLimit();
        // The condition covers both tests before the "?". A trace or a picture has no paper and
        // gets an empty name; the PDF outputs are A4.
        run.paper = trace || out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "" : "A4";
        run.page = target.pageSize();
        // The record is moved out of result, so from here on it must be read through run, as the
        // next line does.
        run.record = std::move(result.record);
        run.sheets.resize(static_cast<std::size_t>(run.record.sheetsDrawn()));
        // One number for each drawn sheet, counted from 1, matching the entries just made in
        // run.sheets.
        std::vector<std::int32_t> order(run.sheets.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::int32_t>(i) + 1;
        // Needs the sheet entries and their order in place, and must come before keep so that the
        // stored run says where its sheets went.
        noteDelivery(run, order, result, target.handedOver());
        const RunStore::Kept kept = RunStore(keepIn).keep(run);
        // An empty id is the sign of failure, and error then holds the system's code that
        // qt_error_string puts into words.
        if (kept.id.isEmpty()) {
            std::fprintf(stderr, "sheettool: cannot keep the run in %s: %s\n", qPrintable(keepIn),
                qPrintable(qt_error_string(kept.error)));
            return 1;
        }
        std::fprintf(stderr, "kept %s\n", qPrintable(kept.id));
        return 0;
    };

    // Tracing returns before the glyph pictures are loaded, as it writes operations and paints
    // nothing.
    if (trace) {
        const GlyphTables glyphs; // the records name table and index; no picture is needed
        TracingPainter painter;
        TraceTarget target(page, painter);
        PrintRunResult result = printSheets(tables, target, glyphs, options, random, painter);
        return keepRun(result, target);
    }
    // Both remaining outputs paint real pages, so the tables are filled once here for either.
    const GlyphSet glyphSet;
    GlyphTables glyphs;
    fillGlyphTables(glyphs, glyphSet);
    SheetPainter painter;
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    if (!filesFolder.isEmpty()) {
        // Absolute, as a kept run names where its sheets went.
        PdfFiles files(QFileInfo(filesFolder).absoluteFilePath(), filesName, sheets, a4);
        PrintRunHooks hooks;
        // The hook passes the start of each page on to the files target. It holds files by
        // reference, so it must not outlive this block.
        hooks.pageBegun = [&files](const RunPage& page) { files.pageBegins(page); };
        PrintRunResult result = printSheets(tables, files, glyphs, options, random, painter, hooks);
        // A failed write returns before keepRun, so that run is not stored even with --keep. The
        // status carries the name of what could not be written.
        if (!result.status) {
            std::fprintf(stderr, "sheettool: cannot write %s\n", result.status.device.c_str());
            return 1;
        }
        std::fprintf(stderr, "%d file(s) in %s\n", files.filesSaved(), qPrintable(filesFolder));
        return keepRun(result, files);
    }
    std::unique_ptr<PrintTarget> target;
    // The ending chooses the target regardless of case, and a name with neither ending is refused.
    // Unlike --render, no other picture format is taken.
    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        // All pages of the run in one PDF, A4 at 600 dpi.
        target = std::make_unique<PdfDocument>(QFileInfo(out).absoluteFilePath(), PdfDocument::Naming::Replace, a4);
    else if (out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        target = std::make_unique<PictureTarget>(
            page, [stem = out.chopped(4)](const PrintJob& job, const QImage& picture) {
                // Every page as a PNG of its own: OUT-1.png, OUT-2.png ...
                const QString path = QStringLiteral("%1-%2.png").arg(stem).arg(job.sheet);
                // The stem has lost its last four characters, the ".png": "out/a.PNG" becomes
                // "out/a", and job 2 is saved as "out/a-2.png". The failure names this path, which
                // the message below then prints.
                return picture.save(path) ? JobStatus::success() : JobStatus::failure(path.toStdString());
            });
    else
        return usage();
    // One call prints the sheets and, depending on the placement, the key pages, and result counts
    // the two apart. The status must be checked before those counts are reported as a success.
    PrintRunResult result = printSheets(tables, *target, glyphs, options, random, painter);
    if (!result.status) {
        std::fprintf(stderr, "sheettool: cannot write %s\n", result.status.device.c_str());
        return 1;
    }
    std::fprintf(stderr, "%d sheet(s) and %d key page(s)\n", result.sheetsHandedOver, result.keyPagesHandedOver);
    return keepRun(result, *target);
}

} // namespace sheettool
