// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runhistory.h"
#include "worksheetrun.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quorvel {

// The kept runs, newest first, one row each, and what can be done with the sheets of the one chosen: print
// them again, their answers alone, save them as a PDF, or start a new run like it. Works from the keyboard:
// the arrow keys choose a run, Tab reaches the sheet field and the buttons, Enter in the field prints.
class HistoryWindow final : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        // Prints sheets (a list as 「再印刷」 reads it) of kept run id again; what is wrong, if anything.
        std::function<std::optional<QString>(
            const QString& id, const QString& sheets, ReprintChoice choice, bool answersOnly)>
            reprint;
        // A new run with the type, counts, limits and answers of run.
        std::function<void(const KeptRun& run)> startLike;
        // Asks for a run file and keeps its run: the run's id, or nothing (problem says why, unless the
        // teacher cancelled).
        std::function<std::optional<QString>(std::optional<QString>& problem)> openFile;
        // Writes kept run id as a run file where the teacher says; what is wrong, if anything.
        std::function<std::optional<QString>(const QString& id)> writeFile;
    };

    HistoryWindow(RunHistory& history, Actions actions, QWidget* parent = nullptr);

    // Reads the runs again: after a reprint, what became of the sheets has changed.
    void refresh();
    // The chosen run's row, 0-based; -1 when there is none.
    int chosenRow() const;

    // A row's words, column by column: date and time, type, counts, where it went, the answers, the
    // sheets not known to be printed, and how the sheets looked.
    static QStringList rowText(const KeptRun& run);

    QTableWidget* Runs = nullptr;
    QLineEdit* Sheets = nullptr; // the chosen run's sheets to print: "3, 7-9"
    QPushButton* ReprintButton = nullptr; // 「再印刷」
    QPushButton* AnswersButton = nullptr; // 「答えだけ」
    QPushButton* PdfButton = nullptr; // 「PDF で保存」
    QPushButton* NewRunButton = nullptr; // 「同じ設定で新しく」
    QPushButton* WriteFileButton = nullptr; // 「ファイルに書き出す」
    QPushButton* OpenFileButton = nullptr; // 「ファイルから開く」
    QLabel* Problem = nullptr; // what is wrong with the last request

private:
    void act(ReprintChoice choice, bool answersOnly);
    void chose();
    void openFile();
    void selectRun(const QString& id);

    RunHistory& m_history;
    Actions m_actions;
};

} // namespace quorvel
