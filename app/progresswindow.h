// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "destination.h"
#include "printrun.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>

namespace quorvel {

// The small progress window of a print run: "page k of N" and 「中止」. A run with an answer key counts
// its key pages after the sheets, as pages that come out of the printer like them. It appears only when the run
// lasts longer than about half a second, and while it is open the main window takes no input. Asking
// whether to go on also lets the window system breathe between sheets, so the window repaints and the
// cancel button can be pressed.
class ProgressWindow final : public RunProgress {
public:
    // destination: where the run's sheets go; a run into a file says saved, not printed.
    ProgressWindow(QWidget* parent, Destination destination);
    void sheetDone(std::int32_t sheet, std::int32_t sheetCount) override;
    bool cancelRequested() override;
    void waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount) override;

    // What the window says, or will say within LabelInterval.
    QString text() const { return m_text; }

    // A screen reader reads out every change of the count: it changes at most this often, while the bar
    // moves with every sheet.
    static constexpr std::chrono::milliseconds LabelInterval { 500 };

private:
    QString countText(std::int32_t sheets, std::int32_t sheetCount) const;
    void say(const QString& text);
    void showText();

    QProgressDialog m_dialog;
    bool m_toFile;
    QString m_text;
    QElapsedTimer m_sinceShown; // since the label last changed
    QTimer m_showLater; // shows m_text once LabelInterval has passed
};

} // namespace quorvel
