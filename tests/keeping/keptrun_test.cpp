// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation.h"
#include "keptrun.h"
#include "keylayout.h"
#include "printkit.h"
#include "runhistory.h"
#include "runstore.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// GoogleTest prints names and faults as words.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quorvel {
inline void PrintTo(KeptRunFault fault, std::ostream* os)
{
    static const char* const names[]
        = { "None", "Garbage", "Truncated", "NewerVersion", "Damaged", "TooLarge", "NotAFile" };
    *os << names[static_cast<int>(fault)];
}
inline void PrintTo(const SkippedRun& skipped, std::ostream* os)
{
    PrintTo(skipped.name, os);
    *os << ' ';
    PrintTo(skipped.fault, os);
}
} // namespace quorvel

using namespace quorvel;
using test::PrintLog;
using test::RecordingTarget;

namespace {

// Draws nothing: a record is all these tests need, and 9999 sheets drawn would only take time.
class BlankPainter final : public SheetPainter {
public:
    void drawHeader(const DrawContext&) override { }
    void drawSheetNumber(const DrawContext&, std::int32_t) override { }
    void drawProblem(const DrawContext&, std::int32_t, std::int32_t, const Problem&) override { }
    void drawAnswer(const DrawContext&, std::int32_t, std::int32_t, const Problem&) override { }
    void drawKeyTitle(const DrawContext&, const KeyLayout&) override { }
    void drawKeyBlock(const DrawContext&, const KeyLayout&, std::int32_t, std::span<const Problem>) override { }
};

// A kept run of a real generation and print run: sheets of perSheet problems of type, the answers where
// placement puts them, every sheet on the printer "Office" as job 100 + sheet.
KeptRun keptRunOf(
    ProblemType type, std::int32_t sheets, std::int32_t perSheet, AnswerPlacement placement, std::uint64_t seed = 7)
{
    test::OwnTables tables;
    Rng random(seed);
    // The widest limits the window takes: the most distinct rows, the largest records.
    FixedAnswerLimits limits(9999, 9999);
    runGeneration(*tables, type, random, limits);
    PrintLog log;
    RecordingTarget target(log);
    FixedPrintOptions options(sheets, perSheet, placement);
    BlankPainter painter;
    PrintRunResult result = printSheets(*tables, target, GlyphTables {}, options, random, painter, {});

    KeptRun run;
    run.startedAt = 1'765'800'000'000;
    run.type = type;
    run.denominatorLimit = 9999;
    run.wholeLimit = 9999;
    run.paper = "A4";
    run.page = test::A4;
    run.record = std::move(result.record);
    const std::int32_t office = run.placeIndex("Office");
    for (std::int32_t sheet = 1; sheet <= run.record.sheetsDrawn(); ++sheet)
        run.sheets.push_back({ SheetFate::State::Waiting, office, 100 + sheet });
    return run;
}

// The format's bytes in a QByteArray, for the byte surgery these tests do on them.
QByteArray encoded(const KeptRun& run)
{
    const std::vector<std::uint8_t> bytes = encodeKeptRun(run);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::optional<KeptRun> decoded(
    const QByteArray& bytes, KeptRunFault* fault = nullptr, KeptRunPart part = KeptRunPart::Whole)
{
    return decodeKeptRun(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())),
        fault, part);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// bytes with their size and checksum made right again, as a faulty or hostile program would write them.
QByteArray resealed(QByteArray bytes)
{
    const auto put = [&](qsizetype at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(5, static_cast<std::uint32_t>(bytes.size()));
    std::uint32_t hash = 2166136261u; // FNV-1a, as the format's checksum
    for (qsizetype i = 0; i < bytes.size() - 4; ++i) {
        hash ^= static_cast<std::uint8_t>(bytes[i]);
        hash *= 16777619u;
    }
    put(bytes.size() - 4, hash);
    return bytes;
}

// A record of size bytes with a right size and checksum and a sane header, no sheets, and then a count of
// rows as large as the bytes left, each row an empty one of one byte: the counts ask for 64 bytes of
// memory for every byte of the file.
QByteArray absurdCounts(qsizetype size)
{
    KeptRun empty;
    empty.startedAt = 1'765'800'000'000;
    empty.record.countPerSheet = 30;
    empty.record.cellsPerSheet = 30;
    empty.record.sheetCount = 1;
    QByteArray bytes = encoded(empty);
    bytes.chop(4 + 3); // the checksum, and the counts of rows, cells and marks, all none
    const qsizetype rows = size - bytes.size() - 4 - 4;
    for (std::uint64_t value = static_cast<std::uint64_t>(rows); value != 0; value >>= 7)
        bytes.append(static_cast<char>((value & 0x7f) | (value >= 0x80 ? 0x80 : 0)));
    bytes.append(size - bytes.size(), '\0');
    return resealed(bytes);
}

TEST(KeptRunFormat, ReadsBackEveryPlacementExactly)
{
    for (const AnswerPlacement placement : { AnswerPlacement::Off, AnswerPlacement::Strip, AnswerPlacement::Key }) {
        SCOPED_TRACE(static_cast<int>(placement));
        KeptRun run = keptRunOf(ProblemType::Image4, 4, 20, placement);
        // A mixed fate: a PDF place, a lost and a printed sheet.
        run.sheets[1] = { SheetFate::State::Saved, run.placeIndex("/home/t/Quorvel-1.pdf"), 0 };
        run.sheets[2].state = SheetFate::State::Canceled;
        run.sheets[3].state = SheetFate::State::Printed;
        run.record.answered.assign(run.record.answered.size(), true);
        if (placement == AnswerPlacement::Strip)
            run.record.answered[5] = false; // the box unticked for one answer
        // The look of the sheets comes back too: a reprint in the school's form keeps 6 年 2 組.
        if (placement == AnswerPlacement::Key)
            run.record.style = { .schoolForm = true, .largePrint = true, .grade = 6, .classNumber = 2 };
        const std::optional<KeptRun> read = decoded(encoded(run));
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == run);
    }
}

TEST(KeptRunFormat, SummaryHoldsWhatAListShowsWithoutTheRows)
{
    const KeptRun run = keptRunOf(ProblemType::Image11, 3, 10, AnswerPlacement::Key);
    const std::optional<KeptRun> summary = decoded(encoded(run), nullptr, KeptRunPart::Summary);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->record.rows.empty());
    EXPECT_EQ(summary->sheets, run.sheets);
    EXPECT_EQ(summary->places, run.places);
    EXPECT_EQ(summary->record.sheetCount, 3);
    EXPECT_EQ(summary->type, ProblemType::Image11);
}

// The sizes the format is made for, with the type that draws the most distinct rows (mixed numbers,
// over 40000 with these limits) and the strip's marks.
TEST(KeptRunFormat, SizesStayWithinTheirBounds)
{
    const QByteArray small = encoded(keptRunOf(ProblemType::Image4, 30, 30, AnswerPlacement::Strip));
    EXPECT_LE(small.size(), 20 * 1024);
    const QByteArray large = encoded(keptRunOf(ProblemType::Image4, 9999, 30, AnswerPlacement::Strip));
    EXPECT_LE(large.size(), 2 * 1024 * 1024);
    std::printf("30 x 30: %lld bytes; 9999 x 30: %lld bytes\n", static_cast<long long>(small.size()),
        static_cast<long long>(large.size()));
}

// Every way a record can be spoiled is refused with its reason, never read as a run.
TEST(KeptRunFormat, SpoiledRecordsAreRefusedByReason)
{
    const QByteArray good = encoded(keptRunOf(ProblemType::Image2, 2, 5, AnswerPlacement::Strip));
    QByteArray newer = good;
    newer[4] = static_cast<char>(KeptRunVersion + 1);
    QByteArray flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    const struct {
        const char* name;
        QByteArray bytes;
        KeptRunFault fault;
    } cases[] = {
        { "empty file", {}, KeptRunFault::Garbage },
        { "another file's bytes", QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"), KeptRunFault::Garbage },
        { "header only", good.left(5), KeptRunFault::Truncated },
        { "cut in the rows", good.left(good.size() / 2), KeptRunFault::Truncated },
        { "last byte missing", good.chopped(1), KeptRunFault::Truncated },
        { "a later program's", newer, KeptRunFault::NewerVersion },
        { "one bit flipped", flipped, KeptRunFault::Damaged },
        { "bytes after its end", good + "xx", KeptRunFault::Damaged },
        { "larger than any record", good + QByteArray(MaxKeptRunBytes, '\0'), KeptRunFault::TooLarge },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const KeptRunPart part : { KeptRunPart::Whole, KeptRunPart::Summary }) {
            KeptRunFault fault = KeptRunFault::None;
            EXPECT_FALSE(decoded(c.bytes, &fault, part));
            EXPECT_EQ(fault, c.fault);
        }
    }
}

// A record damaged and then given a right size and checksum, as a faulty program might write it: every
// byte of it replaced in turn, and every cut, is read without a crash or a runaway allocation, and a run
// read from it can still be drawn (its counts agree).
TEST(KeptRunFormat, DamageBehindAGoodChecksumIsCaughtByTheCounts)
{
    const QByteArray good = encoded(keptRunOf(ProblemType::Image16, 2, 5, AnswerPlacement::Strip));
    ASSERT_TRUE(decoded(resealed(good)));
    for (qsizetype at = 9; at < good.size() - 4; ++at) {
        for (const char value : { '\x00', '\x7f', '\xff' }) {
            QByteArray damaged = good;
            damaged[at] = value;
            if (const std::optional<KeptRun> run = decoded(resealed(damaged))) {
                ASSERT_EQ(run->record.rows.size(),
                    static_cast<std::size_t>(run->record.sheetsDrawn() * run->record.cellsPerSheet));
                ASSERT_EQ(run->sheets.size(), static_cast<std::size_t>(run->record.sheetsDrawn()));
            }
        }
    }
    for (qsizetype size = 13; size < good.size(); ++size)
        EXPECT_FALSE(decoded(resealed(good.left(size)))) << size;
}

// A record written by a faulty or hostile program, with a right size and checksum, whose values no run of
// ours has: refused by the list as by a whole read, for the list shows what a whole read would then refuse
// to draw (an answer placement of 77 shown as "key", a run of the year 3000 sorted first for ever).
TEST(KeptRunFormat, ValuesNoRunHasAreRefusedByTheListAsByAWholeRead)
{
    using S = SheetFate::State;
    const KeptRun good = keptRunOf(ProblemType::Image11, 3, 10, AnswerPlacement::Strip);
    const struct {
        const char* name;
        std::function<void(KeptRun&)> spoil;
    } cases[] = {
        { "an answer placement of 77", [](KeptRun& run) { run.record.placement = static_cast<AnswerPlacement>(77); } },
        { "a sheet state of 9", [](KeptRun& run) { run.sheets[1].state = static_cast<S>(9); } },
        { "7 problems a sheet", [](KeptRun& run) { run.record.countPerSheet = 7; } },
        { "no cells on a sheet", [](KeptRun& run) { run.record.cellsPerSheet = 0; } },
        { "started in the year 3000", [](KeptRun& run) { run.startedAt = 32'503'680'000'000; } },
        { "started in 1970", [](KeptRun& run) { run.startedAt = 0; } },
        { "more fates than sheets drawn", [](KeptRun& run) { run.sheets.push_back(run.sheets.back()); } },
        { "fewer fates than sheets drawn", [](KeptRun& run) { run.sheets.pop_back(); } },
        { "more sheets drawn than asked for", [](KeptRun& run) { run.record.sheetCount = 2; } },
        { "a place without a name", [](KeptRun& run) { run.places.push_back(std::string()); } },
        { "marks for only some cells", [](KeptRun& run) { run.record.answered.resize(7); } },
    };
    ASSERT_TRUE(decoded(encoded(good), nullptr, KeptRunPart::Summary));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeptRun spoiled = good;
        c.spoil(spoiled);
        const QByteArray bytes = encoded(spoiled);
        for (const KeptRunPart part : { KeptRunPart::Whole, KeptRunPart::Summary }) {
            KeptRunFault fault = KeptRunFault::None;
            EXPECT_FALSE(decoded(bytes, &fault, part)) << (part == KeptRunPart::Whole ? "whole" : "summary");
            EXPECT_EQ(fault, KeptRunFault::Damaged);
        }
    }
    // A style bit the format does not know, in the byte that the school's form changes.
    QByteArray look = encoded(good);
    KeptRun schoolForm = good;
    schoolForm.record.style.schoolForm = true;
    const QByteArray other = encoded(schoolForm);
    const qsizetype at = std::mismatch(look.begin(), look.end(), other.begin()).first - look.begin();
    look[at] = static_cast<char>(look[at] | 8);
    for (const KeptRunPart part : { KeptRunPart::Whole, KeptRunPart::Summary })
        EXPECT_FALSE(decoded(resealed(look), nullptr, part));
}

// Two sheets of five with the answers in the strip, one on a printer and one saved: every part of the format
// in a small run, built by hand so that nothing but the format decides its bytes.
KeptRun smallRun()
{
    KeptRun run;
    run.startedAt = 1'765'800'000'000; // 2025-12-15 12:00 UTC
    run.type = ProblemType::Image11;
    run.denominatorLimit = 36;
    run.wholeLimit = 25;
    run.paper = "A4";
    run.page = test::A4;
    RunRecord& record = run.record;
    record.countPerSheet = 5;
    record.placement = AnswerPlacement::Strip;
    record.style = { .schoolForm = true, .largePrint = false, .grade = 6, .classNumber = 2 };
    record.sheetCount = 3; // 3 asked for, 2 drawn: the run was stopped
    record.cellsPerSheet = 5;
    const Problem a = Problem::fromSlots({ 0, 1, 2, 0, 3, 4, 1, 0, 3, 8, 0, 0, 0, 0, 0, 0 });
    const Problem b = Problem::fromSlots({ 2, 1, 3, 1, 2, 7, 1, 3, 0, 1, 0, 0, 0, 0, 0, 0 });
    const Problem c = Problem::fromSlots({ 0, 97, 99, 0, 13, 14, 1, 0, 1261, 1386, 0, 0, 0, 0, 0, 0 });
    const Problem d = Problem::fromSlots({ 0, 2, 3, 0, 3, 4, 1, 0, 3, 5, 0, 5, 6, 2, 0, 0 });
    record.rows = { a, b, c, d, a, c, b, a, d, c };
    record.answered = { true, true, false, true, true, true, true, true, true, true };
    const std::int32_t office = run.placeIndex("Office");
    const std::int32_t pdf = run.placeIndex("/home/t/Quorvel-1.pdf");
    run.sheets = { { SheetFate::State::Printed, office, 501 }, { SheetFate::State::Saved, pdf, 0 } };
    return run;
}

std::string hex(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

// The format on disk, byte for byte: a change to the encoder, or to the order of an enum it writes as a
// number (ProblemType, AnswerPlacement, SheetFate::State), shows here before a teacher's kept runs read back
// as other runs. A deliberate change of the format comes with a new version, and this file written again
// (QUORVEL_WRITE_KEPT_RUN=1) and its new bytes reviewed.
TEST(KeptRunFormat, ASmallRunIsTheBytesKeptInTheTests)
{
    const QString path = QStringLiteral(QUORVEL_TEST_SOURCE_DIR "/small.run");
    const QByteArray written = encoded(smallRun());
    if (qEnvironmentVariable("QUORVEL_WRITE_KEPT_RUN") == QStringLiteral("1")) {
        writeFile(path, written);
        GTEST_SKIP() << "wrote " << path.toStdString() << "; review its bytes";
    }
    const QByteArray kept = readFile(path);
    ASSERT_FALSE(kept.isEmpty()) << path.toStdString();
    EXPECT_EQ(hex(written), hex(kept));
    // And the file kept reads back as the run, so that runs kept by earlier programs still do.
    const std::optional<KeptRun> read = decoded(kept);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == smallRun());
}

// The answers alone of chosen sheets: exactly the key page a reprint of those sheets ends with, on a
// keyed run; and a key of their own for a run that had its answers in the strip.
TEST(ReprintKey, GivesTheKeyPagesOfTheChosenSheetsAlone)
{
    for (const AnswerPlacement placement : { AnswerPlacement::Key, AnswerPlacement::Strip }) {
        SCOPED_TRACE(static_cast<int>(placement));
        const KeptRun run = keptRunOf(ProblemType::Image11, 4, 10, placement);
        const std::vector<std::int32_t> chosen { 3, 2, 3 };
        PrintLog alone;
        RecordingTarget aloneTarget(alone);
        SheetPainter painter;
        const PrintRunResult result = reprintKey(run.record, chosen, aloneTarget, GlyphTables {}, painter, {});
        EXPECT_EQ(result.sheetsRequested, 0);
        EXPECT_EQ(result.keyPagesHandedOver, 1);
        ASSERT_EQ(alone.jobNames, std::vector<std::string> { keyJobName(1, 1) });
        if (placement == AnswerPlacement::Key) {
            PrintLog whole;
            RecordingTarget wholeTarget(whole);
            reprintSheets(run.record, chosen, wholeTarget, GlyphTables {}, painter, {});
            ASSERT_EQ(whole.sheets.size(), 3u);
            EXPECT_EQ(alone.sheets[0].operations(), whole.sheets[2].operations());
        }
        const KeyLayout key = ComputeKeyLayout(test::A4.width, test::A4.height, 10, 2);
        // Two blocks, sheet 3's then sheet 2's, each with its answers.
        const std::vector<std::string> first = test::blockOperations(alone.sheets[0], key, 1);
        EXPECT_FALSE(first.empty());
        EXPECT_NE(first, test::blockOperations(alone.sheets[0], key, 2));
        EXPECT_FALSE(test::blockOperations(alone.sheets[0], key, 2).empty());
    }
}

// Spoiled files beside good runs: the good ones are all listed, the others named once.
TEST(RunStore, SpoiledFilesHideNoOtherRunAndAreNamedOnce)
{
    QTemporaryDir dir;
    RunStore store(dir.filePath("runs"));
    KeptRun older = keptRunOf(ProblemType::Image2, 2, 5, AnswerPlacement::Off);
    KeptRun newer = older;
    newer.startedAt += 60'000;
    ASSERT_FALSE(store.keep(older).id.isEmpty());
    const QString newest = store.keep(newer).id;
    const QByteArray good = readFile(dir.filePath("runs/" + newest + ".run"));
    QByteArray later = good;
    later[4] = static_cast<char>(KeptRunVersion + 1);
    writeFile(dir.filePath("runs/a-truncated.run"), good.left(good.size() - 9));
    writeFile(dir.filePath("runs/b-garbage.run"), QByteArray(300, '\x5a'));
    writeFile(dir.filePath("runs/c-later.run"), later);
    writeFile(dir.filePath("runs/notes.txt"), "not a run");

    RunHistory history(store);
    ASSERT_EQ(history.runs().size(), 2u);
    EXPECT_EQ(history.runs()[0].id, newest);
    EXPECT_EQ(history.runs()[1].run.startedAt, older.startedAt);
    // A later program's run is not damaged: the teacher may still print it there.
    EXPECT_EQ(history.takeSkippedLine(),
        QStringLiteral("読めない履歴を飛ばしました: a-truncated.run、b-garbage.run\n"
                       "c-later.run は新しい版の Quorvel で作られた履歴です"));
    EXPECT_EQ(history.takeSkippedLine(), std::nullopt);
    std::optional<QString> problem;
    const std::shared_ptr<const RunRecord> record = history.record(newest, problem);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->rows, newer.record.rows);
    EXPECT_FALSE(history.record(QStringLiteral("a-truncated"), problem));
    EXPECT_EQ(problem, QStringLiteral("履歴 a-truncated を読めません。"));
    EXPECT_FALSE(history.record(QStringLiteral("c-later"), problem));
    EXPECT_EQ(problem, QStringLiteral("c-later は新しい版の Quorvel で作られた履歴です。"));
}

// What listing a folder came to in a process of its own: the runs listed, the entries skipped and why, why
// the entry named loads no run, and how far the process's peak memory rose meanwhile.
struct ChildListing {
    bool answered = false;
    std::vector<QString> runs;
    std::vector<SkippedRun> skipped;
    KeptRunFault loadFault = KeptRunFault::None;
    long peakRiseKb = 0;
};

ChildListing listInAChild(const QString& folder, const QString& load)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
#if !defined(__SANITIZE_ADDRESS__)
        // A runaway allocation ends here, in bad_alloc, rather than in the machine's swap.
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t most = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (1ul << 30);
        const rlimit limit { most, most };
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        // Whatever happens, the child ends here: it must not go on to run the other tests.
        QByteArray said;
        try {
            rusage before {};
            ::getrusage(RUSAGE_SELF, &before);
            const RunListing listing = RunStore(folder).list();
            KeptRunFault fault = KeptRunFault::None;
            RunStore(folder).load(load, &fault);
            rusage after {};
            ::getrusage(RUSAGE_SELF, &after);
            for (const StoredRun& stored : listing.runs)
                said += "run " + stored.id.toUtf8() + "\n";
            for (const SkippedRun& skipped : listing.skipped)
                said += "skipped " + QByteArray::number(static_cast<int>(skipped.fault)) + " " + skipped.name.toUtf8()
                    + "\n";
            said += "load " + QByteArray::number(static_cast<int>(fault)) + "\n";
            said += "peak " + QByteArray::number(static_cast<qlonglong>(after.ru_maxrss - before.ru_maxrss)) + "\n";
        } catch (...) {
            ::_exit(1);
        }
        for (qsizetype done = 0; done < said.size();) {
            const ssize_t n = ::write(out[1], said.constData() + done, static_cast<size_t>(said.size() - done));
            if (n <= 0)
                ::_exit(1);
            done += n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    // Not a speed check (the benchmark measures the list): a list that has not answered by then hangs, as one
    // that opens a FIFO for reading waits for a writer for ever, and is ended.
    QByteArray said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready { out[0], POLLIN, 0 };
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        char chunk[4096];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        said.append(chunk, n);
    }
    ::close(out[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildListing listing;
    listing.answered = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (const QByteArray& line : said.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "run" && words.size() == 2)
            listing.runs.push_back(QString::fromUtf8(words[1]));
        else if (words[0] == "skipped" && words.size() == 3)
            listing.skipped.push_back({ QString::fromUtf8(words[2]), static_cast<KeptRunFault>(words[1].toInt()) });
        else if (words[0] == "load" && words.size() == 2)
            listing.loadFault = static_cast<KeptRunFault>(words[1].toInt());
        else if (words[0] == "peak" && words.size() == 2)
            listing.peakRiseKb = words[1].toLong();
    }
    return listing;
}

// One entry named like a run beside three good runs, of each kind that once hung, flooded or bloated the
// list or could: the list answers, shows the three runs, names the entry once with why (and a whole read
// of it says the same), and stays small.
TEST(RunStore, NoEntryNamedLikeARunHangsFloodsOrBloatsTheList)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("runs");
    RunStore store(folder);
    KeptRun run = keptRunOf(ProblemType::Image2, 2, 5, AnswerPlacement::Off);
    std::vector<QString> good; // newest first
    for (int i = 0; i < 3; ++i) {
        run.startedAt += 60'000;
        good.insert(good.begin(), store.keep(run).id);
    }
    const QByteArray kept = readFile(folder + "/" + good.front() + ".run");
    QByteArray newer = kept;
    newer[4] = static_cast<char>(KeptRunVersion + 1);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);

    const QString bad = folder + "/X.run";
    const auto linkTo = [&](const QString& target) {
        return [&bad, target] {
            return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(bad).constData()) == 0;
        };
    };
    const auto holding = [&bad](const QByteArray& bytes, qsizetype size) {
        return [&bad, bytes, size] {
            QFile file(bad);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.resize(size);
        };
    };
    const struct {
        const char* name;
        std::function<bool()> make;
        KeptRunFault fault;
    } cases[] = {
        { "a link to a FIFO: its open waits for a writer", linkTo(dir.filePath("fifo")), KeptRunFault::NotAFile },
        { "a link to a device that never ends", linkTo(QStringLiteral("/dev/zero")), KeptRunFault::NotAFile },
        { "a folder", [&bad] { return QDir().mkdir(bad); }, KeptRunFault::NotAFile },
        { "a link to nothing", linkTo(dir.filePath("gone")), KeptRunFault::NotAFile },
        // A good run's bytes, then nothing (a sparse file): 64 MB read would show in the peak.
        { "larger than any record", holding(kept, 64 << 20), KeptRunFault::TooLarge },
        { "counts asking for 64 bytes a byte", holding(absurdCounts(MaxKeptRunBytes), MaxKeptRunBytes),
            KeptRunFault::Damaged },
        { "a later program's", holding(newer, newer.size()), KeptRunFault::NewerVersion },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        const ChildListing listing = listInAChild(folder, QStringLiteral("X"));
        if (!listing.answered) {
            ADD_FAILURE() << "the list hung or died";
        } else {
            EXPECT_EQ(listing.runs, good);
            EXPECT_EQ(listing.skipped, (std::vector<SkippedRun> { { QStringLiteral("X.run"), c.fault } }));
            EXPECT_EQ(listing.loadFault, c.fault);
            // A fault check with a wide margin (listing three small runs takes well under a megabyte).
            EXPECT_LT(listing.peakRiseKb, 32 * 1024);
        }
        ASSERT_TRUE(QFile::remove(bad) || QDir().rmdir(bad));
    }
}

// Two programs keeping runs at the same moment in one folder: every run whole, under a name of its own.
TEST(RunStore, TwoProgramsKeepingAtOnceBothKeepEveryRunWhole)
{
    QTemporaryDir dir;
    const KeptRun run = keptRunOf(ProblemType::Image9, 3, 30, AnswerPlacement::Key);
    std::vector<QString> ids[2];
    const auto keeper = [&](std::vector<QString>& kept) {
        RunStore store(dir.filePath("runs"));
        for (int i = 0; i < 20; ++i)
            kept.push_back(store.keep(run).id);
    };
    std::thread first(keeper, std::ref(ids[0]));
    std::thread second(keeper, std::ref(ids[1]));
    first.join();
    second.join();

    RunStore store(dir.filePath("runs"));
    const RunListing listing = store.list();
    EXPECT_EQ(listing.runs.size(), 40u);
    EXPECT_TRUE(listing.skipped.empty());
    for (const auto& kept : ids) {
        for (const QString& id : kept) {
            const std::optional<KeptRun> read = store.load(id);
            ASSERT_TRUE(read) << id.toStdString();
            EXPECT_TRUE(*read == run);
        }
    }
    EXPECT_TRUE(QDir(dir.filePath("runs")).entryList({ "*.part" }, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(RunStore, AnUnwritableFolderKeepsNothingAndSaysWhy)
{
    // Beneath a file: no folder can be made there, whoever runs the test.
    QTemporaryDir dir;
    writeFile(dir.filePath("file"), "a file");
    RunHistory history(RunStore(dir.filePath("file/runs")));
    std::optional<QString> problem;
    const std::shared_ptr<const RunRecord> record
        = history.keep(keptRunOf(ProblemType::Image2, 2, 5, AnswerPlacement::Off), problem);
    ASSERT_TRUE(record); // the sheets can still be printed again in this session
    EXPECT_EQ(record->sheetsDrawn(), 2);
    // Why, in the system's words.
    EXPECT_EQ(problem, QStringLiteral("履歴に残せませんでした（%1）。").arg(qt_error_string(ENOTDIR)));
    EXPECT_TRUE(history.runs().empty());
}

// A record too large to be read back is not written, and says so, rather than kept as a run that would
// later be skipped as unreadable.
TEST(RunStore, ARecordLargerThanAnyReadIsNotKept)
{
    QTemporaryDir dir;
    RunStore store(dir.filePath("runs"));
    KeptRun run = keptRunOf(ProblemType::Image2, 2, 5, AnswerPlacement::Off);
    const QString id = store.keep(run).id;
    ASSERT_FALSE(id.isEmpty());
    run.paper = std::string(static_cast<std::size_t>(MaxKeptRunBytes), 'A');
    EXPECT_EQ(store.keep(run).error, EFBIG);
    EXPECT_EQ(store.replace(id, run).error, EFBIG);
    EXPECT_EQ(store.list().runs.size(), 1u);
    EXPECT_TRUE(store.list().skipped.empty());
}

FollowNotice notice(FollowNotice::Kind kind, std::vector<int> sheets, LossCause cause = LossCause::Gone)
{
    FollowNotice told;
    told.kind = kind;
    told.sheets = std::move(sheets);
    told.cause = cause;
    return told;
}

StoredRun storedRun(const char* id, std::int64_t bytes, bool settled)
{
    StoredRun stored { QString::fromLatin1(id), bytes, {} };
    stored.run.sheets = { { settled ? SheetFate::State::Printed : SheetFate::State::Waiting, 0, 1 } };
    return stored;
}

TEST(RunStore, TheOldestSettledRunsGoFirst)
{
    const HistoryLimits limits { 3, 100 };
    const struct {
        const char* name;
        std::vector<StoredRun> newestFirst;
        std::vector<QString> dropped;
    } cases[] = {
        { "within both limits", { storedRun("d", 10, true), storedRun("c", 10, true), storedRun("b", 10, true) }, {} },
        { "one run too many: the oldest goes",
            { storedRun("d", 10, true), storedRun("c", 10, true), storedRun("b", 10, true), storedRun("a", 10, true) },
            { "a" } },
        { "too many bytes: old runs go until the rest fit",
            { storedRun("c", 80, true), storedRun("b", 30, true), storedRun("a", 30, true) }, { "a", "b" } },
        { "a run with a sheet not known printed stays beyond the newest runs",
            { storedRun("e", 10, true), storedRun("d", 10, true), storedRun("c", 10, true), storedRun("b", 10, false),
                storedRun("a", 10, true) },
            { "a" } },
        { "too many bytes: an unsettled run stays, the next oldest goes",
            { storedRun("c", 60, true), storedRun("b", 30, true), storedRun("a", 30, false) }, { "b" } },
        { "unsettled runs stay beyond the count",
            { storedRun("e", 10, false), storedRun("d", 10, false), storedRun("c", 10, false),
                storedRun("b", 10, false), storedRun("a", 10, false) },
            {} },
        { "but not beyond the bytes: the oldest go, never the newest",
            { storedRun("c", 150, false), storedRun("b", 60, false), storedRun("a", 60, true) }, { "a", "b" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runsToDrop(c.newestFirst, limits), c.dropped);
    }
}

// Keeping a run drops the oldest runs the limits no longer hold, from the disk too, but never one with a
// sheet still to print; once its sheets are printed it goes as well.
TEST(RunHistory, KeepingARunDropsTheOldestSettledOnes)
{
    QTemporaryDir dir;
    RunHistory history(RunStore(dir.filePath("runs")), HistoryLimits { 2, 1 << 20 });
    KeptRun run = keptRunOf(ProblemType::Image2, 2, 5, AnswerPlacement::Off);
    std::vector<QString> ids;
    for (int i = 0; i < 4; ++i) {
        run.startedAt += 1000;
        // The first run's sheet 2 is not known printed; the others are.
        for (std::size_t sheet = 0; sheet < run.sheets.size(); ++sheet)
            run.sheets[sheet].state = i == 0 && sheet == 1 ? SheetFate::State::Waiting : SheetFate::State::Printed;
        std::optional<QString> problem;
        ASSERT_TRUE(history.keep(run, problem));
        ASSERT_FALSE(problem);
        ids.push_back(history.runs().front().id);
    }
    const auto kept = [&] {
        std::vector<QString> left;
        for (const StoredRun& stored : RunStore(dir.filePath("runs")).list().runs)
            left.push_back(stored.id);
        return left;
    };
    EXPECT_EQ(kept(), (std::vector<QString> { ids[3], ids[2], ids[0] }));

    history.noticed(ids[0], notice(FollowNotice::Kind::Printed, { 2 }));
    EXPECT_EQ(kept(), (std::vector<QString> { ids[3], ids[2] }));
    ASSERT_EQ(history.runs().size(), 2u);
    EXPECT_EQ(history.runs()[1].id, ids[2]);
}

// What a hand-over and the follow-up tell of the sheets, written into the run.
TEST(RunHistoryNotes, SheetsFollowTheirJobsToThePaper)
{
    KeptRun run;
    run.record.cellsPerSheet = 1;
    run.record.rows.resize(4);
    run.sheets.resize(4);

    // Sheets 1 and 2 taken by the printer, 3 and 4 refused and saved in the fallback's PDF.
    PrintRunResult result;
    result.sheetsHandedOver = 2;
    result.usedFallback = true;
    result.sheetsToFallback = 2;
    result.savedFile = "/home/t/Quorvel-1.pdf";
    result.pagesBegun = { { 1, 1, 0 }, { 2, 2, 0 } };
    HandedOver handed { "Office", { { 1, 501 }, { 2, 502 } } };
    const std::vector<std::int32_t> order { 1, 2, 3, 4 };
    noteDelivery(run, order, result, handed);
    using S = SheetFate::State;
    EXPECT_EQ(run.sheets,
        (std::vector<SheetFate> {
            { S::Waiting, 0, 501 }, { S::Waiting, 0, 502 }, { S::Saved, 1, 0 }, { S::Saved, 1, 0 } }));

    noteFollowUp(run, notice(FollowNotice::Kind::PrinterStopped, { 1, 2 }));
    EXPECT_EQ(run.sheets[0].state, S::Held);
    // A print service gone quiet, with the sheets it last held, has not printed them.
    noteFollowUp(run, notice(FollowNotice::Kind::ServiceSilent, { 1, 2 }));
    noteFollowUp(run, notice(FollowNotice::Kind::ServiceBack, {}));
    EXPECT_EQ(run.sheets[0].state, S::Held);
    EXPECT_EQ(run.sheets[1].state, S::Held);
    noteFollowUp(run, notice(FollowNotice::Kind::SheetsLost, { 2 }, LossCause::Aborted));
    noteFollowUp(run, notice(FollowNotice::Kind::Printed, { 1 }));
    EXPECT_EQ(run.sheetsNotDone(), std::vector<std::int32_t> { 2 });
    EXPECT_EQ(run.sheets[1].state, S::Aborted);

    // Sheet 2 printed again on another printer: followed there, and a late word of the old job undoes
    // nothing once it came out.
    PrintRunResult again;
    again.sheetsHandedOver = 1;
    again.pagesBegun = { { 1, 2, 0 } };
    noteDelivery(run, std::vector<std::int32_t> { 2 }, again, { "Library", { { 1, 77 } } });
    EXPECT_EQ(run.sheets[1], (SheetFate { S::Waiting, 2, 77 }));
    noteFollowUp(run, notice(FollowNotice::Kind::Printed, { 2 }));
    noteFollowUp(run, notice(FollowNotice::Kind::PrinterGone, { 2 }));
    EXPECT_TRUE(run.isSettled());
}

} // namespace
