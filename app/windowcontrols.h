// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "answertools.h"
#include "form1.h"
#include "worksheetrun.h"

#include <functional>

namespace quorvel {

// The window's controls as the runs, the generators and the sample-set tool read them, each at the
// moment it is needed.
class WindowControls final : public RunOptions, public SampleSetWindow {
public:
    explicit WindowControls(const TForm1& form, std::function<void(std::int32_t)> showCount = {})
        : m_form(form)
        , m_showCount(std::move(showCount))
    {
    }
    std::int32_t sheetCount() override { return m_form.SpinEdit1->value(); }
    std::int32_t countPerSheet() override { return m_form.SpinEdit2->value(); }
    bool withAnswers() override { return m_form.CheckBox1->isChecked(); }
    bool answersOnKey() override { return m_form.CheckBox3->isChecked(); }
    bool saveAsPdf() override { return m_form.SaveAsPdfBox->isChecked(); }
    // 「1 枚ずつのファイル」 counts only under 「PDF で保存」, like 「答えは別紙」 under 「答えつき」.
    bool filesPerSheet() override { return saveAsPdf() && m_form.FilesPerSheetBox->isChecked(); }
    SheetStyle sheetStyle() override
    {
        return chosenSheetStyle(m_form.SchoolFormBox->isChecked(), m_form.LargePrintBox->isChecked(),
            m_form.GradeField->value(), m_form.ClassField->value());
    }
    std::int32_t denominatorLimit() override { return m_form.SpinEdit4->value(); }
    std::int32_t wholeLimit() override { return m_form.SpinEdit5->value(); }
    std::int32_t operation() override { return m_form.SpinEdit3->value(); }
    void showCount(std::int32_t count) override { m_showCount(count); }

private:
    const TForm1& m_form;
    std::function<void(std::int32_t)> m_showCount;
};

} // namespace quorvel
