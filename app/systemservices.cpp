// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemservices.h"

#include "cupsjobwatch.h"
#include "cupsspooler.h"
#include "fallbackfolder.h"
#include "printersetup.h"
#include "progresswindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>

namespace quorvel {

// Gathers into one RunServices value the callables through which a run reaches its dialogs, the
// printers, the file system and its history. The lambdas build what they need when called and keep
// nothing between calls. What outlives a call is handed back: the progress window and the follower
// as owning pointers, the reprint offer as a function that closes its box. The history, by
// contrast, is made at once, when this function runs.
RunServices systemRunServices(PrintService& printService)
{
    // Designated initialisers must follow the order of the fields in RunServices, so a new service
    // goes in at its field's place.
    return {
        .printService = printService,
        .generate = runGeneration,
        .notify = [](QWidget* window,
                      const QString& message) { QMessageBox::information(window, QStringLiteral("Quorvel"), message); },
        .confirm =
            [](QWidget* window, const QString& question) {
                // No is the default button and, as the sole refusing one, also what Escape gives,
                // so a careless key counts as a refusal.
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
        .follow =
            [](FollowedRun run) {
                return std::make_unique<RunFollower>(std::make_shared<CupsJobWatch>(), std::move(run));
            },
        .offer =
            [](QWidget* window, const QString& text, std::function<void(ReprintChoice)> choose) {
                // Not modal: the window and a new run stay free while the teacher sees to the printer.
                auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quorvel"), text, QMessageBox::NoButton, window);
                // Nothing here keeps the box after show(), so it deletes itself on closing instead
                // of staying under window until that goes.
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setWindowModality(Qt::NonModal);
                QPushButton* again = box->addButton(QStringLiteral("もう一度印刷"), QMessageBox::AcceptRole);
                QPushButton* pdf = box->addButton(QStringLiteral("PDF で保存"), QMessageBox::ActionRole);
                box->setDefaultButton(box->addButton(QStringLiteral("閉じる"), QMessageBox::RejectRole));
                // Runs after this function has returned, so the button pointers and choose are
                // captured by copy. 閉じる, and Escape with it, matches neither pointer and gives
                // None.
                QObject::connect(box, &QMessageBox::buttonClicked, box, [=](QAbstractButton* button) {
                    choose(button == again ? ReprintChoice::Print
                            : button == pdf ? ReprintChoice::SavePdf
                                            : ReprintChoice::None);
                });
                box->show();
                // The box may already be closed and deleted when the caller uses this; the
                // QPointer is then null and the call does nothing.
                return [box = QPointer<QMessageBox>(box)] {
                    if (box)
                        box->close();
                };
            },
        // Asked the way the run's destination is, so that the two never disagree.
        .printerExists = [](const QString& printer) { return CupsSpooler().hasPrinter(printer); },
        .setUpPrinter = askPrinterSetup,
        .fileExists = [](const QString& path) { return QFileInfo::exists(path); },
        .askRunFile =
            [](QWidget* window, bool save, const QString& proposed) {
                const QString filter = QStringLiteral("Quorvel の履歴 (*.quorvel *.run)");
                // Saving keeps Qt's own overwrite question here, unlike askSavePath. Either dialog
                // gives an empty string when cancelled.
                return save ? QFileDialog::getSaveFileName(window, QStringLiteral("ファイルに書き出す"), proposed, filter)
                            : QFileDialog::getOpenFileName(window, QStringLiteral("ファイルから開く"), proposed, filter);
            },
        .history = std::make_shared<RunHistory>(RunStore(keptRunsFolder())),
    };
}

} // namespace quorvel
