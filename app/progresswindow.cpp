// SPDX-License-Identifier: GPL-3.0-or-later
#include "progresswindow.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace quorvel {

ProgressWindow::ProgressWindow(QWidget* parent, Destination destination)
    : m_dialog(parent)
    , m_toFile(destination != Destination::Printer)
{
    m_dialog.setWindowTitle(QStringLiteral("Quorvel"));
    m_dialog.setCancelButtonText(QStringLiteral("中止"));
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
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
    // The clock for "longer than half a second" starts here.
    m_dialog.setRange(0, 0);
    m_dialog.setValue(0);
}

// Counts pieces of paper, the key's pages with the sheets: the teacher sees the tray fill up to N.
QString ProgressWindow::countText(std::int32_t sheets, std::int32_t sheetCount) const
{
    return QStringLiteral("%1 枚中 %2 枚目まで%3しました")
        .arg(sheetCount)
        .arg(sheets)
        .arg(m_toFile ? QStringLiteral("保存") : QStringLiteral("印刷"));
}

void ProgressWindow::sheetDone(std::int32_t sheet, std::int32_t sheetCount)
{
    if (m_dialog.maximum() != sheetCount)
        m_dialog.setRange(0, sheetCount);
    say(countText(sheet, sheetCount));
    // A window-modal progress dialog shows itself once the run is due to take longer than its minimum
    // duration, and handles pending events.
    m_dialog.setValue(sheet);
}

void ProgressWindow::waitingForPrinter(std::int32_t sheets, std::int32_t sheetCount)
{
    // Says why the count stands still; the next sheet's count replaces it.
    say(countText(sheets, sheetCount) + QStringLiteral("\nプリンタの空きを待っています…"));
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
    return m_dialog.wasCanceled();
}

} // namespace quorvel
