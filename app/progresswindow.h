// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "destination.h"
#include "printtarget.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>

namespace quorvel {

// The small progress window of a print run: "page k of N" and 「中止」. A run with an answer key counts
// its key pages after the sheets, as pages that come out of the printer like them. It appears only when the run
// lasts longer than about half a second, unless a question is open then. It is not modal: the run holds
// the main window's input (RunGate), and the main window still hears close requests. Asking whether to go
// on also lets the window system breathe between sheets, so the window repaints and the cancel button can
// be pressed.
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
    void showWhenDue();
    void say(const QString& text);
    void showText();

    static constexpr qint64 ShowAfterMs = 500;
    QProgressDialog m_dialog;
    bool m_toFile;
    QElapsedTimer m_started;
    QString m_text;
    QElapsedTimer m_sinceShown; // since the label last changed
    QTimer m_showLater; // shows m_text once LabelInterval has passed
};

} // namespace quorvel
