// SPDX-License-Identifier: GPL-3.0-or-later
#include "printersetup.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace quorvel {

std::optional<PrinterSettings> askPrinterSetup(QWidget* window, const PrinterSettings& current)
{
    // The dialog edits a printer set up as the runs print: it opens on the current printer, paper and
    // orientation, and only a confirmed choice is kept.
    QPrinter printer(QPrinter::HighResolution);
    current.applyTo(printer);
    QPrintDialog dialog(&printer, window);
    // This is the printer setup, not a print command: nothing prints when it is confirmed.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    // On confirm Qt's dialog puts the printer's default paper back unless its page properties were
    // opened; a confirm that changed nothing must leave the paper as it was.
    bool pagePropertiesOpened = false;
    if (auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties")))
        QObject::connect(properties, &QPushButton::clicked, &dialog, [&] { pagePropertiesOpened = true; });
    // The printer as the dialog opens on it: the default printer by its name when none was chosen.
    const QString shown = printer.printerName();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrinterSettings chosen = PrinterSettings::from(printer);
    if (chosen.printerName == shown) {
        // The same printer: still "the default printer" if that is what it was.
        chosen.printerName = current.printerName;
        if (!pagePropertiesOpened)
            chosen.pageLayout = current.pageLayout;
    }
    return chosen;
}

} // namespace quorvel
