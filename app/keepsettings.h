// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printersettings.h"
#include "settings.h"

class QCheckBox;

namespace quorvel {

class SpinField;

// The window's controls whose values are kept from one start to the next. A null control is left out.
struct KeptControls {
    SpinField* sheetCount = nullptr; // SpinEdit1, 作成枚数
    SpinField* denominatorLimit = nullptr; // SpinEdit4, 答え最大分母
    SpinField* wholeLimit = nullptr; // SpinEdit5, 答え最大整数
    QCheckBox* withAnswers = nullptr; // CheckBox1, 「答えつき」
    QCheckBox* answersOnSeparateSheet = nullptr; // 「答えは別紙」
    QCheckBox* saveAsPdf = nullptr; // SaveAsPdfBox, 「PDF で保存」
    QCheckBox* filesPerSheet = nullptr; // FilesPerSheetBox, 「1 枚ずつのファイル」
    QCheckBox* schoolForm = nullptr; // SchoolFormBox, 「学校の形式」
    SpinField* grade = nullptr; // GradeField, 学年
    SpinField* classNumber = nullptr; // ClassField, 組
    QCheckBox* largePrint = nullptr; // LargePrintBox, 「大きな字」
};

// Puts the values kept in store into controls, then keeps each control's value in store whenever it
// changes: a box at each tick, a number field at every keystroke, brought into its bounds. Returns what was
// loaded; the printer and the PDF folder in it are for the caller, as no control holds them. Restoring writes
// nothing back. store must outlive the controls.
KeptSettings restoreAndKeep(SettingsStore& store, const KeptControls& controls);

// The printer every run uses at a start: the system default printer (system) with what printer setup
// kept put over it. A kept printer that no longer exists (keptExists false) gives the default printer
// with its own paper and orientation; the copies are the teacher's, whichever printer prints them.
PrinterSettings restoredPrinter(PrinterSettings system, const KeptPrinter& kept, bool keptExists);
// What is kept of the printer printer setup chose.
KeptPrinter keptPrinter(const PrinterSettings& chosen);

} // namespace quorvel
