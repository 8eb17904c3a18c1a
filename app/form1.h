// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "busydot.h"
#include "problemtypes.h"
#include "random.h"
#include "spinfield.h"
#include "tables.h"
#include "worksheetrun.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel {

class PanelPictureCache;
class SettingsStore;
class TForm2;

// The main window: option controls on the right, the problem-type panel on the left, hidden buttons
// that only name operations, and the busy dot. Positions are fixed client coordinates in pixels.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // tables: the problem tables every click fills and prints from; they outlive the window.
    // services: what its runs print to and tell the teacher with (see RunServices).
    // settings: where the options, the printer and the last PDF folder are kept; it outlives the window.
    // pictures, when given, has the type panel's pictures drawn ahead (see PanelPictureCache).
    TForm1(ProblemTables& tables, RunServices services, SettingsStore& settings,
        const PanelPictureCache* pictures = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    static QString versionLabel();

    // The glyph container is created after this window; the print run needs it from the first click.
    void setGlyphContainer(const TForm2* form2) { m_run->setGlyphContainer(form2); }

    // Runs the clear once more, right after the window's first paint.
    void FormCreate();

    // What the handlers do, by name: the run (WorksheetRun) does the work.
    // A new run clears the quiet line: what it said belongs to the run before.
    void generate(ProblemType type)
    {
        say(QString());
        m_run->start(type);
    }
    void printWorksheets() { m_run->print(); }
    void clearProblems() { m_run->clearProblems(); }
    // The count per sheet of the next print run. It lives in the hidden SpinEdit2, where the print run reads
    // it; a count button sets it before starting its type.
    void setCountPerSheet(std::int32_t count);

    // Hidden commands.
    void Button1Click() { printWorksheets(); }
    void Button2Click() { m_run->fillGlyphTables(); }
    void Button3Click(); // calculateSozaiAnswer
    void Button4Click() { clearProblems(); }
    void Button5Click(); // buildSampleSet with the window's settings
    void Button6Click(); // copySampleSetToMonai
    void Button7Click(); // shuffleValidRows
    void BitBtn25Click(); // printer setup

    // Tells the teacher what needs no answer in the quiet line at the bottom of the window; it stays until
    // the next line, and a new run clears it. Assistive technology announces each new line.
    void say(const QString& line);

    // The printer, paper, orientation and copies every run uses, as printer setup leaves them.
    const PrinterSettings& printerSettings() { return m_run->printerSettings(); }
    void setPrinterSettings(const PrinterSettings& settings) { m_run->setPrinterSettings(settings); }

    // The busy dot at (20, 20).
    void drawBusyDot(const QColor& color) { m_busyDot->show(color); }
    void coverBusyDot() { m_busyDot->cover(); }
    std::optional<QColor> busyDotColor() const { return m_busyDot->color(); }
    static constexpr QColor BusyYellow = BusyDot::Yellow;
    static constexpr QColor BusyAqua = BusyDot::Aqua;
    static constexpr QRect BusyDotArea = BusyDot::Area;

    // The controls Tab visits, in order: the count buttons of the multiplication panel row by row, left to
    // right, then the division panel's, then the right-hand column from the top.
    std::vector<QWidget*> keyboardOrder() const;

    // Option controls, named as everywhere else in the program.
    SpinField* SpinEdit1 = nullptr; // sheets to print
    SpinField* SpinEdit2 = nullptr; // count per sheet (hidden)
    SpinField* SpinEdit3 = nullptr; // sample-set operation (hidden)
    SpinField* SpinEdit4 = nullptr; // answer denominator limit (exclusive)
    SpinField* SpinEdit5 = nullptr; // answer whole-part limit (exclusive)
    QCheckBox* CheckBox1 = nullptr; // with answers
    QCheckBox* CheckBox3 = nullptr; // 「答えは別紙」: the answers on key pages after the sheets; only with answers
    QCheckBox* SaveAsPdfBox = nullptr; // 「PDF で保存」: save the run as one PDF instead of printing it
    // 「1 枚ずつのファイル」: with 「PDF で保存」, each sheet a PDF of its own, for a pupil's tablet
    QCheckBox* FilesPerSheetBox = nullptr;
    QCheckBox* SchoolFormBox = nullptr; // 「学校の形式」: 年・組・番, the name and a score box in the header
    SpinField* GradeField = nullptr; // 学年 printed in the school's form; 0 leaves it blank
    SpinField* ClassField = nullptr; // 組 printed in the school's form; 0 leaves it blank
    QLabel* GradeLabel = nullptr; // 「年」 after GradeField
    QLabel* ClassLabel = nullptr; // 「組」 after ClassField
    QCheckBox* LargePrintBox = nullptr; // 「大きな字」: 5 and 10 problems drawn large
    QPushButton* BitBtn25 = nullptr; // printer setup
    QLineEdit* ReprintSheets = nullptr; // the sheet numbers of the last run to print again: "3, 7-9"
    QPushButton* ReprintButton = nullptr; // 「再印刷」
    QPushButton* HistoryButton = nullptr; // 「履歴」: opens the history window
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // the version
    QLabel* QuietLine = nullptr; // see say(); a status line that assistive technology reads out
    // Button1..Button7 at [1..7]. Like SpinEdit2 and SpinEdit3 they live on a holder that is never shown, so
    // neither the keyboard nor assistive technology can reach them; only the program presses them.
    std::array<QPushButton*, 8> HiddenButtons {};
    std::array<QPushButton*, 81> BitBtns {}; // BitBtn1..BitBtn80 at [1..80]; [25] is the printer setup

    // The history window: the kept runs, any of whose sheets can be printed again. One at a time.
    void showHistory();
    // A new run like run: its type, counts, limits and answers set in the controls, then started.
    void startLike(const KeptRun& run);

    // Stops the run in progress before its next sheet, as 中止 does; nothing when none is going.
    void stopRun() { m_run->requestStop(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // During a run the window stays until the run's message has been shown (see WorksheetRun).
    void closeEvent(QCloseEvent* event) override;

private:
    void buildOptionControls();
    void buildHiddenControls();
    // The choices of how sheets look and are saved, along the bottom of the window.
    void buildSheetChoices();
    void setKeyboardOrder();
    void showSampleCount(std::int32_t count);

    ProblemTables& m_tables;
    Rng m_random;
    // The window's controls as its runs read them: a WindowControls (windowcontrols.h), which reads this window.
    std::unique_ptr<RunOptions> m_controls;
    std::unique_ptr<QWidget> m_hiddenControls; // never shown, not a child of the window
    BusyDot* m_busyDot = nullptr;
    std::unique_ptr<WorksheetRun> m_run;
    std::optional<QString> m_sampleCount;
};

} // namespace quorvel
