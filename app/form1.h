#pragma once

#include "generation.h"
#include "glyphtables.h"
#include "printrun.h"
#include "printtarget.h"
#include "qtprinttarget.h"
#include "random.h"
#include "rungate.h"
#include "spinfield.h"
#include "spooler.h"
#include "tables.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace quorvel {

class PanelPictureCache;

class TForm2;

// The main window: option controls on the right, the problem-type panel on the left, hidden buttons
// that only name operations, and the busy dot. Positions are fixed client coordinates in pixels.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // tables: the problem tables every click fills and prints from; they outlive the window.
    // pictures, when given, has the type panel's pictures drawn ahead (see PanelPictureCache).
    explicit TForm1(ProblemTables& tables, const PanelPictureCache* pictures = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    static QString versionLabel();

    // The glyph container is created after this window; the print run needs it from the first click.
    void setGlyphContainer(const TForm2* form2) { m_form2 = form2; }

    // Runs the clear once more before the window is first shown.
    void FormCreate();

    // What the handlers do, by name.
    // clear, busy dot, fresh seed, generation run, print run; one run at a time, and only for a sheet
    // count the teacher meant
    void generate(ProblemType type);
    void printWorksheets(); // busy dot, glyph tables, print run from monai, dot covered, refusal or fallback told
    void clearProblems(); // covers the busy dot, then zeroes monai
    // The count per sheet of the next print run. It lives in the hidden SpinEdit2, where the print run reads
    // it; a count button sets it before starting its type.
    void setCountPerSheet(std::int32_t count);

    // The twenty type pictures' handlers.
    void Image9Click() { generate(ProblemType::Image9); }
    void Image2Click() { generate(ProblemType::Image2); }
    void Image3Click() { generate(ProblemType::Image3); }
    void Image4Click() { generate(ProblemType::Image4); }
    void Image17Click() { generate(ProblemType::Image17); }
    void Image22Click() { generate(ProblemType::Image22); }
    void Image23Click() { generate(ProblemType::Image23); }
    void Image24Click() { generate(ProblemType::Image24); }
    void Image11Click() { generate(ProblemType::Image11); }
    void Image19Click() { generate(ProblemType::Image19); }
    void Image5Click() { generate(ProblemType::Image5); }
    void Image6Click() { generate(ProblemType::Image6); }
    void Image7Click() { generate(ProblemType::Image7); }
    void Image20Click() { generate(ProblemType::Image20); }
    void Image25Click() { generate(ProblemType::Image25); }
    void Image26Click() { generate(ProblemType::Image26); }
    void Image27Click() { generate(ProblemType::Image27); }
    void Image12Click() { generate(ProblemType::Image12); }
    void Image15Click() { generate(ProblemType::Image15); }
    void Image16Click() { generate(ProblemType::Image16); }

    // Hidden commands.
    void Button1Click() { printWorksheets(); }
    void Button2Click() { fillGlyphTablesFromContainer(); }
    void Button3Click(); // calculateSozaiAnswer
    void Button4Click() { clearProblems(); }
    void Button5Click(); // buildSampleSet with the window's settings
    void Button6Click(); // copySampleSetToMonai
    void Button7Click(); // shuffleValidRows
    void BitBtn25Click(); // printer setup

    // Seams for tests: what a generator runs, and where the sheets go.
    using Generator = std::function<void(ProblemTables&, ProblemType, RandomSource&, AnswerLimits&)>;
    using PrintTargetFactory = std::function<std::unique_ptr<PrintTarget>(Destination, const PrinterSettings&)>;
    void setGenerator(Generator generator) { m_generator = std::move(generator); }
    void setPrintTargetFactory(PrintTargetFactory factory) { m_printTargetFactory = std::move(factory); }
    // The print service asked whether there is a printer and handed each sheet; the system's unless set.
    void setSpooler(Spooler* spooler) { m_spooler = spooler ? spooler : &m_cups; }
    // Where sheets are saved that no printer took; defaultFallbackFolder() at each run unless set.
    void setFallbackFolder(const QString& folder) { m_fallbackFolder = folder; }
    // The printer, paper and orientation every run uses: the system default printer's until the
    // printer setup changes them. Asked of the print service the first time it is needed.
    const PrinterSettings& printerSettings();
    void setPrinterSettings(const PrinterSettings& settings) { m_printerSettings = settings; }
    // How the print run tells the user something; a message box unless replaced.
    using Notifier = std::function<void(const QString& message)>;
    void setNotifier(Notifier notifier) { m_notify = std::move(notifier); }
    // How a yes-or-no question is put to the user; a message box unless replaced. True for yes.
    using Confirmer = std::function<bool(const QString& question)>;
    void setConfirmer(Confirmer confirmer) { m_confirm = std::move(confirmer); }
    // What shows a run's progress and may cancel it; the progress window unless replaced.
    using ProgressFactory = std::function<std::unique_ptr<RunProgress>()>;
    void setProgressFactory(ProgressFactory factory) { m_progressFactory = std::move(factory); }
    // Where a run is saved while 「PDF で保存」 is ticked: given a proposed path, the path chosen, or
    // empty for cancel. A save dialog unless replaced.
    using SavePathAsker = std::function<QString(const QString& proposedPath)>;
    void setSavePathAsker(SavePathAsker asker) { m_askSavePath = std::move(asker); }

    // The busy dot, "●" at (20, 20): shown at once, even while a click handler is still running.
    void drawBusyDot(const QColor& color);
    // The covering rectangle (10, 10)-(50, 60) that removes it.
    void coverBusyDot();
    std::optional<QColor> busyDotColor() const { return m_busyDot; }

    static constexpr QColor BusyYellow { 255, 255, 0 };
    static constexpr QColor BusyAqua { 0, 255, 255 };
    static constexpr QRect BusyDotArea { QPoint(10, 10), QPoint(49, 59) };

    // Option controls, named as everywhere else in the program.
    SpinField* SpinEdit1 = nullptr; // sheets to print
    SpinField* SpinEdit2 = nullptr; // count per sheet (hidden)
    SpinField* SpinEdit3 = nullptr; // sample-set operation (hidden)
    SpinField* SpinEdit4 = nullptr; // answer denominator limit (exclusive)
    SpinField* SpinEdit5 = nullptr; // answer whole-part limit (exclusive)
    QCheckBox* CheckBox1 = nullptr; // with answers
    QCheckBox* CheckBox2 = nullptr; // save the run as a PDF instead of printing it
    QPushButton* BitBtn25 = nullptr; // printer setup
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QPushButton*, 8> HiddenButtons {}; // Button1..Button7 at [1..7]
    std::array<QPushButton*, 81> BitBtns {}; // BitBtn1..BitBtn80 at [1..80]; [25] is the printer setup

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildOptionControls();
    void buildHiddenControls();
    void setKeyboardOrder();
    // fillGlyphTables from the glyph container's pictures; nothing while there is no container.
    void fillGlyphTablesFromContainer();
    void showSampleCount(std::int32_t count);
    QString fallbackFolder() const;
    // Whether a run of SpinEdit1 sheets should start: a count of 0 or less is answered with a message,
    // one above 100 with a question first.
    bool sheetCountAgreed();
    // The save dialog, then the question before replacing a file; nothing when either is declined.
    std::optional<QString> askSavePath();
    // Whether a file may be written at path: yes when there is none, else the teacher is asked.
    bool mayReplace(const QString& path);

    ProblemTables& m_tables;
    const TForm2* m_form2 = nullptr;
    GlyphTables m_glyphTables;
    Rng m_random;
    // The printer settings the setup dialog edits and every print run copies.
    std::optional<PrinterSettings> m_printerSettings;
    CupsSpooler m_cups;
    Spooler* m_spooler = &m_cups;
    QString m_fallbackFolder;
    Generator m_generator;
    PrintTargetFactory m_printTargetFactory;
    Notifier m_notify;
    Confirmer m_confirm;
    ProgressFactory m_progressFactory;
    RunGate* m_gate = nullptr;
    SavePathAsker m_askSavePath;
    // The PDF the run in progress is saved to, when 「PDF で保存」 was ticked at its click.
    std::optional<QString> m_saveAs;
    QString m_lastPdfFolder;
    std::optional<QColor> m_busyDot;
    std::optional<QString> m_sampleCount;
};

} // namespace quorvel
