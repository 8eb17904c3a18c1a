// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// What a run stopped or cut short made, in the teacher's words (UTF-8), the same in the window and on the
// web page. No Qt.

// What of a run reached the printer or the file: 「30 枚中 12 枚」, and with a key 「30 枚中 12 枚と、その答え
// 3 枚」 when all of it came, or 「30 枚中 30 枚と、答え 3 枚中 1 枚」 when only part of it did.
std::string deliveredWords(
    std::int32_t sheetsDone, std::int32_t sheetsAsked, std::int32_t keyPagesDone, std::int32_t keyPagesAsked);

// 中止 once a page had gone: 「印刷を中止しました。」
std::string printStoppedWords();

// 中止 before the first page: 「中止しました。何も印刷していません。」, or 「中止しました。何も保存していません。」
// for a run into a file.
std::string stoppedBeforeAnyPageWords(bool intoFile);

} // namespace quorvel
