#include "runprogress.h"

#include <QCoreApplication>

namespace quorvel {

ProgressWindow::ProgressWindow(QWidget* parent)
    : m_dialog(parent)
{
    m_dialog.setWindowTitle(QStringLiteral("Quorvel"));
    m_dialog.setCancelButtonText(QStringLiteral("中止"));
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setMinimumWidth(320);
    m_dialog.setLabelText(QStringLiteral("印刷しています"));
    // The clock for "longer than half a second" starts here.
    m_dialog.setRange(0, 0);
    m_dialog.setValue(0);
}

void ProgressWindow::sheetDone(std::int32_t sheet, std::int32_t sheetCount)
{
    if (m_dialog.maximum() != sheetCount)
        m_dialog.setRange(0, sheetCount);
    m_dialog.setLabelText(QStringLiteral("%1 枚中 %2 枚目まで印刷しました").arg(sheetCount).arg(sheet));
    // A window-modal progress dialog shows itself once the run is due to take longer than its minimum
    // duration, and handles pending events.
    m_dialog.setValue(sheet);
}

bool ProgressWindow::cancelRequested()
{
    QCoreApplication::processEvents();
    return m_dialog.wasCanceled();
}

} // namespace quorvel
