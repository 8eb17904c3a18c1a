// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// One sheet handed to the print service as a finished one-page PDF.
struct SpoolJob {
    QString printer; // empty: the system's default printer
    QString title; // ASCII: some print services garble anything else in their file names
    QByteArray pdf;
    // Options as the print service names them; empty strings are left out.
    QString media; // "A4", "Letter" …
    QString sides; // "one-sided", "two-sided-long-edge", "two-sided-short-edge"
    QString colorMode; // "color", "monochrome"
    int copies = 1;
};

// What an answer of the print service means for a job.
enum class SpoolVerdict {
    Taken,
    // Not taken for now because the queue is full of jobs still to print: the same job may be handed
    // over again once the printer has worked some off. Not a refusal.
    Busy,
    Held, // as Busy, in a stopped printer: room comes once someone starts it again
    Refused,
    Gone, // no such printer (any more)
};

// What the print service answered: taken with its job id, or not, with its own words.
struct SpoolResult {
    SpoolVerdict verdict = SpoolVerdict::Refused;
    int jobId = 0; // when taken
    QString printer; // the printer that was asked, the default one resolved
    QString error; // the service's message when not taken

    bool accepted() const { return verdict == SpoolVerdict::Taken; }
    bool waitsForRoom() const { return verdict == SpoolVerdict::Busy || verdict == SpoolVerdict::Held; }
};

// The print service. The program's is CUPS; tests record jobs or refuse them.
class Spooler {
public:
    virtual ~Spooler() = default;
    // Whether the system has printer; with none named, whether it has any printer at all.
    virtual bool hasPrinter(const QString& printer = {}) = 0;
    // Called once at the start of a run, on the thread that will submit its jobs, before the first sheet
    // is drawn: a chance to look up the printer (printer, empty for the default) while that goes on.
    virtual void prepare(const QString& printer) { (void)printer; }
    // Submits one job and returns when the service has accepted or refused the whole of it.
    virtual SpoolResult submit(const SpoolJob& job) = 0;
};

} // namespace quorvel
