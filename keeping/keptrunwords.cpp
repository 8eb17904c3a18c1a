// SPDX-License-Identifier: GPL-3.0-or-later
#include "keptrunwords.h"

#include <cstdio>

namespace quorvel {

namespace {
    // Builds the Japanese words shown for kept runs, each function turning plain values into one
    // UTF-8 string with no state between calls. Numbers pass through two helpers: number writes
    // them bare, while twoDigits pads the parts of a date and time. The choices by enum break out
    // of their switch to a closing return, so a value without a sentence of its own still gets
    // words.
    std::string number(std::int32_t n) { return std::to_string(n); }

    std::string twoDigits(std::int32_t n)
    {
        // Two is a minimum width: 7 becomes "07" and 12 stays "12". Sixteen bytes hold the longest
        // 32-bit number with its sign and terminator.
        char text[16];
        std::snprintf(text, sizeof(text), "%02d", static_cast<int>(n));
        return text;
    }
}

std::string sheetListWords(std::int32_t sheetCount)
{
    return "用紙の番号は 1 から " + number(sheetCount) + " までで、「3, 7-9」のように入れてください。";
}

std::string runFileFaultWords(KeptRunFault fault, std::string_view fileName)
{
    const std::string name(fileName);
    switch (fault) {
    // None has no sentence of its own and ends at the closing words of Garbage, so call this only
    // once a fault is known.
    case KeptRunFault::None:
    case KeptRunFault::Garbage:
        break;
    case KeptRunFault::Truncated:
        return name + " は途中で切れていて、読めません。";
    case KeptRunFault::NewerVersion:
        // Not damaged: the teacher may open it in the newer program.
        return name + " は新しい版の Quorvel で作られた履歴です。";
    case KeptRunFault::Damaged:
        return name + " は壊れていて、読めません。";
    case KeptRunFault::TooLarge:
        return name + " は Quorvel の履歴にしては大きすぎます。";
    case KeptRunFault::NotAFile:
        return name + " はファイルではありません。";
    }
    return name + " は Quorvel の履歴のファイルではありません。";
}

std::string nothingToReprintWords() { return "もう一度印刷できる用紙がありません。先に印刷してください。"; }

std::string noRunsWords() { return "まだ印刷した記録がありません。"; }

std::string startedWords(const LocalTime& started)
{
    return number(started.year) + "/" + twoDigits(started.month) + "/" + twoDigits(started.day) + " "
        + twoDigits(started.hour) + ":" + twoDigits(started.minute);
}

std::string countsWords(std::int32_t countPerSheet, std::int32_t sheets)
{
    return number(countPerSheet) + " 問 × " + number(sheets) + " 枚";
}

std::string answersWords(AnswerPlacement placement)
{
    switch (placement) {
    case AnswerPlacement::Off:
        return "なし";
    case AnswerPlacement::Strip:
        return "用紙の下";
    case AnswerPlacement::Key:
        break;
    }
    return "別紙";
}

std::string styleWords(const SheetStyle& style)
{
    std::string words;
    if (style.schoolForm) {
        words = "学校の形式";
        // Grade 6 with class 0 gives 「（6 年）」; with both at 0 the parentheses go too. The space is
        // added only between two parts that are both there.
        if (style.grade > 0 || style.classNumber > 0) {
            // A 0 printed a blank: the row leaves it out too.
            const std::string grade = style.grade > 0 ? number(style.grade) + " 年" : "";
            const std::string classNumber = style.classNumber > 0 ? number(style.classNumber) + " 組" : "";
            words += "（" + grade + (grade.empty() || classNumber.empty() ? "" : " ") + classNumber + "）";
        }
    }
    if (style.largePrint)
        words += (words.empty() ? "" : "、") + std::string("大きな字");
    return words.empty() ? "ふつう" : words;
}

} // namespace quorvel
