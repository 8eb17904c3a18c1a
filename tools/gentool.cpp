// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one generation run of a problem type without printing and writes what monai holds.
//
//   gentool Image4Click --seed N [--den 36] [--whole 25] [--replay FILE] [--linear]
//   gentool --help        lists the handlers with what each type is
//
// Prints "# ValidCount=N", then each accepted row as 16 comma-separated integers. --replay takes the
// random numbers from FILE (unsigned 64-bit decimals, one a line; each R(n) returns the next mod n);
// --linear uses the plain duplicate scan instead of the index.

#include "generation.h"
#include "random.h"
#include "tables.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvel;

namespace {

void printUsage(std::FILE* out)
{
    std::fputs("usage: gentool <handler, e.g. Image4Click> [--seed N] [--den N] [--whole N] [--replay FILE] "
               "[--linear]\nhandlers:\n",
        out);
    for (ProblemType type : AllProblemTypes)
        std::fprintf(out, "  %-13s %s\n", std::string(handlerName(type)).c_str(), std::string(title(type)).c_str());
}

// "Image4Click (mixed number × mixed number, answer needs no reduction)", for messages.
std::string describe(ProblemType type)
{
    return std::string(handlerName(type)) + " (" + std::string(title(type)) + ")";
}

template <class Int> std::optional<Int> parseNumber(std::string_view text)
{
    Int value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The stream of a replay file, or an error message.
std::optional<std::vector<std::uint64_t>> readReplay(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<std::uint64_t> stream;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const auto value = parseNumber<std::uint64_t>(line);
        if (!value) {
            error = path + ":" + std::to_string(lineNumber) + ": not an unsigned 64-bit decimal: " + line;
            return std::nullopt;
        }
        stream.push_back(*value);
    }
    return stream;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
        printUsage(stdout);
        return 0;
    }
    const auto type = typeByHandler(argv[1]);
    if (!type) {
        std::fprintf(stderr, "gentool: unknown handler %s\n", argv[1]);
        printUsage(stderr);
        return 2;
    }

    std::uint64_t seed = 0;
    std::int32_t denominatorLimit = DefaultDenominatorLimit;
    std::int32_t wholeLimit = DefaultWholeLimit;
    std::optional<std::string> replayPath;
    DuplicateCheck check = DuplicateCheck::Indexed;
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--linear") {
            check = DuplicateCheck::LinearScan;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "gentool: %s needs a value\n", argv[i]);
            return 2;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        if (option == "--seed") {
            const auto parsed = parseNumber<std::uint64_t>(value);
            ok = parsed.has_value();
            seed = parsed.value_or(0);
        } else if (option == "--den" || option == "--whole") {
            const auto parsed = parseNumber<std::int32_t>(value);
            ok = parsed.has_value();
            (option == "--den" ? denominatorLimit : wholeLimit) = parsed.value_or(0);
        } else if (option == "--replay") {
            replayPath = std::string(value);
        } else {
            std::fprintf(stderr, "gentool: unknown option %s\n", argv[i - 1]);
            printUsage(stderr);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "gentool: bad value for %s: %s\n", argv[i - 1], argv[i]);
            return 2;
        }
    }

    FixedAnswerLimits limits(denominatorLimit, wholeLimit);
    ProblemTables& tables = programTables();
    if (replayPath) {
        std::string error;
        auto stream = readReplay(*replayPath, error);
        if (!stream) {
            std::fprintf(stderr, "gentool: %s\n", error.c_str());
            return 1;
        }
        ReplayRandom random(std::move(*stream));
        try {
            runCandidates(tables, *type, random, limits, drawCount(*type), check);
        } catch (const ReplayRandom::Exhausted&) {
            std::fprintf(stderr, "gentool: %s: %s: the stream ended after %zu numbers, before the run's last draw\n",
                describe(*type).c_str(), replayPath->c_str(), random.consumed());
            return 1;
        }
    } else {
        Rng random(seed);
        runCandidates(tables, *type, random, limits, drawCount(*type), check);
    }

    std::printf("# ValidCount=%d\n", tables.ValidCount);
    for (std::int32_t k = 1; k <= tables.ValidCount; ++k) {
        const Problem::Slots slots = row(tables.monai, k).toSlots();
        for (int s = 0; s < Problem::SlotCount; ++s)
            std::printf(s == 0 ? "%d" : ",%d", slots[static_cast<std::size_t>(s)]);
        std::putchar('\n');
    }
    return 0;
}
