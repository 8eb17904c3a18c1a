// SPDX-License-Identifier: GPL-3.0-or-later
#include "keptrun.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace quorvel {

std::int32_t KeptRun::placeIndex(const std::string& place)
{
    const auto found = std::find(places.begin(), places.end(), place);
    if (found != places.end())
        return static_cast<std::int32_t>(found - places.begin());
    places.push_back(place);
    return static_cast<std::int32_t>(places.size()) - 1;
}

bool KeptRun::isSettled() const
{
    return std::all_of(sheets.begin(), sheets.end(), [](const SheetFate& fate) { return fate.isDone(); });
}

std::vector<std::int32_t> KeptRun::sheetsNotDone() const
{
    std::vector<std::int32_t> unprinted;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (!sheets[i].isDone())
            unprinted.push_back(static_cast<std::int32_t>(i) + 1);
    }
    return unprinted;
}

bool KeptRun::operator==(const KeptRun& other) const
{
    const RunRecord& a = record;
    const RunRecord& b = other.record;
    return startedAt == other.startedAt && type == other.type && denominatorLimit == other.denominatorLimit
        && wholeLimit == other.wholeLimit && paper == other.paper && page == other.page
        && a.countPerSheet == b.countPerSheet && a.placement == b.placement && a.sheetCount == b.sheetCount
        && a.cellsPerSheet == b.cellsPerSheet && a.style == b.style && a.threeOperands == b.threeOperands
        && a.rows == b.rows && a.answered == b.answered && places == other.places
        && sheets == other.sheets;
}

namespace {
    constexpr std::uint8_t Magic[4] = { 'Q', 'V', 'R', 'N' };
    constexpr std::size_t ChecksumSize = 4;
    constexpr std::size_t SizeSize = 4;
    constexpr std::size_t HeaderSize = sizeof(Magic) + 1 + SizeSize; // magic, version, size

    std::uint32_t readUint32(std::span<const std::uint8_t> bytes, std::size_t at)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        return value;
    }

    // FNV-1a: catches a record damaged in the middle, which would otherwise still read as one.
    std::uint32_t checksum(const std::uint8_t* data, std::size_t size)
    {
        std::uint32_t hash = 2166136261u;
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= data[i];
            hash *= 16777619u;
        }
        return hash;
    }

    std::uint64_t zigzag(std::int64_t value)
    {
        return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    }
    std::int64_t unzigzag(std::uint64_t value)
    {
        return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
    }

    // Numbers as LEB128 varints: most of a record's numbers are below 128 and take one byte.
    class Writer {
    public:
        void byte(std::uint8_t value) { m_bytes.push_back(value); }
        void number(std::uint64_t value)
        {
            while (value >= 0x80) {
                byte(static_cast<std::uint8_t>(value | 0x80));
                value >>= 7;
            }
            byte(static_cast<std::uint8_t>(value));
        }
        void signedNumber(std::int64_t value) { number(zigzag(value)); }
        void text(const std::string& value)
        {
            number(value.size());
            m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        }
        std::vector<std::uint8_t>& bytes() { return m_bytes; }

    private:
        std::vector<std::uint8_t> m_bytes;
    };

    // Every read checks that the bytes are there; the first that are not leaves the reader failed.
    class Reader {
    public:
        Reader(const std::uint8_t* data, std::size_t size)
            : m_data(data)
            , m_size(size)
        {
        }
        bool failed() const { return m_failed; }
        bool atEnd() const { return m_at == m_size; }
        // Each item of a list takes a byte at least: a longer list cannot be in what is left.
        std::uint64_t remaining() const { return m_size - std::min(m_at, m_size); }
        std::uint8_t byte()
        {
            if (m_at >= m_size) {
                m_failed = true;
                return 0;
            }
            return m_data[m_at++];
        }
        std::uint64_t number()
        {
            std::uint64_t value = 0;
            for (int shift = 0; shift < 64; shift += 7) {
                const std::uint8_t b = byte();
                value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
                if ((b & 0x80) == 0 || m_failed)
                    return value;
            }
            m_failed = true;
            return 0;
        }
        void fail() { m_failed = true; }
        // A count that cannot be right is a failure too.
        std::uint64_t count(std::uint64_t most)
        {
            const std::uint64_t value = number();
            if (value > most)
                m_failed = true;
            return m_failed ? 0 : value;
        }
        std::int64_t signedNumber() { return unzigzag(number()); }
        std::int32_t int32()
        {
            const std::int64_t value = signedNumber();
            if (value < INT32_MIN || value > INT32_MAX)
                m_failed = true;
            return static_cast<std::int32_t>(value);
        }
        std::string text()
        {
            const std::uint64_t size = count(remaining());
            if (m_failed)
                return {};
            std::string value(m_data + m_at, m_data + m_at + size);
            m_at += size;
            return value;
        }

    private:
        const std::uint8_t* m_data;
        std::size_t m_size;
        std::size_t m_at = 0;
        bool m_failed = false;
    };

    // A row as a mask of its non-zero values, then those values: most rows use ten of sixteen.
    void writeRow(Writer& out, const Problem& row)
    {
        const Problem::Slots values = row.toSlots();
        std::uint64_t mask = 0;
        for (int i = 0; i < Problem::SlotCount; ++i) {
            if (values[static_cast<std::size_t>(i)] != 0)
                mask |= 1u << i;
        }
        out.number(mask);
        for (const std::int32_t slot : values) {
            if (slot != 0)
                out.signedNumber(slot);
        }
    }

    Problem readRow(Reader& in)
    {
        const std::uint64_t mask = in.count(0xffff);
        Problem::Slots values {};
        for (int i = 0; i < Problem::SlotCount; ++i) {
            if (mask & (1u << i))
                values[static_cast<std::size_t>(i)] = in.int32();
        }
        return Problem::fromSlots(values);
    }

    struct RowHash {
        std::size_t operator()(const Problem& row) const
        {
            const Problem::Slots values = row.toSlots();
            return checksum(reinterpret_cast<const std::uint8_t*>(values.data()), sizeof(values));
        }
    };

    constexpr std::uint64_t MostSheets = 10'000; // sheettool's most; the window's is 9999
    constexpr std::uint64_t MostCellsPerSheet = 100;
    // A run starts in this century: a start before the program or centuries on is damage, and such a run
    // would sort first in the list for ever.
    constexpr std::int64_t EarliestStart = 946'684'800'000; // 2000-01-01 UTC, ms since the epoch
    constexpr std::int64_t LatestStart = 4'102'444'800'000; // 2100-01-01 UTC
}

std::vector<std::uint8_t> encodeKeptRun(const KeptRun& run)
{
    const RunRecord& record = run.record;
    Writer out;
    out.bytes().assign(Magic, Magic + sizeof(Magic));
    out.byte(KeptRunVersion);
    // The record's whole size, filled in at the end: a file cut short is told from a damaged one.
    for (std::size_t i = 0; i < SizeSize; ++i)
        out.byte(0);
    out.signedNumber(run.startedAt);
    out.number(static_cast<std::uint64_t>(run.type));
    out.signedNumber(run.denominatorLimit);
    out.signedNumber(run.wholeLimit);
    out.text(run.paper);
    out.number(static_cast<std::uint64_t>(run.page.width));
    out.number(static_cast<std::uint64_t>(run.page.height));
    out.byte(static_cast<std::uint8_t>(record.placement));
    out.number(static_cast<std::uint64_t>(record.countPerSheet));
    out.number(static_cast<std::uint64_t>(record.sheetCount));
    out.number(static_cast<std::uint64_t>(record.cellsPerSheet));
    // How the sheets looked: 「学校の形式」 with its 学年 and 組, and 「大きな字」 with the room it made.
    out.byte(static_cast<std::uint8_t>((record.style.schoolForm ? 1u : 0u) | (record.style.largePrint ? 2u : 0u)
        | (record.threeOperands ? 4u : 0u)));
    out.number(static_cast<std::uint64_t>(record.style.grade));
    out.number(static_cast<std::uint64_t>(record.style.classNumber));

    out.number(run.places.size());
    for (const std::string& place : run.places)
        out.text(place);
    out.number(run.sheets.size());
    for (const SheetFate& fate : run.sheets) {
        out.byte(static_cast<std::uint8_t>(fate.state));
        out.number(static_cast<std::uint64_t>(fate.place + 1));
        out.number(static_cast<std::uint64_t>(fate.jobId));
    }

    // The rows in the order the cells first use them, each once: after a shuffle the same rows come back.
    std::unordered_map<Problem, std::uint64_t, RowHash> indexOf;
    std::vector<std::uint64_t> cells;
    std::vector<const Problem*> distinct;
    cells.reserve(record.rows.size());
    for (const Problem& row : record.rows) {
        const auto [at, added] = indexOf.try_emplace(row, distinct.size());
        if (added)
            distinct.push_back(&row);
        cells.push_back(at->second);
    }
    out.number(distinct.size());
    for (const Problem* row : distinct)
        writeRow(out, *row);
    out.number(cells.size());
    for (const std::uint64_t cell : cells)
        out.number(cell);
    out.number(record.answered.size());
    for (std::size_t i = 0; i < record.answered.size(); i += 8) {
        std::uint8_t bits = 0;
        for (std::size_t b = 0; b < 8 && i + b < record.answered.size(); ++b)
            bits |= static_cast<std::uint8_t>(record.answered[i + b] ? 1u << b : 0u);
        out.byte(bits);
    }

    std::vector<std::uint8_t>& bytes = out.bytes();
    const auto total = static_cast<std::uint32_t>(bytes.size() + ChecksumSize);
    for (std::size_t i = 0; i < SizeSize; ++i)
        bytes[HeaderSize - SizeSize + i] = static_cast<std::uint8_t>((total >> (8 * i)) & 0xff);
    const std::uint32_t sum = checksum(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < ChecksumSize; ++i)
        bytes.push_back(static_cast<std::uint8_t>((sum >> (8 * i)) & 0xff));
    return std::move(bytes);
}

std::optional<KeptRun> decodeKeptRun(std::span<const std::uint8_t> bytes, KeptRunFault* fault, KeptRunPart part)
{
    KeptRunFault ignored;
    KeptRunFault& why = fault ? *fault : ignored;
    why = KeptRunFault::None;
    const std::size_t size = bytes.size();
    if (size > static_cast<std::size_t>(MaxKeptRunBytes)) {
        why = KeptRunFault::TooLarge;
        return std::nullopt;
    }
    if (size < sizeof(Magic) || !std::equal(Magic, Magic + sizeof(Magic), bytes.begin())) {
        why = KeptRunFault::Garbage;
        return std::nullopt;
    }
    if (size < sizeof(Magic) + 1) {
        why = KeptRunFault::Truncated;
        return std::nullopt;
    }
    // A later program may have changed everything after the version.
    if (bytes[sizeof(Magic)] > KeptRunVersion) {
        why = KeptRunFault::NewerVersion;
        return std::nullopt;
    }
    if (size < HeaderSize + ChecksumSize || size < readUint32(bytes, HeaderSize - SizeSize)) {
        why = KeptRunFault::Truncated;
        return std::nullopt;
    }
    const std::size_t body = size - ChecksumSize;
    if (size != readUint32(bytes, HeaderSize - SizeSize)
        || readUint32(bytes, body) != checksum(bytes.data(), body)) {
        why = KeptRunFault::Damaged;
        return std::nullopt;
    }
    const auto damaged = [&why] {
        why = KeptRunFault::Damaged;
        return std::nullopt;
    };

    // A summary goes through every byte a whole read does and checks the same, keeping only what a list
    // shows: a record the list shows is one whose sheets can be drawn.
    const bool whole = part == KeptRunPart::Whole;
    Reader in(bytes.data() + HeaderSize, body - HeaderSize);
    KeptRun run;
    RunRecord& record = run.record;
    run.startedAt = in.signedNumber();
    const std::uint64_t type = in.count(static_cast<std::uint64_t>(ProblemType::Image16));
    run.type = static_cast<ProblemType>(type);
    run.denominatorLimit = in.int32();
    run.wholeLimit = in.int32();
    run.paper = in.text();
    run.page.width = static_cast<std::int32_t>(in.count(1'000'000));
    run.page.height = static_cast<std::int32_t>(in.count(1'000'000));
    const std::uint8_t placement = in.byte();
    record.placement = static_cast<AnswerPlacement>(placement);
    record.countPerSheet = static_cast<std::int32_t>(in.count(100));
    record.sheetCount = static_cast<std::int32_t>(in.count(MostSheets));
    record.cellsPerSheet = static_cast<std::int32_t>(in.count(MostCellsPerSheet));
    const std::uint8_t look = in.byte();
    record.style.schoolForm = (look & 1u) != 0;
    record.style.largePrint = (look & 2u) != 0;
    record.threeOperands = (look & 4u) != 0;
    record.style.grade = static_cast<std::int32_t>(in.count(99));
    record.style.classNumber = static_cast<std::int32_t>(in.count(99));
    if (in.failed() || run.startedAt < EarliestStart || run.startedAt >= LatestStart
        || placement > static_cast<std::uint8_t>(AnswerPlacement::Key) || look >= 8
        || !isCountPerSheet(record.countPerSheet)
        || record.cellsPerSheet == 0)
        return damaged();

    // A place is a printer's name or a PDF's path, never empty: its length and a byte at least.
    const std::uint64_t placeCount = in.count(in.remaining() / 2);
    for (std::uint64_t i = 0; i < placeCount && !in.failed(); ++i) {
        run.places.push_back(in.text());
        if (run.places.back().empty())
            in.fail();
    }
    // No more fates than the sheets asked for, each a state, a place and a job: three bytes at least.
    const std::uint64_t fateCount
        = in.count(std::min(static_cast<std::uint64_t>(record.sheetCount), in.remaining() / 3));
    for (std::uint64_t i = 0; i < fateCount && !in.failed(); ++i) {
        SheetFate fate;
        const std::uint8_t state = in.byte();
        if (state > static_cast<std::uint8_t>(SheetFate::State::Held))
            in.fail();
        fate.state = static_cast<SheetFate::State>(state);
        fate.place = static_cast<std::int32_t>(in.count(placeCount)) - 1;
        fate.jobId = static_cast<std::int32_t>(in.count(INT32_MAX));
        run.sheets.push_back(fate);
    }

    // Every sheet with a fate was drawn, with its cells; each row is used by a cell at least, and each
    // cell and row takes a byte at least. Only then is room made for them.
    const std::uint64_t cellsDrawn = run.sheets.size() * static_cast<std::uint64_t>(record.cellsPerSheet);
    const std::uint64_t distinctCount = in.count(std::min(cellsDrawn, in.remaining()));
    std::vector<Problem> distinct;
    if (whole && !in.failed())
        distinct.reserve(distinctCount);
    for (std::uint64_t i = 0; i < distinctCount && !in.failed(); ++i) {
        const Problem row = readRow(in);
        if (whole)
            distinct.push_back(row);
    }
    const std::uint64_t cellCount = in.count(std::min(cellsDrawn, in.remaining()));
    if (cellCount != cellsDrawn || (cellCount > 0 && distinctCount == 0))
        in.fail();
    if (whole && !in.failed())
        record.rows.reserve(cellCount);
    for (std::uint64_t i = 0; i < cellCount && !in.failed(); ++i) {
        const std::uint64_t index = in.count(distinctCount - 1);
        if (whole && !in.failed())
            record.rows.push_back(distinct[index]);
    }
    // The strip's marks, one for every cell; no marks otherwise.
    const std::uint64_t marks = record.placement == AnswerPlacement::Strip ? cellCount : 0;
    const std::uint64_t answeredCount = in.count(marks);
    if (answeredCount != marks)
        in.fail();
    if (whole && !in.failed())
        record.answered.reserve(answeredCount);
    for (std::uint64_t i = 0; i < answeredCount && !in.failed(); i += 8) {
        const std::uint8_t bits = in.byte();
        for (std::uint64_t b = 0; whole && b < 8 && i + b < answeredCount; ++b)
            record.answered.push_back((bits >> b) & 1u);
    }

    if (in.failed() || !in.atEnd())
        return damaged();
    return run;
}

} // namespace quorvel
