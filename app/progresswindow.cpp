// SPDX-License-Identifier: GPL-3.0-or-later
#include "progresswindow.h"

#include <QApplication>
#include <QProgressBar>

#include <limits>

namespace quorvel {

ProgressWindow::ProgressWindow(QWidget* parent, Destination destination)
    : m_dialog(parent)
    , m_toFile(destination != Destination::Printer)
{
    m_dialog.setWindowTitle(QStringLiteral("Quorvel"));
    m_dialog.setCancelButtonText(QStringLiteral("中止"));
    // Not modal: the run's gate holds the main window's input, and a modal window would make the window
    // system's close requests for the main window vanish unanswered.
    m_dialog.setWindowModality(Qt::NonModal);
    // Shown by showWhenDue, never by the dialog's own timer: that fires inside any dialog opened during the
    // run and would put the progress window over it.
    m_dialog.setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setMinimumWidth(320);
    m_dialog.setLabelText(m_toFile ? QStringLiteral("保存しています") : QStringLiteral("印刷しています"));
    m_text = m_dialog.labelText();
    m_sinceShown.start();
    if (auto* bar = m_dialog.findChild<QProgressBar*>())
        bar->setAccessibleName(m_toFile ? QStringLiteral("保存の進み具合") : QStringLiteral("印刷の進み具合"));
    m_showLater.setSingleShot(true);
    QObject::connect(&m_showLater, &QTimer::timeout, &m_dialog, [this] { showText(); });
    m_dialog.setRange(0, 0);
    m_dialog.setValue(0);
    // The clock for "longer than half a second" starts here.
    m_started.start();
}

void ProgressWindow::showWhenDue()
{
    // A question asked meanwhile (a close request's) stays on top and takes the input until answered.
    if (m_dialog.isVisible() || m_dialog.wasCanceled() || m_started.elapsed() < ShowAfterMs
        || QApplication::activeModalWidget())
        return;
    m_dialog.show();
}

// Counts pieces of paper, the key's pages with the sheets. A printer's are handed over, not yet printed:
// its queue may hold hundreds of them.
QString ProgressWindow::countText(std::int32_t sheets, std::int32_t sheetCount) const
{
    return (m_toFile ? QStringLiteral("%1 枚中 %2 枚目まで保存しました")
                     : QStringLiteral("%1 枚中 %2 枚目までプリンタに送りました"))
        .arg(sheetCount)
        .arg(sheets);
}

void ProgressWindow::sheetDone(std::int32_t sheet, std::int32_t sheetCount)
{
    if (m_dialog.maximum() != sheetCount)
        m_dialog.setRange(0, sheetCount);
    say(countText(sheet, sheetCount));
    m_dialog.setValue(sheet);
    showWhenDue();
}

void ProgressWindow::waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount)
{
    // Says why the count stands still; the next sheet's count replaces it.
    say(countText(sheets, sheetCount) + QStringLiteral("\nプリンタの空きを待っています…"));
    showWhenDue();
}

void ProgressWindow::say(const QString& text)
{
    m_text = text;
    const auto since = std::chrono::milliseconds(m_sinceShown.elapsed());
    if (since >= LabelInterval)
        showText();
    else if (!m_showLater.isActive())
        m_showLater.start(LabelInterval - since);
}

void ProgressWindow::showText()
{
    m_showLater.stop();
    if (m_dialog.labelText() == m_text)
        return;
    m_dialog.setLabelText(m_text);
    m_sinceShown.restart();
}

bool ProgressWindow::cancelRequested()
{
    QCoreApplication::processEvents();
    showWhenDue();
    return m_dialog.wasCanceled();
}

} // namespace quorvel
