// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "destination.h"
#include "generation.h"
#include "glyphtables.h"
#include "printersettings.h"
#include "printrun.h"
#include "printservice.h"
#include "problemtypes.h"
#include "random.h"
#include "runfollower.h"
#include "runhistory.h"
#include "tables.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace quorvel {

class BusyDot;

// What the teacher chose in a notice about sheets that did not print.
enum class ReprintChoice { None, Print, SavePdf };
class RunGate;
class SettingsStore;
class TForm2;

// What a run needs from outside the program. main() passes the system's (systemRunServices); a test
// passes its recordings. Every one must be given. window is the window the run belongs to, as the
// parent of any dialog.
struct RunServices {
    using Generator = std::function<void(ProblemTables&, ProblemType, RandomSource&, AnswerLimits&)>;
    using Notifier = std::function<void(QWidget* window, const QString& message)>;
    // True for yes.
    using Confirmer = std::function<bool(QWidget* window, const QString& question)>;
    // destination: where the run's sheets go, so the progress can say printed or saved.
    using ProgressFactory = std::function<std::unique_ptr<RunProgress>(QWidget* window, Destination destination)>;
    // Given a proposed path: the path chosen, or empty for cancel.
    using SavePathAsker = std::function<QString(QWidget* window, const QString& proposedPath)>;
    // A run file's dialog, to open one (save false) or to write one at proposedPath: the path chosen, or
    // empty for cancel.
    using RunFileAsker = std::function<QString(QWidget* window, bool save, const QString& proposedPath)>;
    // Opens on the current printer and paper: the teacher's confirmed choice, or nothing for cancel.
    using PrinterSetup = std::function<std::optional<PrinterSettings>(QWidget* window, const PrinterSettings& current)>;

    PrintService& printService; // where the sheets go
    Generator generate; // fills monai for a type
    Notifier notify; // tells the teacher how a run went
    Confirmer confirm; // asks the teacher a yes-or-no question
    ProgressFactory progress; // shows a run's progress and may cancel it
    SavePathAsker askSavePath; // the save dialog of 「PDF で保存」
    std::function<QString()> fallbackFolder; // where sheets no printer took are saved; asked at each run
    std::function<PrinterSettings()> systemPrinter; // the default printer and its paper, asked once
    // Follows a run's jobs on its printer after the hand-over, until they have ended.
    std::function<std::unique_ptr<RunFollower>(FollowedRun run)> follow;
    // Tells the teacher, without waiting for an answer, what became of sheets after the hand-over, and
    // offers to print them again or save them as a PDF: choose gets the answer when it is given. Gives
    // back a way to take the notice away once it is no longer true.
    std::function<std::function<void()>(
        QWidget* window, const QString& text, std::function<void(ReprintChoice)> choose)>
        offer;
    std::function<bool(const QString& printer)> printerExists; // whether the print service has that printer
    PrinterSetup setUpPrinter; // the printer setup dialog
    std::function<bool(const QString& path)> fileExists; // whether a run would replace a file at path
    RunFileAsker askRunFile; // the history's 「ファイルから開く」 and 「ファイルに書き出す」
    // Where every run is kept, to print its sheets again after the program has ended.
    std::shared_ptr<RunHistory> history;
};

// The window's options as a run reads them, each at the moment it is needed (the controls are the only
// store of these values).
class RunOptions : public PrintOptions, public AnswerLimits {
public:
    // 「PDF で保存」, read at the click.
    virtual bool saveAsPdf() = 0;
    // 「1 枚ずつのファイル」, read at the click with 「PDF で保存」: each sheet a PDF of its own.
    virtual bool filesPerSheet() { return false; }
};

// One run from a click to the teacher's message: the sheet-count check, the save-as question, the
// generation, the destination, the print run and what the teacher is told. One run at a time: input
// during a run is dropped (RunGate).
class WorksheetRun {
public:
    // A line for the window's quiet line, where the teacher is told what needs no answer.
    using QuietLine = std::function<void(const QString& line)>;

    // window: the main window, whose input is held during a run and which parents the dialogs.
    // tables, random, options and settings belong to the window and outlive the run; settings keeps the
    // printer chosen in printer setup and the folder of the last 「PDF で保存」.
    WorksheetRun(QWidget* window, ProblemTables& tables, Rng& random, RunOptions& options, BusyDot& busyDot,
        RunServices services, SettingsStore& settings, QuietLine say);
    ~WorksheetRun();
    WorksheetRun(const WorksheetRun&) = delete;
    WorksheetRun& operator=(const WorksheetRun&) = delete;

    // A click on a type: clear, busy dot, fresh seed, generation run, print run; for a sheet count the
    // teacher meant, and never while a run is in progress.
    void start(ProblemType type);
    // The print run alone, from monai as it is: busy dot, glyph tables, destination, sheets, message.
    void print();
    // Prints sheets of the run of record again as they first came out, with their numbers and key; to a
    // printer, or to a PDF where the teacher says. More than 100 sheets are asked about first, as for a
    // new run. Nothing while a run is in progress.
    void reprint(std::shared_ptr<const RunRecord> record, const std::vector<std::int32_t>& sheets,
        ReprintChoice choice);
    // 「再印刷」: the sheets of the last run named in sheetList ("3, 7-9"), to the printer or, while
    // 「PDF で保存」 is ticked, to a PDF. What is wrong with the list, in the teacher's words, if anything.
    std::optional<QString> reprintLastRun(const QString& sheetList);

    // Covers the busy dot, then zeroes monai.
    void clearProblems();

    // The glyph container is created after the window; the print run needs it from the first click.
    void setGlyphContainer(const TForm2* container) { m_glyphContainer = container; }
    // Fills the glyph tables from the container's pictures; nothing while there is none.
    void fillGlyphTables();

    // The printer, paper, orientation and copies every run uses: those kept from printer setup, or the
    // system default printer's. Asked of the services the first time it is needed; a kept printer the
    // print service no longer has gives the default printer, said once in the quiet line.
    const PrinterSettings& printerSettings();
    // What printer setup chose; kept for the next start.
    void setPrinterSettings(const PrinterSettings& settings);
    // Printer setup: what the teacher confirms there is used and kept; a cancel changes nothing.
    void setUpPrinter();

    bool isRunning() const;

    // The kept runs, for the history window.
    RunHistory& history() { return *m_services.history; }
    // What the history window and the first 「再印刷」 of a session do before reading the kept runs: files
    // that cannot be read are named in the quiet line, each once, and the sheets earlier sessions left
    // with a printer are followed again (once a session).
    void readKeptRuns();
    // Sheets of kept run id named in sheetList, printed again as in reprintLastRun; or, with answersOnly,
    // the key pages of those sheets alone. What is wrong with the list, if anything.
    std::optional<QString> reprintKept(
        const QString& id, const QString& sheetList, ReprintChoice choice, bool answersOnly = false);
    // 「ファイルから開く」: a run file the teacher chooses, kept with the other runs. Its id; nothing when the
    // teacher cancels or the file is refused (problem says why).
    std::optional<QString> openRunFile(std::optional<QString>& problem);
    // 「ファイルに書き出す」: kept run id as a run file where the teacher says, whole or not at all, for the
    // other edition or another machine. What went wrong, if anything.
    std::optional<QString> writeRunFile(const QString& id);

    // Stops the run in progress before its next sheet, as 中止 does, whatever its progress window says;
    // nothing when no run is going. For events handled while the run lets the window live.
    void requestStop();
    // A close request while a run is going, at whatever moment it comes (the progress window is not
    // modal, so the window hears it): the teacher is asked at once whether to stop it, while the run
    // waits. Yes stops it and closes the window once the run's message has been shown. Asked once per run.
    void askToStopAndClose();

private:
    QString fallbackFolder() const { return m_services.fallbackFolder(); }
    // Whether a run of options.sheetCount() sheets should start, by the fields' rule: a count it refuses
    // is answered with its words, one it asks about starts only if the teacher agrees.
    bool sheetCountAgreed();
    // Whether sheets of a kept run, that many, should print again: above 100 the teacher is asked first.
    bool manySheetsAgreed(std::int32_t sheets);
    // The save dialog, then the question before replacing a file, until a path is agreed; nothing when the
    // dialog is cancelled.
    std::optional<QString> askSavePath();
    // The save dialog in the folder last used, until agreed says yes to a path (which then becomes the folder
    // last used); nothing when the dialog is cancelled.
    std::optional<QString> askAgreedPath(const std::function<bool(const QString& path)>& agreed);
    // A stop (a close request, a signal) came while the save dialog was open.
    void tellStoppedInSaveDialog();
    // Whether a file may be written at path: yes when there is none, else the teacher is asked.
    bool mayReplace(const QString& path);
    // 「1 枚ずつのファイル」: where the files of these sheets go, from the save dialog ("6年2組.pdf" in a
    // folder names them 6年2組-01.pdf ...). Files of those names are asked about once for all of them;
    // nothing when the dialog is cancelled.
    struct FilesChoice {
        QString folder;
        QString name;
        std::int32_t highestSheet = 0;
    };
    std::optional<FilesChoice> askFiles(
        const std::vector<std::int32_t>& sheets, std::int32_t highestSheet, bool withKey);
    // Marks a run from now until the RunEnd it gives goes: input is held, and a stop asked for then
    // ends the run; after it, the window closes if a close waited for the run.
    class RunEnd {
    public:
        explicit RunEnd(WorksheetRun* run)
            : m_run(run)
        {
        }
        ~RunEnd();
        RunEnd(const RunEnd&) = delete;
        RunEnd& operator=(const RunEnd&) = delete;

    private:
        WorksheetRun* m_run;
    };
    [[nodiscard]] RunEnd beginRun();
    // The print run body: onto target, with painter and hooks.
    using PrintBody = std::function<PrintRunResult(PrintTarget&, SheetPainter&, const PrintRunHooks&)>;
    // What print does around body: destination, progress, message, following. The record of the sheets
    // body drew, if it drew any (a reprint draws from a record and makes none).
    std::shared_ptr<const RunRecord> printTo(const PrintBody& body);
    // The record a run's sheets are offered again from; known once the run has drawn them.
    using OfferedRecord = std::shared_ptr<std::shared_ptr<const RunRecord>>;
    // Follows a run's jobs from first, the first one a printer took, until they have ended, telling the
    // teacher what became of them; sheets that did not print are offered again from record.
    RunFollower* follow(const QString& printer, SheetJob first, OfferedRecord record);
    // The teacher's answer to a notice: acted on at once, or once the run going on has ended.
    void choose(const OfferedRecord& record, const std::vector<std::int32_t>& sheets, ReprintChoice choice);
    // run tells the follower's notices apart from other runs'.
    void tell(const FollowNotice& notice, const OfferedRecord& record, int run);
    // The notice shown of each printer whose jobs are held (stopped, or not heard of), and the run that
    // showed it: a newer one of the same printer takes its place, and only its own run takes it away.
    struct HeldNotice {
        int run = 0;
        std::function<void()> takeAway;
    };
    std::map<QString, HeldNotice> m_heldNotices;
    int m_runsFollowed = 0;
    // A notice answered while a run goes on (its printer stopped while sheets were still handed over),
    // acted on once that run has ended.
    std::function<void()> m_afterRun;

    QWidget* m_window;
    ProblemTables& m_tables;
    Rng& m_random;
    RunOptions& m_options;
    BusyDot& m_busyDot;
    RunServices m_services;
    SettingsStore& m_settings;
    QuietLine m_say;
    // What the quiet line says of the run that ended last, a line each: what became of its sheets, that it
    // could not be kept, kept runs that could not be read. Each is added to the others, never said over
    // them; a new run starts afresh.
    QStringList m_runNews;
    void addRunNews(const QString& line);
    RunGate* m_gate; // belongs to the window
    const TForm2* m_glyphContainer = nullptr;
    GlyphTables m_glyphTables;
    std::optional<PrinterSettings> m_printerSettings;
    // The PDF the run in progress is saved to, when 「PDF で保存」 was ticked at its click.
    std::optional<QString> m_saveAs;
    // Or the folder and name of its files, when 「1 枚ずつのファイル」 was ticked as well.
    std::optional<FilesChoice> m_files;
    QString m_lastPdfFolder;
    bool m_stopRequested = false; // for the run in progress
    // The last run that drew sheets, to print any of them again; and the run a reprint in progress is of.
    std::shared_ptr<const RunRecord> m_lastRun;
    std::shared_ptr<const RunRecord> m_reprinting;
    bool m_closeWhenDone = false;
    bool m_askingToStop = false; // a second close request while the question is open asks nothing

    // Keeping runs (runkeeping.cpp).
    // The run just printed, kept with what became of its sheets: the record to print them again from. For
    // a reprint, what became of the sheets it printed again is written into the run they belong to.
    // problem: the line for the quiet line when it could not be kept.
    std::shared_ptr<const RunRecord> keepRun(
        PrintRunResult& result, const HandedOver& handed, std::optional<QString>& problem);
    // The last run that drew sheets, from this session or else the newest kept one.
    std::shared_ptr<const RunRecord> lastRun();
    // The sheets of record named in sheetList printed again, or what is wrong with the list.
    std::optional<QString> reprintListed(
        std::shared_ptr<const RunRecord> record, const QString& sheetList, ReprintChoice choice);
    // Follows, once a session, the sheets of runs kept before it that were still with a printer when the
    // program ended, so that what became of them is known (and a history of printed runs can shrink).
    void followLeftRuns();
    // Writes what the follower learns into the kept run of record, if it was kept.
    void keepFollowing(RunFollower& follower, const std::shared_ptr<const RunRecord>& record);
    std::optional<ProblemType> m_type; // of the last click
    std::int64_t m_startedAt = 0; // ms since the epoch, of the run in progress
    std::vector<std::int32_t> m_reprintOrder; // the sheets a reprint prints, in order, each once
    bool m_answersOnly = false; // the reprint in progress prints the key alone
    const std::int64_t m_sessionStart = QDateTime::currentMSecsSinceEpoch();
    bool m_leftRunsFollowed = false;
};

} // namespace quorvel
