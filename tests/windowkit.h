// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The test kit for the window: the main window as the program builds it, on the test's own tables, with
// every service a recording. Nothing reaches the system's print service, message boxes, dialogs or the
// teacher's settings unless a test says so.

#include "destination.h"
#include "form1.h"
#include "form2.h"
#include "printkit.h"
#include "printservice.h"
#include "settings.h"
#include "testutil.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::test {

// A run's progress that never shows and never cancels.
class SilentProgress final : public RunProgress {
public:
    void sheetDone(std::int32_t, std::int32_t) override { }
    bool cancelRequested() override { return false; }
};

// A run's progress that never shows, and cancels when cancel says so; asked as often as the window's
// would be, while the run waits on the print service too.
class AskingProgress final : public RunProgress {
public:
    explicit AskingProgress(std::function<bool()> cancel)
        : m_cancel(std::move(cancel))
    {
    }
    void sheetDone(std::int32_t, std::int32_t) override { }
    bool cancelRequested() override { return m_cancel(); }

private:
    std::function<bool()> m_cancel;
};

// A4 portrait with the margins of a typical printer, as the harness's system default printer.
inline PrinterSettings a4Printer()
{
    PrinterSettings settings;
    settings.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12));
    return settings;
}

// Every sheet of every print run lands in printed, every message to the user in messages. Each service
// calls the member of the same name, which a test may replace at any time.
struct WindowHarness {
    using Planner = std::function<DestinationPlan(
        const PrinterSettings&, const std::optional<QString>& saveAs, const QString& fallbackFolder)>;

    // pictures, when given, has the type panel's pictures drawn ahead, as the program has them.
    explicit WindowHarness(const PanelPictureCache* pictures = nullptr)
        : WindowHarness(QString(), pictures)
    {
    }
    // The window keeps its settings in settingsFile, as a window started before may have left it; empty:
    // a file of its own, new. Likewise its runs in historyFolder.
    explicit WindowHarness(
        const QString& settingsFile, const PanelPictureCache* pictures = nullptr, const QString& historyFolder = {})
        : settings(settingsFile.isEmpty() ? settingsFolder.filePath(QStringLiteral("quorvel.conf")) : settingsFile)
        , history(std::make_shared<RunHistory>(
              RunStore(historyFolder.isEmpty() ? scratch.filePath(QStringLiteral("runs")) : historyFolder)))
        , pictures(pictures)
    {
        form.FormCreate();
    }

    // The generation runs only write down which handler started them, and read the denominator limit as a
    // real run does.
    void recordGenerators()
    {
        generator = [this](ProblemTables&, ProblemType type, RandomSource&, AnswerLimits& limits) {
            generated.emplace_back(handlerName(type));
            (void)limits.denominatorLimit();
        };
    }

    // The program's own destinations instead of the recording: sheets go to spooler, and what it refuses
    // to a PDF in folder.
    void printThrough(Spooler& spooler, const QString& folder)
    {
        fallbackFolder = folder;
        planner = [&spooler](const PrinterSettings& s, const std::optional<QString>& saveAs, const QString& f) {
            return planDestination(s, saveAs, spooler, f);
        };
    }

    // The sheets get their glyph pictures, as in the program; loading them takes a moment.
    void attachGlyphs()
    {
        glyphContainer = std::make_unique<TForm2>();
        form.setGlyphContainer(glyphContainer.get());
    }

    // Every run prints to a recording printer, or to the file chosen, also recorded.
    DestinationPlan recordingPlan(const PrinterSettings& settings, const std::optional<QString>& saveAs)
    {
        DestinationPlan plan;
        plan.file = saveAs ? *saveAs : settings.outputFileName;
        plan.destination = plan.file.isEmpty() ? Destination::Printer : Destination::File;
        plan.target = std::make_unique<RecordingTarget>(printed, refusal);
        return plan;
    }

    struct Service final : PrintService {
        explicit Service(WindowHarness& h)
            : harness(h)
        {
        }
        DestinationPlan plan(
            const PrinterSettings& s, const std::optional<QString>& saveAs, const QString& folder) override
        {
            ++harness.printRuns;
            return harness.planner ? harness.planner(s, saveAs, folder) : harness.recordingPlan(s, saveAs);
        }
        WindowHarness& harness;
    };

    OwnTables t;
    QTemporaryDir scratch; // the fallback folder unless a test names another
    QTemporaryDir settingsFolder; // the settings file's unless a test names another
    std::unique_ptr<TForm2> glyphContainer; // set by attachGlyphs()
    PrintLog printed;
    Refusal refusal; // for the targets of later print runs
    int printRuns = 0;
    QStringList messages;
    QStringList questions;
    std::vector<std::string> generated; // handler names, after recordGenerators()

    Planner planner; // empty: recordingPlan
    RunServices::Generator generator = runGeneration;
    std::function<void(const QString& message)> notifier = [this](const QString& message) { messages << message; };
    std::function<bool(const QString& question)> confirmer = [this](const QString& question) {
        questions << question;
        return true;
    };
    std::function<std::unique_ptr<RunProgress>()> progress = [] { return std::make_unique<SilentProgress>(); };
    std::optional<Destination> progressDestination; // what the last run's progress was told
    std::function<QString(const QString& proposed)> savePathAsker = [](const QString&) { return QString(); };
    QString fallbackFolder = scratch.path();
    // What the print service says of the jobs after the hand-over; it looks every few milliseconds.
    std::shared_ptr<SettableWatch> jobWatch = std::make_shared<SettableWatch>();
    FollowTiming followTiming { std::chrono::milliseconds(10), std::chrono::seconds(5) };
    // The notices that offered to print sheets again, with the way to answer each.
    struct Offer {
        QString text;
        std::function<void(ReprintChoice)> choose;
        bool takenAway = false; // no longer true, and taken off the screen
    };
    std::vector<Offer> offers;
    PrinterSettings systemPrinter = a4Printer();
    std::function<bool(const QString& printer)> printerExists = [](const QString&) { return true; };
    // Printer setup is cancelled unless a test answers it; the settings it opened on are kept in order.
    std::vector<PrinterSettings> setupOpenedOn;
    std::function<std::optional<PrinterSettings>(const PrinterSettings& current)> printerSetup
        = [](const PrinterSettings&) { return std::nullopt; };
    // The files a run would replace, asked of the test's own folders.
    QStringList existsAsked;
    std::function<bool(const QString& path)> fileExists = [this](const QString& path) {
        existsAsked << path;
        return QFileInfo::exists(path);
    };

    // The run file's dialogs: cancelled unless a test answers them; what each was asked, in order.
    struct RunFileAsked {
        bool save = false;
        QString proposed;
    };
    std::vector<RunFileAsked> runFilesAsked;
    std::function<QString(bool save, const QString& proposed)> runFileAsker
        = [](bool, const QString&) { return QString(); };

    SettingsStore settings;
    std::shared_ptr<RunHistory> history; // the kept runs
    Service service { *this };
    const PanelPictureCache* pictures;
    TForm1 form { *t,
        RunServices {
            .printService = service,
            .generate = [this](ProblemTables& tables, ProblemType type, RandomSource& random,
                            AnswerLimits& limits) { generator(tables, type, random, limits); },
            .notify = [this](QWidget*, const QString& message) { notifier(message); },
            .confirm = [this](QWidget*, const QString& question) { return confirmer(question); },
            .progress =
                [this](QWidget*, Destination destination) {
                    progressDestination = destination;
                    return progress();
                },
            .askSavePath = [this](QWidget*, const QString& proposed) { return savePathAsker(proposed); },
            .fallbackFolder = [this] { return fallbackFolder; },
            .systemPrinter = [this] { return systemPrinter; },
            .follow
            = [this](FollowedRun run) { return std::make_unique<RunFollower>(jobWatch, std::move(run), followTiming); },
            .offer =
                [this](QWidget*, const QString& text, std::function<void(ReprintChoice)> choose) {
                    offers.push_back({ text, std::move(choose), false });
                    return [this, at = offers.size() - 1] { offers[at].takenAway = true; };
                },
            .printerExists = [this](const QString& printer) { return printerExists(printer); },
            .setUpPrinter =
                [this](QWidget*, const PrinterSettings& current) {
                    setupOpenedOn.push_back(current);
                    return printerSetup(current);
                },
            .fileExists = [this](const QString& path) { return fileExists(path); },
            .askRunFile =
                [this](QWidget*, bool save, const QString& proposed) {
                    runFilesAsked.push_back({ save, proposed });
                    return runFileAsker(save, proposed);
                },
            .history = history,
        },
        settings, pictures };
};

} // namespace quorvel::test
