// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetlist.h"

#include <algorithm>

namespace quorvel {

namespace {
    // Unicode's white space in one UTF-16 unit: the controls from tab to carriage return, the separators
    // (spaces, line and paragraph) and NEL; 「　」 among them.
    bool isSpace(char16_t c)
    {
        return (c >= u'\t' && c <= u'\r') || c == u' ' || c == u'\u0085' || c == u'\u00a0' || c == u'\u1680'
            || (c >= u'\u2000' && c <= u'\u200a') || c == u'\u2028' || c == u'\u2029' || c == u'\u202f'
            || c == u'\u205f' || c == u'\u3000';
    }

    bool isSeparator(char16_t c) { return isSpace(c) || c == u',' || c == u'、' || c == u'，'; }

    // 「～」 (full-width tilde) is what some input methods give for 「〜」.
    bool isRangeMark(char16_t c) { return c == u'-' || c == u'－' || c == u'〜' || c == u'～' || c == u'~'; }

    // The digit's value, 0 to 9, in either width (「７」 gives 7), or -1 for any other character,
    // which is how number finds where its digits end.
    int digitOf(char16_t c)
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'０' && c <= u'９')
            return c - u'０';
        return -1;
    }

    // Reads the list in one pass with m_at as the only cursor, which skip and number move forward.
    // The text is viewed, not copied, so it must outlive the Reader. Call read once per Reader:
    // the cursor does not return to the start.
    class Reader {
    public:
        Reader(std::u16string_view text, std::int32_t sheetCount)
            : m_text(text)
            , m_sheetCount(sheetCount)
        {
        }

        SheetList read()
        {
            std::vector<std::int32_t> sheets;
            for (;;) {
                skip(isSeparator);
                if (atEnd())
                    break;
                const std::int64_t first = number();
                if (first < 0)
                    return failure(SheetListError::Unreadable);
                // The spaces skipped next may lead to a range mark or may themselves separate two
                // entries. In "3 7" no mark follows, so the cursor goes back to just after the 3;
                // otherwise the separator check below would meet the 7 and refuse the list.
                const std::size_t firstEnd = m_at;
                std::int64_t last = first;
                skip(isSpace);
                if (!atEnd() && isRangeMark(m_text[m_at])) {
                    ++m_at;
                    skip(isSpace);
                    last = number();
                    if (last < 0)
                        return failure(SheetListError::Unreadable);
                } else {
                    m_at = firstEnd;
                }
                // An entry must end at a separator or at the end of the text: "3x" is refused
                // here, and so is "1-2-3" at its second mark.
                if (!atEnd() && !isSeparator(m_text[m_at]))
                    return failure(SheetListError::Unreadable);
                // Tested before the order of the ends, so with 10 sheets "12-7" is OutOfRange, not
                // Reversed. It also keeps the loop below to at most sheetCount steps for an entry.
                if (!inRange(first) || !inRange(last))
                    return failure(SheetListError::OutOfRange);
                if (last < first)
                    return failure(SheetListError::Reversed);
                for (std::int64_t sheet = first; sheet <= last; ++sheet)
                    sheets.push_back(static_cast<std::int32_t>(sheet));
            }
            if (sheets.empty())
                return failure(SheetListError::Empty);
            // Entries may overlap: "3, 2-4" collects 3, 2, 3, 4 and ends as 2, 3, 4. The sort must
            // come first, as unique drops only equal neighbours.
            std::sort(sheets.begin(), sheets.end());
            sheets.erase(std::unique(sheets.begin(), sheets.end()), sheets.end());
            return { std::move(sheets), SheetListError::None };
        }

    private:
        bool atEnd() const { return m_at >= m_text.size(); }

        void skip(bool (*what)(char16_t))
        {
            while (!atEnd() && what(m_text[m_at]))
                ++m_at;
        }

        // The digits from here as a number, or -1 when there are none. A number too long to hold is kept
        // just past any sheet count, so that it reads as beyond the sheets rather than as garbage.
        std::int64_t number()
        {
            // The cap is applied after each digit, so value * 10 + 9 fits 64 bits however many
            // digits follow. The first digit lifts value from -1 to 0, which keeps "0" apart from
            // no digits at all.
            constexpr std::int64_t beyondAny = std::int64_t { INT32_MAX } + 1;
            std::int64_t value = -1;
            for (; !atEnd() && digitOf(m_text[m_at]) >= 0; ++m_at)
                value = std::min(std::max<std::int64_t>(value, 0) * 10 + digitOf(m_text[m_at]), beyondAny);
            return value;
        }

        bool inRange(std::int64_t sheet) const { return sheet >= 1 && sheet <= m_sheetCount; }

        static SheetList failure(SheetListError error) { return { {}, error }; }

        std::u16string_view m_text;
        std::int32_t m_sheetCount;
        std::size_t m_at = 0;
    };
}

SheetList readSheetList(std::u16string_view text, std::int32_t sheetCount)
{
    return Reader(text, sheetCount).read();
}

std::string sheetListText(std::span<const std::int32_t> sheets)
{
    std::vector<std::int32_t> sorted(sheets.begin(), sheets.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::string text;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t last = i;
        // Grows the range while the next number follows directly: 2, 5, 6, 7 gives "2, 5-7", and a
        // pair such as 3, 4 gives "3-4". With duplicates gone, the largest int can only stand
        // last, so the + 1 is never reached for it.
        while (last + 1 < sorted.size() && sorted[last + 1] == sorted[last] + 1)
            ++last;
        text += (text.empty() ? "" : ", ") + std::to_string(sorted[i]);
        if (last != i)
            text += "-" + std::to_string(sorted[last]);
        i = last + 1;
    }
    return text;
}

} // namespace quorvel
