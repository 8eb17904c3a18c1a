// SPDX-License-Identifier: GPL-3.0-or-later
#include "runwords.h"

namespace quorvel {

namespace {
    // "3 枚中 2 枚"
    std::string ofSheets(std::int32_t done, std::int32_t total)
    {
        // The total comes first in the sentence, the reverse of the parameter order.
        return std::to_string(total) + " 枚中 " + std::to_string(done) + " 枚";
    }
}

std::string deliveredWords(
    std::int32_t sheetsDone, std::int32_t sheetsAsked, std::int32_t keyPagesDone, std::int32_t keyPagesAsked)
{
    std::string words = ofSheets(sheetsDone, sheetsAsked);
    // Key pages asked for but not delivered go unmentioned: the words are then the same as for a
    // run without a key.
    if (keyPagesDone == 0)
        return words;
    // Zero is already ruled out here, so equal counts mean a whole key of at least one page.
    if (keyPagesDone == keyPagesAsked)
        return words + "と、その答え " + std::to_string(keyPagesDone) + " 枚";
    return words + "と、答え " + ofSheets(keyPagesDone, keyPagesAsked);
}

std::string printStoppedWords() { return "印刷を中止しました。"; }

std::string stoppedBeforeAnyPageWords(bool intoFile)
{
    return intoFile ? "中止しました。何も保存していません。" : "中止しました。何も印刷していません。";
}

} // namespace quorvel
