// SPDX-License-Identifier: GPL-3.0-or-later
// --history and --history-run: a folder of kept runs listed, and one of them, or a run file, traced again.
#include "verbs.h"

#include "followup.h"
#include "printrun.h"
#include "runstore.h"
#include "trace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace quorvel;

namespace sheettool {

namespace {

    // The folder of kept runs: --folder DIR, else the program's own, which is named after the program.
    QString runFolder(const QStringList& args)
    {
        // A --folder without a word after it counts as not given. Both callers have already
        // refused such a command line.
        const qsizetype at = args.indexOf(QLatin1String("--folder"));
        if (at >= 0 && at + 1 < args.size())
            return args[at + 1];
        // The name has to be set before the folder is asked for, since the folder's path depends
        // on it. With --folder the application name stays untouched.
        QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
        return keptRunsFolder();
    }

    const char* answersName(AnswerPlacement placement)
    {
        // The words are those --answers accepts in --run. There is no default label, so a compiler
        // that warns about unhandled enumerators can point out a new one.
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
        // None is no reason for a failure, so it shares "unknown" with any value outside the
        // enumeration.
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

} // namespace

int listHistory(const QStringList& args)
{
    // Either the flag alone, or the flag with --folder and its directory; nothing else may follow.
    if (args.size() != 1 && (args.size() != 3 || args[1] != QLatin1String("--folder")))
        return usage();
    const RunListing listing = RunStore(runFolder(args)).list();
    for (const StoredRun& stored : listing.runs) {
        const KeptRun& run = stored.run;
        QStringList places;
        for (const std::string& place : run.places)
            places << QString::fromStdString(place);
        // Copied into a vector of int, the element type passed to sheetRanges below.
        std::vector<int> unprinted;
        for (const std::int32_t sheet : run.sheetsNotDone())
            unprinted.push_back(sheet);
        // The temporaries behind qPrintable and c_str live until the whole printf expression ends,
        // so the pointers hold while it prints. An empty list of places or sheets prints as "-" to
        // keep its column filled, and the ranges lose their spaces so that they stay one word.
        std::printf("%s  %s  %s  %dx%zu  answers %s  to %s  unprinted %s\n", qPrintable(stored.id),
            qPrintable(QDateTime::fromMSecsSinceEpoch(run.startedAt, QTimeZone::utc()).toString(Qt::ISODate)),
            std::string(handlerName(run.type)).c_str(), run.record.countPerSheet, run.sheets.size(),
            answersName(run.record.placement), places.isEmpty() ? "-" : qPrintable(places.join(QLatin1Char(','))),
            unprinted.empty() ? "-" : qPrintable(sheetRanges(unprinted).remove(QLatin1Char(' '))));
    }
    // Entries that could not be read are reported after the runs and do not change the exit
    // status, which is 0 either way.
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
    // mid gives an empty list when there are fewer than two words, so this may come before the
    // size check.
    QStringList rest = args.mid(2);
    // removeAll returns how many it took out, so --trace must appear exactly once but may stand
    // before or after --folder. "ID --trace --folder D" leaves "--folder D" in rest.
    const bool trace = rest.removeAll(QLatin1String("--trace")) == 1;
    if (args.size() < 2 || !trace || (!rest.isEmpty() && (rest.size() != 2 || rest[0] != QLatin1String("--folder"))))
        return usage();
    // An id is a name in the folder, never a path: "20261218-093000123" or "…-2".
    const bool isFile = args[1].contains(QLatin1Char('/')) || args[1].contains(QLatin1Char('.'));
    // A file is named by its own path, so a folder beside it is refused.
    if (isFile && !rest.isEmpty())
        return usage();
    // Whichever step fails below reports its reason here, for the one message that serves both
    // sources.
    KeptRunFault fault = KeptRunFault::None;
    std::optional<KeptRun> run;
    if (isFile) {
        // Two steps can fail, reading the bytes and decoding them. Decoding is skipped when there
        // are no bytes, so the reader's fault is kept.
        const std::optional<std::vector<std::uint8_t>> bytes = readRunFile(args[1], fault);
        run = bytes ? decodeKeptRun(*bytes, &fault) : std::nullopt;
    } else {
        run = RunStore(runFolder(args)).load(args[1], &fault);
    }
    if (!run) {
        std::fprintf(stderr, "sheettool: cannot read %s %s: %s\n", isFile ? "run file" : "kept run",
            qPrintable(args[1]), faultName(fault));
        // 1 means the run could not be read; 2 is kept for a wrong command line.
        return 1;
    }
    // Every sheet the record counts as drawn is asked for, numbered from 1: three sheets give 1,
    // 2, 3.
    std::vector<std::int32_t> sheets(static_cast<std::size_t>(run->record.sheetsDrawn()));
    for (std::size_t i = 0; i < sheets.size(); ++i)
        sheets[i] = static_cast<std::int32_t>(i) + 1;
    const GlyphTables glyphs;
    TracingPainter painter;
    // The page size comes from the kept run, so the trace has the geometry of that run and not of
    // a default page. The target and reprintSheets must share the one painter.
    TraceTarget target(run->page, painter);
    reprintSheets(run->record, sheets, target, glyphs, painter, {});
    return 0;
}

} // namespace sheettool
