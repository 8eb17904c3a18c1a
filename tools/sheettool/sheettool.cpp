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
//   sheettool --history-run FILE --trace
//       Prints every page of kept run ID again, as it first came out, in the trace format of --run; or of the
//       run in FILE (a path, as the window's 「ファイルに書き出す」 and the web page's write it).

#include "offscreenapp.h"
#include "verbs.h"

#include <QGuiApplication>

using namespace sheettool;

namespace {

// The verbs by their flag; a command line that starts with none is the first form's.
const struct {
    const char* flag;
    int (*verb)(const QStringList& args);
} Verbs[] = {
    { "--render", renderSheets },
    { "--run", runAndPrint },
    { "--history", listHistory },
    { "--history-run", traceKeptRun },
};

} // namespace

int main(int argc, char* argv[])
{
    quorvel::preferOffscreenPlatform();
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    for (const auto& [flag, verb] : Verbs) {
        if (!args.isEmpty() && args.first() == QLatin1String(flag))
            return verb(args);
    }
    return recordCell(args);
}
