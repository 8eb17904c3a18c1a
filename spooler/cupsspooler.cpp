// SPDX-License-Identifier: GPL-3.0-or-later
#include "cupsspooler.h"

#include <cups/cups.h>

#include <memory>
#include <utility>

namespace quorvel {

namespace {
    struct DestsDeleter {
        int count;
        void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
    };
    using DestPointer = std::unique_ptr<cups_dest_t, DestsDeleter>;

    struct InfoDeleter {
        void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
    };

    QString lastError()
    {
        const char* message = cupsLastErrorString();
        return QString::fromUtf8(message ? message : "") + QStringLiteral(" (0x%1)").arg(cupsLastError(), 0, 16);
    }

    // The jobs the printer has still to print, and whether it is stopped, as its queue says; none and
    // not stopped when it cannot be asked.
    void askQueue(cups_dest_t* dest, SpoolAnswer& answer)
    {
        char uri[1024];
        const char* supported = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
        if (!supported) {
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                "/printers/%s", dest->name);
            supported = uri;
        }
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, supported);
        static const char* const wanted[] = { "queued-job-count", "printer-state" };
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        answer.queuedJobs = ippGetInteger(ippFindAttribute(response, "queued-job-count", IPP_TAG_INTEGER), 0);
        answer.printerStopped
            = ippGetInteger(ippFindAttribute(response, "printer-state", IPP_TAG_ENUM), 0) == IPP_PSTATE_STOPPED;
        ippDelete(response);
    }

    DestPointer namedDest(const QString& printer)
    {
        const QByteArray name = printer.toUtf8();
        return DestPointer(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(), nullptr), { 1 });
    }
}

bool mayMeanAFullQueue(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_NOT_POSSIBLE || status == IPP_STATUS_ERROR_TOO_MANY_JOBS
        || status == IPP_STATUS_ERROR_BUSY;
}

SpoolVerdict spoolVerdict(const SpoolAnswer& answer)
{
    if (answer.status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return answer.unsent ? SpoolVerdict::Refused : SpoolVerdict::Taken;
    if (answer.status == IPP_STATUS_ERROR_NOT_FOUND)
        return answer.defaultPrinter ? SpoolVerdict::Refused : SpoolVerdict::Gone;
    // CUPS answers so at its MaxJobs; a queue that holds nothing is refusing, not full.
    if (mayMeanAFullQueue(answer.status) && answer.queuedJobs > 0)
        return answer.printerStopped ? SpoolVerdict::Held : SpoolVerdict::Busy;
    return SpoolVerdict::Refused;
}

// What cupsCreateJob would look up for each job: the printer and how to reach it.
struct CupsSpooler::Destination {
    QString asked; // the name as given: empty for the default printer
    DestPointer dest;
    std::unique_ptr<cups_dinfo_t, InfoDeleter> info;
};

CupsSpooler::CupsSpooler() = default;
CupsSpooler::~CupsSpooler() = default;

bool CupsSpooler::hasPrinter(const QString& printer)
{
    if (!printer.isEmpty())
        return namedDest(printer) != nullptr;
    // Asking for the default printer is one short request; listing every printer takes several
    // milliseconds more, so it is only done when there is no default.
    if (namedDest({}))
        return true;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(count, dests);
    return count > 0;
}

void CupsSpooler::prepare(const QString& printer)
{
    // Looked up afresh for every run: the default printer, or the printer itself, may have changed since.
    m_destination.reset();
    (void)destination(printer);
}

const CupsSpooler::Destination* CupsSpooler::destination(const QString& printer)
{
    if (m_destination && m_destination->asked == printer)
        return m_destination.get();
    m_destination.reset();
    DestPointer dest = namedDest(printer);
    if (!dest)
        return nullptr;
    std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        return nullptr;
    m_destination.reset(new Destination { printer, std::move(dest), std::move(info) });
    return m_destination.get();
}

SpoolResult& CupsSpooler::abandoned(SpoolResult& result, cups_dest_t* dest)
{
    result.error = lastError();
    result.verdict = spoolVerdict({ .status = cupsLastError(), .unsent = true });
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, std::exchange(result.jobId, 0));
    // Looked up again for the next job: the printer may have gone or changed.
    m_destination.reset();
    return result;
}

SpoolResult CupsSpooler::submit(const SpoolJob& job)
{
    SpoolResult result;
    const Destination* destination = this->destination(job.printer);
    if (!destination) {
        result.printer = job.printer;
        result.verdict
            = spoolVerdict({ .status = cupsLastError(), .defaultPrinter = job.printer.isEmpty(), .unsent = true });
        result.error = job.printer.isEmpty() ? QStringLiteral("no default printer") : lastError();
        return result;
    }
    cups_dest_t* dest = destination->dest.get();
    cups_dinfo_t* info = destination->info.get();
    result.printer = QString::fromUtf8(dest->name);

    const QByteArray title = job.title.toUtf8();
    const QByteArray media = job.media.toUtf8();
    const QByteArray sides = job.sides.toUtf8();
    const QByteArray colorMode = job.colorMode.toUtf8();
    const QByteArray copies = QByteArray::number(job.copies);
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (!media.isEmpty())
        optionCount = cupsAddOption("media", media.constData(), optionCount, &options);
    if (!sides.isEmpty())
        optionCount = cupsAddOption("sides", sides.constData(), optionCount, &options);
    if (!colorMode.isEmpty())
        optionCount = cupsAddOption("print-color-mode", colorMode.constData(), optionCount, &options);
    if (job.copies > 1)
        optionCount = cupsAddOption("copies", copies.constData(), optionCount, &options);

    const ipp_status_t created
        = cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &result.jobId, title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    // A job that was created has an id; one without cannot be sent.
    SpoolAnswer reply { .status = created, .unsent = result.jobId == 0 };
    if (mayMeanAFullQueue(created))
        askQueue(dest, reply);
    result.verdict = spoolVerdict(reply);
    if (!result.accepted()) {
        result.jobId = 0;
        result.error = lastError();
        // Looked up again for the next job: the printer may have gone or changed.
        if (!result.waitsForRoom())
            m_destination.reset();
        return result;
    }
    if (cupsStartDestDocument(
            CUPS_HTTP_DEFAULT, dest, info, result.jobId, title.constData(), CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE) {
        return abandoned(result, dest);
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.pdf.constData(), static_cast<size_t>(job.pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info);
        return abandoned(result, dest);
    }
    // A queue deleted while the document was on its way answers not-found here, not at the create.
    result.verdict = spoolVerdict({ .status = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info) });
    if (!result.accepted()) {
        result.jobId = 0;
        result.error = lastError();
        m_destination.reset();
    }
    return result;
}

} // namespace quorvel
