// SPDX-License-Identifier: GPL-3.0-or-later
#include "webwords.h"

#include "problem.h"
#include "runwords.h"

namespace quorvel {

namespace {
    // Gives plain decimal digits with no grouping, so 1200 reads "1200". The functions below put
    // the spaces and counters around it themselves.
    std::string number(std::int32_t n) { return std::to_string(n); }
}

std::string generatingWords() { return "問題を作っています…"; }

std::string madeWords(std::int32_t sheets, std::int32_t keyPages, std::int32_t part, std::int32_t parts)
{
    std::string words = "用紙 " + number(sheets) + " 枚";
    // A run without key pages leaves the key out entirely: 13 and 0 give 「用紙 13 枚を作りました。」.
    if (keyPages > 0)
        words += "と答え " + number(keyPages) + " 枚";
    words += "を作りました。";
    // The part is shown as passed, so callers count from 1. A run in a single part gets no note.
    if (parts > 1)
        words += "（" + number(part) + "/" + number(parts) + " 回目の印刷）";
    return words;
}

std::string printingWords(std::int32_t part, std::int32_t parts)
{
    std::string words = "印刷する用紙を用意しています…";
    if (parts > 1)
        words += "（" + number(part) + "/" + number(parts) + " 回目の印刷）";
    return words;
}

std::string stopWords() { return "中止"; }

std::string stoppedWords(std::int32_t sheetsDone, std::int32_t sheetsAsked, std::int32_t keyPagesDone,
    std::int32_t keyPagesAsked, bool intoFiles)
{
    // A run into files takes this branch whatever its counts. For printing, the sum matters: 0
    // sheets but 1 key page done still counts as pages sent.
    if (intoFiles || sheetsDone + keyPagesDone == 0)
        return stoppedBeforeAnyPageWords(intoFiles);
    // The page cannot see whether the dialog printed them, only that they went to it.
    return printStoppedWords() + deliveredWords(sheetsDone, sheetsAsked, keyPagesDone, keyPagesAsked)
        + "を印刷画面に送りました。";
}

std::string filesProgressWords(std::int32_t done, std::int32_t total)
{
    return "PDF ファイルを作っています…（" + number(done) + "/" + number(total) + "）";
}

std::string zipWords(std::int32_t files, std::string_view zipName)
{
    // The view is copied into a string because operator+ does not join a string and a string_view
    // before C++26.
    return number(files) + " 個の PDF ファイルを " + std::string(zipName) + " にまとめてダウンロードしました。";
}

std::string runFailedWords() { return "作れませんでした。"; }

std::string startFailedWords()
{
    return "Quorvel を始められませんでした。ページを読み込み直してください。"
           "直らないときは、ブラウザを新しくするか、別のブラウザで開いてください。";
}

std::string noWebAssemblyWords()
{
    return "このブラウザでは Quorvel が動きません。ブラウザを新しくするか、別のブラウザで開いてください。";
}

std::string newVersionWords() { return "Quorvel が新しい版になりました。"; }

std::string runQuestionWords(std::int32_t countPerSheet, std::int32_t sheets, bool files)
{
    if (files)
        return number(countPerSheet) + " 問の用紙 " + number(sheets) + " 枚を、1 枚ずつの PDF ファイルにします。";
    return number(countPerSheet) + " 問の用紙を " + number(sheets) + " 枚印刷します。";
}

std::string goWords(bool files) { return files ? "ファイルにする" : "印刷する"; }

std::string cancelWords() { return "やめる"; }

std::string pageWords(std::int32_t sheet, std::int32_t keyPage)
{
    // A keyPage above 0 decides the wording and sheet is then ignored; pass 0 for a question
    // sheet.
    return keyPage > 0 ? "答え " + number(keyPage) + " 枚目" : "用紙 " + number(sheet) + " 枚目";
}

std::string countPerSheetWords()
{
    std::string counts;
    // The list is read from CountsPerSheet, so the message follows any change to it. The text is
    // empty only on the first pass, which keeps 「、」 strictly between numbers: "5", then "5、10".
    for (const std::int32_t count : CountsPerSheet)
        counts += (counts.empty() ? "" : "、") + number(count);
    return "1 枚の問題数は " + counts + " のどれかです。";
}

std::string paperWords() { return "用紙の大きさがわかりません。"; }

std::string unknownTypeWords() { return "その種類の問題はありません。"; }

} // namespace quorvel
