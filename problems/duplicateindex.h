// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "problem.h"
#include "problemtypes.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvel {

// Finds a stored row equal to a candidate in the compared slots, as the plain scan over the stored rows
// would, in constant time: open addressing over a hash of the compared slots, each entry naming a stored
// row, which is compared slot by slot before it counts as equal. The table in use starts small and
// doubles as rows come, so a run that keeps few rows stays in the cache. 2 MB of entries, fixed: the
// index never allocates. Entries of an earlier run or size are forgotten by moving to a new stamp
// instead of clearing them. The rows themselves stay with the caller, who hands them to every call.
class DuplicateIndex {
public:
    DuplicateIndex() = default;
    DuplicateIndex(const DuplicateIndex&) = delete;
    DuplicateIndex& operator=(const DuplicateIndex&) = delete;

    // Forgets every indexed row.
    void clear();

    // The outcome of a look-up. When nothing was found, it is also where the candidate goes: insert
    // takes it, so a candidate is looked up once and stored without a second search.
    struct Probe {
        bool found = false;
        std::uint32_t position = 0;
        std::uint32_t fingerprint = 0;
    };

    // Looks c up among the indexed rows of rows (storage indices).
    template <ComparedSlots compared, std::size_t N>
    Probe probe(const std::array<Problem, N>& rows, const Problem& c) const
    {
        static_assert(N <= (std::size_t { 1 } << RowBits), "an entry names its row in RowBits");
        const std::uint64_t h = hashSlots<compared>(c);
        const std::uint32_t print = fingerprint(h);
        for (std::uint32_t pos = position(h);; pos = (pos + 1) & m_positionMask) {
            const std::uint64_t entry = m_entries[pos];
            if (static_cast<std::uint32_t>(entry >> 32) != m_stamp)
                return { false, pos, print };
            const auto low = static_cast<std::uint32_t>(entry);
            if ((low >> RowBits) == print && sameSlots<compared>(rows[low & RowMask], c))
                return { true, pos, print };
        }
    }

    // Indexes rows[storageIndex] (storageIndex below TableRows), the candidate whose probe found nothing;
    // rows 0 to storageIndex - 1 are indexed already and nothing was inserted since that probe.
    template <ComparedSlots compared, std::size_t N>
    void insert(const std::array<Problem, N>& rows, const Probe& at, std::int32_t storageIndex)
    {
        m_entries[at.position] = entry(at.fingerprint, storageIndex);
        const auto count = static_cast<std::uint32_t>(storageIndex) + 1;
        if (count * 5 > (m_positionMask + 1) * 2 && m_positionBits < MaxPositionBits)
            grow<compared>(rows, count);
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

    // Doubles the table and indexes rows[0 .. count - 1] again; they are distinct.
    template <ComparedSlots compared, std::size_t N> void grow(const std::array<Problem, N>& rows, std::uint32_t count)
    {
        newStamp();
        setPositionBits(m_positionBits + 1);
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint64_t h = hashSlots<compared>(rows[k]);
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
};

} // namespace quorvel
