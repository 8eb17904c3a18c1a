// SPDX-License-Identifier: GPL-3.0-or-later
#include "printersettings.h"

#include <QPrinterInfo>

namespace quorvel {

PrinterSettings PrinterSettings::from(const QPrinter& printer)
{
    PrinterSettings s;
    // A QPrinter that found no printer falls back to PDF output with no file: that is "no choice made".
    if (printer.outputFormat() == QPrinter::NativeFormat)
        s.printerName = printer.printerName();
    s.outputFileName = printer.outputFileName();
    s.pageLayout = printer.pageLayout();
    s.colorMode = printer.colorMode();
    s.duplex = printer.duplex();
    s.copyCount = printer.copyCount();
    return s;
}

void PrinterSettings::applyTo(QPrinter& printer) const
{
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setOutputFileName(outputFileName);
    // After the printer, whose own defaults would otherwise replace the chosen paper; and as the printer
    // names that paper, so that its page properties show it.
    QPageLayout layout = pageLayout;
    for (const QPageSize& size : QPrinterInfo(printer).supportedPageSizes()) {
        if (size.isEquivalentTo(layout.pageSize())) {
            layout.setPageSize(size, layout.margins());
            break;
        }
    }
    printer.setPageLayout(layout);
    printer.setColorMode(colorMode);
    printer.setDuplex(duplex);
    printer.setCopyCount(copyCount);
}

} // namespace quorvel
