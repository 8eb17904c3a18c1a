// SPDX-License-Identifier: GPL-3.0-or-later
#include "verbs.h"

#include <cstdio>

using namespace quorvel;

namespace sheettool {

// Prints every form of the command line to stderr and returns 2, so a verb can reject its
// arguments with "return usage()" and make that the exit status.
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
        "       sheettool --history-run ID [--folder DIR] --trace\n"
        "       sheettool --history-run FILE --trace\n");
    return 2;
}

std::optional<std::int32_t> parseInt(const QString& text)
{
    // The conversion takes the whole text or fails: " 12 " gives 12, while "12x", an empty text or
    // a number too large for int gives nullopt.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<Problem> parseRow(const QString& text)
{
    // split keeps empty fields, so "1,,2" still counts three and the empty one then fails in
    // parseInt. Only the number of fields and their form are checked here, not whether the values
    // make sense.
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

} // namespace sheettool
