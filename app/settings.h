// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace quorvel {

// The program's id, as its desktop entry is named; the settings file is named after it.
inline constexpr char ProgramId[] = "app.quorvel.Quorvel";

// The printer chosen in printer setup, as it is kept.
struct KeptPrinter {
    QString name; // empty: the system's default printer
    std::optional<QPageSize::PageSizeId> paper; // none: the printer's own default paper
    std::optional<QPageLayout::Orientation> orientation; // none: the printer's own
    int copies = 1; // 1 .. 9999

    bool operator==(const KeptPrinter&) const = default;
};

// Every setting the window keeps from one start to the next. The defaults are the window's own at a first
// start.
struct KeptSettings {
    int sheetCount = 1; // 作成枚数, 1 .. 9999
    int denominatorLimit = DefaultDenominatorLimit; // 答え最大分母, 20 .. 9999
    int wholeLimit = DefaultWholeLimit; // 答え最大整数, 20 .. 9999
    bool withAnswers = false; // 「答えつき」
    bool answersOnSeparateSheet = false; // 「答えは別紙」
    bool saveAsPdf = false; // 「PDF で保存」 ticked
    bool filesPerSheet = false; // 「1 枚ずつのファイル」 under 「PDF で保存」
    bool schoolForm = false; // 「学校の形式」
    int grade = 0; // 学年 printed in the school's form, 0 .. 6; 0: left blank
    int classNumber = 0; // 組, 0 .. 99; 0: left blank
    bool largePrint = false; // 「大きな字」
    QString pdfFolder; // the folder of the last 「PDF で保存」, absolute; empty: none yet
    KeptPrinter printer;

    bool operator==(const KeptSettings&) const = default;
};

// The kept settings in a settings file. Each change is written to the file at once, so that a program that
// is killed loses nothing. Reading never fails: a value that is missing or unreadable gives its default, a
// number out of range is brought to the nearer bound (as the number fields do), and a PDF folder that is
// gone is forgotten. A file that cannot be written leaves the changes to this store alone, for the session.
// A file that is not a regular file (a FIFO, a device, a folder) could hang the start or never end: it is
// never opened, and the store starts with the defaults and keeps changes for the session only.
class SettingsStore {
public:
    // The teacher's own settings: ProgramId.conf in the user's configuration folder
    // (~/.config/app.quorvel.Quorvel.conf), whatever the application's names.
    SettingsStore();
    // Settings in the INI file fileName; tests give one of their own.
    explicit SettingsStore(const QString& fileName);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString fileName() const;
    // The file is there but is no regular file, and is left alone.
    bool isFileIgnored() const { return !m_settings; }

    KeptSettings load() const;

    // Keep one value: store.set(&KeptSettings::sheetCount, 32).
    void set(int KeptSettings::*value, int number);
    void set(bool KeptSettings::*value, bool on);
    void setPdfFolder(const QString& folder);
    // What printer setup chose, all at once.
    void setPrinter(const KeptPrinter& printer);

private:
    void write(const char* key, const QString& text);

    QString m_fileName;
    std::unique_ptr<QSettings> m_settings; // null when the file is ignored
    KeptSettings m_session; // the values kept while the file is ignored
};

} // namespace quorvel
