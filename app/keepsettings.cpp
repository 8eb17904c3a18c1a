#include "keepsettings.h"

#include "spinfield.h"

#include <QCheckBox>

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
    };

    struct BoxLink {
        QCheckBox* KeptControls::*control;
        bool KeptSettings::*value;
    };
    const BoxLink Boxes[] = {
        { &KeptControls::withAnswers, &KeptSettings::withAnswers },
        { &KeptControls::answersOnSeparateSheet, &KeptSettings::answersOnSeparateSheet },
        { &KeptControls::saveAsPdf, &KeptSettings::saveAsPdf },
    };
}

KeptSettings restoreAndKeep(SettingsStore& store, const KeptControls& controls)
{
    const KeptSettings kept = store.load();
    // Restored before they are connected, so that nothing is written back at start.
    for (const FieldLink& link : Fields) {
        if (SpinField* field = controls.*link.control) {
            field->setValue(kept.*link.value);
            QObject::connect(field, &SpinField::valueChanged, field,
                [&store, value = link.value](int number) { store.set(value, number); });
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

} // namespace quorvel
