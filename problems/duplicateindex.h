#pragma once

#include "problem.h"
#include "problemtypes.h"
#include "tables.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvel {

// Finds a row of monai equal to a candidate in the compared slots, as the plain scan over the stored rows
// would, in constant time: open addressing over a hash of the compared slots, each entry naming a stored
// row, which is compared slot by slot before it counts as equal. The table in use starts small and
// doubles as rows come, so a run that keeps few rows stays in the cache. 2 MB of entries at most: keep
// one instance in static storage. Entries of an earlier run or size are forgotten by moving to a new
// stamp instead of clearing them.
class DuplicateIndex {
public:
    DuplicateIndex() = default;
    DuplicateIndex(const DuplicateIndex&) = delete;
    DuplicateIndex& operator=(const DuplicateIndex&) = delete;

    // Forgets every indexed row.
    void clear();

    // Whether an indexed row equals c in the compared slots. Remembers c's place for insertLast.
    template <ComparedSlots compared> bool contains(const Problem& c)
    {
        const std::uint64_t h = hashSlots<compared>(c);
        m_lastFingerprint = fingerprint(h);
        for (std::uint32_t pos = position(h);; pos = (pos + 1) & m_positionMask) {
            const std::uint64_t entry = m_entries[pos];
            if (static_cast<std::uint32_t>(entry >> 32) != m_stamp) {
                m_lastPosition = pos;
                return false;
            }
            const auto low = static_cast<std::uint32_t>(entry);
            if ((low >> RowBits) == m_lastFingerprint && sameSlots<compared>(monai[low & RowMask], c))
                return true;
        }
    }

    // Indexes monai's row at storageIndex (below TableRows), which holds the candidate last passed to
    // contains (not found); rows 0 to storageIndex - 1 are indexed already.
    template <ComparedSlots compared> void insertLast(std::int32_t storageIndex)
    {
        m_entries[m_lastPosition] = entry(m_lastFingerprint, storageIndex);
        const auto rows = static_cast<std::uint32_t>(storageIndex) + 1;
        if (rows * 5 > (m_positionMask + 1) * 2 && m_positionBits < MaxPositionBits)
            grow<compared>(rows);
    }

    template <ComparedSlots compared> static bool sameSlots(const Problem& a, const Problem& b)
    {
        // Slots 0..5, or 0..6, lie first in the row; 10..13 lie together further on.
        constexpr std::size_t leading = (compared == ComparedSlots::Operands ? 6 : 7) * sizeof(std::int32_t);
        if (std::memcmp(&a, &b, leading) != 0)
            return false;
        if constexpr (compared == ComparedSlots::ThreeOperands)
            return std::memcmp(&a.CWhole, &b.CWhole, 4 * sizeof(std::int32_t)) == 0;
        return true;
    }

private:
    static constexpr int MinPositionBits = 10;
    static constexpr int MaxPositionBits = 18; // 262144 entries, under 40 % full with 100000 rows
    static constexpr int RowBits = 17;
    static constexpr std::uint32_t RowMask = (1u << RowBits) - 1;
    static constexpr int FingerprintBits = 32 - RowBits;
    static constexpr std::uint32_t FingerprintMask = (1u << FingerprintBits) - 1;
    static_assert(TableRows <= (1 << RowBits));

    std::uint64_t entry(std::uint32_t fingerprint, std::int32_t storageIndex) const
    {
        return (std::uint64_t { m_stamp } << 32) | (fingerprint << RowBits) | static_cast<std::uint32_t>(storageIndex);
    }

    void newStamp();
    void setPositionBits(int bits)
    {
        m_positionBits = bits;
        m_positionMask = (1u << bits) - 1;
    }

    // Doubles the table and indexes rows 0 .. rows - 1 of monai again; they are distinct.
    template <ComparedSlots compared> void grow(std::uint32_t rows)
    {
        newStamp();
        setPositionBits(m_positionBits + 1);
        for (std::uint32_t k = 0; k < rows; ++k) {
            const std::uint64_t h = hashSlots<compared>(monai[k]);
            std::uint32_t pos = position(h);
            while (static_cast<std::uint32_t>(m_entries[pos] >> 32) == m_stamp)
                pos = (pos + 1) & m_positionMask;
            m_entries[pos] = entry(fingerprint(h), static_cast<std::int32_t>(k));
        }
    }

    static std::uint32_t fingerprint(std::uint64_t h)
    {
        return static_cast<std::uint32_t>(h >> (64 - MaxPositionBits - FingerprintBits)) & FingerprintMask;
    }

    std::uint32_t position(std::uint64_t h) const { return static_cast<std::uint32_t>(h >> (64 - m_positionBits)); }

    static std::uint64_t pair(std::int32_t low, std::int32_t high)
    {
        return std::uint64_t { static_cast<std::uint32_t>(low) }
        | (std::uint64_t { static_cast<std::uint32_t>(high) } << 32);
    }

    // Multiplication carries every input bit upwards, so the top bits, which pick the position (the top
    // m_positionBits) and the fingerprint (the FingerprintBits below the top 18), depend on every slot.
    template <ComparedSlots compared> static std::uint64_t hashSlots(const Problem& c)
    {
        constexpr std::uint64_t k = 0x9e3779b97f4a7c15ULL;
        std::uint64_t h = pair(c.AWhole, c.ANum) * k;
        h = (h ^ (h >> 29) ^ pair(c.ADen, c.BWhole)) * k;
        h = (h ^ (h >> 29) ^ pair(c.BNum, c.BDen)) * k;
        if constexpr (compared == ComparedSlots::OperandsOp)
            h = (h ^ (h >> 29) ^ std::uint64_t { static_cast<std::uint32_t>(c.Op) }) * k;
        if constexpr (compared == ComparedSlots::ThreeOperands) {
            h = (h ^ (h >> 29) ^ pair(c.Op, c.CWhole)) * k;
            h = (h ^ (h >> 29) ^ pair(c.CNum, c.CDen)) * k;
            h = (h ^ (h >> 29) ^ std::uint64_t { static_cast<std::uint32_t>(c.Op2) }) * k;
        }
        return h;
    }

    // An entry is (stamp << 32) | (fingerprint << RowBits) | storage index; only the current stamp's count.
    std::array<std::uint64_t, std::size_t { 1 } << MaxPositionBits> m_entries {};
    std::uint32_t m_stamp = 1;
    int m_positionBits = MinPositionBits;
    std::uint32_t m_positionMask = (1u << MinPositionBits) - 1;
    std::uint32_t m_lastPosition = 0;
    std::uint32_t m_lastFingerprint = 0;
};

} // namespace quorvel
