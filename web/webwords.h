// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// What the web page tells the teacher, in the page's Japanese (UTF-8). A failure's technical detail is
// never among these words: it goes to the browser's console.

// While the worker makes a run: 「問題を作っています…」.
std::string generatingWords();

// A run made and handed to the browser's print dialog: 「用紙 13 枚と答え 2 枚を作りました。」, and when the
// run goes to the dialog in parts, which part this is: 「…（2/3 回目の印刷）」.
std::string madeWords(std::int32_t sheets, std::int32_t keyPages, std::int32_t part, std::int32_t parts);

// While a part of a run is made ready for the print dialog: 「印刷する用紙を用意しています…」, and when the
// run goes to the dialog in parts, which part: 「…（2/3 回目の印刷）」.
std::string printingWords(std::int32_t part, std::int32_t parts);

// The button that stops a run: 「中止」.
std::string stopWords();

// A run stopped by 中止, and what it had made by then, by the desktop's rule: 「中止しました。何も印刷して
// いません。」 (「…何も保存していません。」 for a run into files, whose ZIP is downloaded whole or not at
// all); or, once pages had gone to the print dialog, 「印刷を中止しました。30 枚中 12 枚を印刷画面に送りま
// した。」, the key's pages as the desktop counts them.
std::string stoppedWords(std::int32_t sheetsDone, std::int32_t sheetsAsked, std::int32_t keyPagesDone,
    std::int32_t keyPagesAsked, bool intoFiles);

// While a long run's files are made: 「PDF ファイルを作っています…（50/120）」.
std::string filesProgressWords(std::int32_t done, std::int32_t total);

// A run's files downloaded: 「4 個の PDF ファイルを Quorvel-…zip にまとめてダウンロードしました。」.
std::string zipWords(std::int32_t files, std::string_view zipName);

// A run that failed in the page.
std::string runFailedWords();
// A page whose core did not start, and a browser that cannot run the core at all; each says what to try.
// The site's build puts them into the page, which cannot ask the core then.
std::string startFailedWords();
std::string noWebAssemblyWords();

// Once, when the site on the server replaced the version the browser kept: 「Quorvel が新しい版になりました。」
std::string newVersionWords();

// What a run started by a finger will make, asked before it is made: 「20 問の用紙を 3 枚印刷します。」, or
// with 「1 枚ずつのファイル」 「20 問の用紙 3 枚を、1 枚ずつの PDF ファイルにします。」; and the two answers.
std::string runQuestionWords(std::int32_t countPerSheet, std::int32_t sheets, bool files);
std::string goWords(bool files); // 「印刷する」, 「ファイルにする」
std::string cancelWords(); // 「やめる」

// What a screen reader calls a page of the print view: 「用紙 3 枚目」, or 「答え 1 枚目」 on a key page.
std::string pageWords(std::int32_t sheet, std::int32_t keyPage);

// Why the core cannot make a run it was asked for.
std::string countPerSheetWords(); // 「1 枚の問題数は 5、10、20、30 のどれかです。」
std::string paperWords();
std::string unknownTypeWords();

} // namespace quorvel
