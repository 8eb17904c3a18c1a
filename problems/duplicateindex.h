#pragma once

#include "problem.h"
#include "problemtypes.h"
#include "tables.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quorvel {

// Finds a row of monai equal to a candidate in the compared slots, as the plain scan over the stored rows
// would, in constant time: open addressing over a hash of the compared slots, each entry naming a stored
// row, which is compared slot by slot before it counts as equal. 2 MB of entries: keep one instance in
// static storage. A run forgets the previous one by moving to a new stamp instead of clearing them.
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
        m_lastFingerprint = static_cast<std::uint32_t>(h >> (64 - PositionBits - FingerprintBits)) & FingerprintMask;
        std::uint32_t pos = static_cast<std::uint32_t>(h >> (64 - PositionBits));
        for (;; pos = (pos + 1) & PositionMask) {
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

    // Indexes monai's row at storageIndex, which holds the candidate last passed to contains (not found).
    void insertLast(std::int32_t storageIndex)
    {
        m_entries[m_lastPosition] = (std::uint64_t { m_stamp } << 32) | (m_lastFingerprint << RowBits)
            | static_cast<std::uint32_t>(storageIndex);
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
    static constexpr int PositionBits = 18; // 262144 entries, under 40 % full with 100000 rows
    static constexpr std::uint32_t PositionMask = (1u << PositionBits) - 1;
    static constexpr int RowBits = 17;
    static constexpr std::uint32_t RowMask = (1u << RowBits) - 1;
    static constexpr int FingerprintBits = 32 - RowBits;
    static constexpr std::uint32_t FingerprintMask = (1u << FingerprintBits) - 1;
    static_assert(TableRows <= (1 << RowBits));

    static std::uint64_t pair(std::int32_t low, std::int32_t high)
    {
        return std::uint64_t { static_cast<std::uint32_t>(low) } | (std::uint64_t { static_cast<std::uint32_t>(high) } << 32);
    }

    // Multiplication carries every input bit upwards, so the top bits, which pick the position and the
    // fingerprint, depend on every slot.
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
    std::array<std::uint64_t, std::size_t { 1 } << PositionBits> m_entries {};
    std::uint32_t m_stamp = 1;
    std::uint32_t m_lastPosition = 0;
    std::uint32_t m_lastFingerprint = 0;
};

} // namespace quorvel
