#pragma once

#include "printrun.h"

#include <QProgressDialog>

namespace quorvel {

// The small progress window of a print run: "page k of N" and 「中止」. A run with an answer key counts
// its key pages after the sheets, as pages that come out of the printer like them. It appears only when the run
// lasts longer than about half a second, and while it is open the main window takes no input. Asking
// whether to go on also lets the window system breathe between sheets, so the window repaints and the
// cancel button can be pressed.
class ProgressWindow final : public RunProgress {
public:
    explicit ProgressWindow(QWidget* parent);
    void sheetDone(std::int32_t sheet, std::int32_t sheetCount) override;
    bool cancelRequested() override;
    void waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount) override;

private:
    QProgressDialog m_dialog;
};

} // namespace quorvel
