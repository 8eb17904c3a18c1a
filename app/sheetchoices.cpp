// SPDX-License-Identifier: GPL-3.0-or-later
// The row of choices along the bottom of the main window: the header in the school's form with its 学年
// and 組, large print, and a file per sheet when saving as PDF.
#include "colours.h"
#include "fieldrules.h"
#include "fonts.h"
#include "form1.h"
#include "look.h"

namespace quorvel {

namespace {
    // A choice that counts only under another is greyed out without it, keeping what it holds.
    void enableWith(QCheckBox* master, QWidget* dependent)
    {
        QPalette greyed = dependent->palette();
        greyed.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 200));
        dependent->setPalette(greyed);
        dependent->setEnabled(master->isChecked());
        QObject::connect(master, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
    }

    struct BoxRow {
        QCheckBox* TForm1::*member;
        const char* name;
        QRect geometry;
        const char* text;
        const char* description; // for assistive technology
    };

    struct FieldRow {
        SpinField* TForm1::*field;
        QLabel* TForm1::*label;
        const char* name;
        const char* labelName;
        QRect geometry;
        FieldBounds bounds;
        const char* accessibleName;
        const char* unit; // the label after the field
    };
}

void TForm1::buildSheetChoices()
{
    // Below the type panel, above the quiet line: the only free row of the window.
    const BoxRow boxes[] = {
        { &TForm1::SchoolFormBox, "SchoolFormBox", { 20, 578, 132, 24 }, "学校の形式",
            "用紙の上に、年・組・番、名前と、点数を書く欄を印刷します" },
        { &TForm1::LargePrintBox, "LargePrintBox", { 330, 578, 116, 24 }, "大きな字",
            "5 題と 10 題の用紙を、大きな字で 1 列か 2 列に印刷します" },
        { &TForm1::FilesPerSheetBox, "FilesPerSheetBox", { 470, 578, 210, 24 }, "1 枚ずつのファイル",
            "「PDF で保存」のとき、用紙を 1 枚ずつ別の PDF ファイルにして、選んだフォルダに保存します" },
    };
    for (const BoxRow& row : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(row.text), this);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setGeometry(row.geometry);
        box->setFont(uiFont(17, true));
        box->setAccessibleDescription(QString::fromUtf8(row.description));
        setTextColour(box, QPalette::WindowText, White);
        styleCheckBox(box);
        this->*row.member = box;
    }

    // 「6 年 2 組」: typed once, printed on every sheet in the school's form.
    const FieldRow fields[] = {
        { &TForm1::GradeField, &TForm1::GradeLabel, "GradeField", "GradeLabel", { 156, 576, 40, 26 },
            quorvel::GradeField, "学年", "年" },
        { &TForm1::ClassField, &TForm1::ClassLabel, "ClassField", "ClassLabel", { 226, 576, 48, 26 },
            quorvel::ClassField, "組", "組" },
    };
    for (const FieldRow& row : fields) {
        auto* field = new SpinField(row.bounds, DefaultSchoolNumber, this);
        field->setObjectName(QString::fromLatin1(row.name));
        field->setGeometry(row.geometry);
        field->setFont(uiFont(16, true));
        field->setAccessibleName(QString::fromUtf8(row.accessibleName));
        field->setAccessibleDescription(QStringLiteral("「学校の形式」で印刷する数です。0 のときは空けておきます"));
        setTextColour(field, QPalette::Text, Navy);
        auto* label = new QLabel(QString::fromUtf8(row.unit), this);
        label->setObjectName(QString::fromLatin1(row.labelName));
        label->setGeometry(row.geometry.right() + 4, 578, 22, 22);
        label->setFont(uiFont(17, true));
        setTextColour(label, QPalette::WindowText, White);
        label->setBuddy(field);
        enableWith(SchoolFormBox, field);
        enableWith(SchoolFormBox, label);
        this->*row.field = field;
        this->*row.label = label;
    }
    enableWith(SaveAsPdfBox, FilesPerSheetBox);
}

} // namespace quorvel
