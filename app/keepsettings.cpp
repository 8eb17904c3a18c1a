// SPDX-License-Identifier: GPL-3.0-or-later
#include "keepsettings.h"

#include "spinfield.h"

#include <QCheckBox>

#include <algorithm>

namespace quorvel {

namespace {
    struct FieldLink {
        SpinField* KeptControls::*control;
        int KeptSettings::*value;
    };
    const FieldLink Fields[] = {
        { &KeptControls::sheetCount, &KeptSettings::sheetCount },
        { &KeptControls::denominatorLimit, &KeptSettings::denominatorLimit },
        { &KeptControls::wholeLimit, &KeptSettings::wholeLimit },
        { &KeptControls::grade, &KeptSettings::grade },
        { &KeptControls::classNumber, &KeptSettings::classNumber },
    };

    struct BoxLink {
        QCheckBox* KeptControls::*control;
        bool KeptSettings::*value;
    };
    const BoxLink Boxes[] = {
        { &KeptControls::withAnswers, &KeptSettings::withAnswers },
        { &KeptControls::answersOnSeparateSheet, &KeptSettings::answersOnSeparateSheet },
        { &KeptControls::saveAsPdf, &KeptSettings::saveAsPdf },
        { &KeptControls::filesPerSheet, &KeptSettings::filesPerSheet },
        { &KeptControls::schoolForm, &KeptSettings::schoolForm },
        { &KeptControls::largePrint, &KeptSettings::largePrint },
    };
}

KeptSettings restoreAndKeep(SettingsStore& store, const KeptControls& controls)
{
    const KeptSettings kept = store.load();
    // Restored before they are connected, so that nothing is written back at start.
    for (const FieldLink& link : Fields) {
        if (SpinField* field = controls.*link.control) {
            field->setValue(kept.*link.value);
            // Kept as the field will hold it once the typing ends: a count typed on the way to another
            // ("0" before "05", "12000") is never kept out of the bounds.
            QObject::connect(field, &SpinField::valueChanged, field,
                [&store, field, value = link.value](int number) { store.set(value, field->clamped(number)); });
        }
    }
    for (const BoxLink& link : Boxes) {
        if (QCheckBox* box = controls.*link.control) {
            box->setChecked(kept.*link.value);
            QObject::connect(
                box, &QCheckBox::toggled, box, [&store, value = link.value](bool on) { store.set(value, on); });
        }
    }
    return kept;
}

PrinterSettings restoredPrinter(PrinterSettings system, const KeptPrinter& kept, bool keptExists)
{
    system.copyCount = kept.copies;
    if (!keptExists)
        return system;
    if (!kept.name.isEmpty())
        system.printerName = kept.name;
    // The default printer's margins stay: they are what the print service said of its paper.
    if (kept.paper)
        system.pageLayout.setPageSize(QPageSize(*kept.paper));
    if (kept.orientation)
        system.pageLayout.setOrientation(*kept.orientation);
    return system;
}

KeptPrinter keptPrinter(const PrinterSettings& chosen)
{
    KeptPrinter kept;
    kept.name = chosen.printerName;
    const QPageSize paper = chosen.pageLayout.pageSize();
    if (paper.isValid() && paper.id() != QPageSize::Custom)
        kept.paper = paper.id();
    if (chosen.pageLayout.isValid())
        kept.orientation = chosen.pageLayout.orientation();
    kept.copies = std::clamp(chosen.copyCount, 1, 9999);
    return kept;
}

} // namespace quorvel
