#pragma once

// The test kit for the window: the main window as the program builds it, on the test's own tables, with
// its printer and its message box replaced by recordings.

#include "form1.h"
#include "form2.h"
#include "printkit.h"
#include "testutil.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace quorvel::test {

// Every sheet of every print run lands in printed, every message to the user in messages. The glyph
// container and recorded generators are there on request.
struct WindowHarness {
    WindowHarness()
    {
        form.setPrintTargetFactory([this](Destination, const PrinterSettings&) {
            ++printRuns;
            return std::make_unique<RecordingTarget>(printed, refusal);
        });
        form.setNotifier([this](const QString& message) { messages << message; });
        form.FormCreate();
    }

    // The generation runs only write down which handler started them, and read the denominator limit as a
    // real run does.
    void recordGenerators()
    {
        form.setGenerator([this](ProblemTables&, ProblemType type, RandomSource&, AnswerLimits& limits) {
            generated.emplace_back(handlerName(type));
            (void)limits.denominatorLimit();
        });
    }

    // The program's own print targets instead of the recording: sheets go to spooler, and what it refuses
    // to a PDF in fallbackFolder.
    void printThrough(Spooler& spooler, const QString& fallbackFolder)
    {
        form.setSpooler(&spooler);
        form.setFallbackFolder(fallbackFolder);
        form.setPrintTargetFactory([&spooler, fallbackFolder](Destination d, const PrinterSettings& s) {
            return makePrintTarget(d, s, spooler, fallbackFolder);
        });
    }

    // The sheets get their glyph pictures, as in the program; loading them takes a moment.
    void attachGlyphs()
    {
        glyphContainer = std::make_unique<TForm2>();
        form.setGlyphContainer(glyphContainer.get());
    }

    OwnTables t;
    std::unique_ptr<TForm2> glyphContainer; // set by attachGlyphs()
    TForm1 form { *t };
    PrintLog printed;
    Refusal refusal; // for the targets of later print runs
    int printRuns = 0;
    QStringList messages;
    std::vector<std::string> generated; // handler names, after recordGenerators()
};

} // namespace quorvel::test
