// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphnames.h"

#include <array>

namespace quorvel {

namespace {
    // The symbol table's order is the order the drawing code indexes it by.
    constexpr std::array<const char*, 15> SymbolFiles { "plus", "minus", "times", "divide", "equals", "paren-open",
        "paren-close", "name-label", "comma", "cup", "key-title", "class-year", "class-group", "pupil-number", "slash" };

    // 11 digit slots, 15 symbols and 30 circled numbers make 56, which must match the three loops
    // of makeSlots: a smaller count stops the compile-time fill from compiling, a larger one
    // leaves zeroed entries at the end.
    constexpr std::size_t SlotCount = 11 + SymbolFiles.size() + 30;

    constexpr std::array<GlyphSlot, SlotCount> makeSlots()
    {
        std::array<GlyphSlot, SlotCount> slots {};
        std::size_t next = 0;
        for (std::int32_t d = 0; d <= 10; ++d)
            slots[next++] = { GlyphTable::Digit, d };
        for (std::int32_t s = 0; s < static_cast<std::int32_t>(SymbolFiles.size()); ++s)
            slots[next++] = { GlyphTable::Symbol, s };
        // Number n lands at position 25 + n, so 1 is at 26 and 30 fills the last place, 55.
        for (std::int32_t n = 1; n <= 30; ++n)
            slots[next++] = { GlyphTable::Number, n };
        return slots;
    }
    constexpr std::array<GlyphSlot, SlotCount> Slots = makeSlots();
}

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const GlyphSlot> glyphSlots() { return Slots; }

const char* tableName(GlyphTable table)
{
    switch (table) {
    case GlyphTable::Digit:
        return "digit";
    case GlyphTable::Symbol:
        return "symbol";
    case GlyphTable::Number:
        return "number";
    }
    return "?";
}

std::string glyphId(GlyphTable table, std::int32_t index)
{
    // The index is not range-checked here; glyphFileName is what tells whether a slot has a
    // picture.
    return std::string(tableName(table)) + "-" + std::to_string(index);
}

std::string glyphFileName(GlyphTable table, std::int32_t index)
{
    switch (table) {
    case GlyphTable::Digit:
        // The digit table's last slot is the comma of four-digit numbers.
        if (index == 10)
            return "comma";
        return index >= 0 && index < 10 ? "digit-" + std::to_string(index) : std::string();
    case GlyphTable::Symbol:
        // The range test comes before the cast, so a negative index never becomes a huge one.
        // Index 8 gives "comma", as digit slot 10 does, so file names are not unique per slot.
        return index >= 0 && index < static_cast<std::int32_t>(SymbolFiles.size())
            ? SymbolFiles[static_cast<std::size_t>(index)]
            : std::string();
    case GlyphTable::Number:
        return index >= 1 && index <= 30 ? "circled-" + std::to_string(index) : std::string();
    }
    return {};
}

} // namespace quorvel
