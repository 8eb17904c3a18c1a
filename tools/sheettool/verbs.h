// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problem.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// sheettool's verbs, a file each (sheettool.cpp says what each does), and what they share. A verb takes
// the command line's arguments after the program's name and answers the tool's exit status.
namespace sheettool {

// The usage on stderr; the status for a command line the tool cannot read.
int usage();
std::optional<std::int32_t> parseInt(const QString& text);
// One problem as 16 comma-separated integers.
std::optional<quorvel::Problem> parseRow(const QString& text);

int recordCell(const QStringList& args); // WIDTH HEIGHT COUNT on|off K R ROW [--header]
int renderSheets(const QStringList& args); // --render
int runAndPrint(const QStringList& args); // --run
int listHistory(const QStringList& args); // --history
int traceKeptRun(const QStringList& args); // --history-run

} // namespace sheettool
