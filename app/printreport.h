// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "destination.h"
#include "printrunresult.h"

#include <QString>

#include <optional>

namespace quorvel {

// What the teacher is told after a run that did not go as asked: how many sheets, and pages of the
// answer key, reached the printer or the file, where the rest were saved, and why, in a few plain words.
// Nothing after a run that did.
// A run without any printer on the system always says where its PDF went.
std::optional<QString> printRunMessage(const PrintRunResult& result, Destination destination);

// What the quiet line says after a run saved into a PDF file as asked, where the teacher finds it:
// 「3 枚を PDF に保存しました。/home/…/Quorvel-….pdf」. Nothing after any other run.
std::optional<QString> printRunLine(const PrintRunResult& result, Destination destination);

// What the teacher is told after a run saved as a file per sheet (「1 枚ずつのファイル」), always: how many
// files were saved in which folder, and what stopped the run, if anything.
QString filesMessage(const PrintRunResult& result, std::int32_t filesSaved, const QString& folder);

// "ディスクの空きがありません" and the like.
QString failureText(FailureReason reason);

} // namespace quorvel
