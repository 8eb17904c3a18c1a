#include "systemservices.h"

#include "progresswindow.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>

namespace quorvel {

RunServices systemRunServices(PrintService& printService)
{
    return {
        .printService = printService,
        .generate = runGeneration,
        .notify = [](QWidget* window,
                      const QString& message) { QMessageBox::information(window, QStringLiteral("Quorvel"), message); },
        .confirm =
            [](QWidget* window, const QString& question) {
                return QMessageBox::question(window, QStringLiteral("Quorvel"), question,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                    == QMessageBox::Yes;
            },
        .progress = [](QWidget* window, Destination destination) -> std::unique_ptr<RunProgress> {
            return std::make_unique<ProgressWindow>(window, destination);
        },
        .askSavePath =
            [](QWidget* window, const QString& proposed) {
                // Our own question comes after, in the window's words, when the file exists.
                return QFileDialog::getSaveFileName(window, QStringLiteral("PDF で保存"), proposed,
                    QStringLiteral("PDF ファイル (*.pdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
            },
        .fallbackFolder = defaultFallbackFolder,
        .systemPrinter = [] { return PrinterSettings::from(QPrinter(QPrinter::HighResolution)); },
    };
}

} // namespace quorvel
