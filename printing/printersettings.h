// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>

namespace quorvel {

// What a run takes over from the printer chosen in printer setup.
struct PrinterSettings {
    QString printerName; // empty: the system default printer
    QString outputFileName; // set when the print dialog chose a file instead of a printer
    QPageLayout pageLayout;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    int copyCount = 1;

    static PrinterSettings from(const QPrinter& printer);
    // Sets printer to these settings, as the printer setup dialog should show them.
    void applyTo(QPrinter& printer) const;
};

} // namespace quorvel
