// SPDX-License-Identifier: GPL-3.0-or-later
#include "cupsspooler.h"

#include <cups/cups.h>

#include <memory>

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

    // Jobs the printer has still to print, as its queue says; 0 when it cannot be asked.
    int queuedJobs(cups_dest_t* dest)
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
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "queued-job-count");
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        const int count = ippGetInteger(ippFindAttribute(response, "queued-job-count", IPP_TAG_INTEGER), 0);
        ippDelete(response);
        return count;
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

SpoolVerdict spoolVerdict(ipp_status_t status, int queuedJobs)
{
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return SpoolVerdict::Taken;
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return SpoolVerdict::Gone;
    // CUPS answers so at its MaxJobs; a queue that holds nothing is refusing, not full.
    if (mayMeanAFullQueue(status) && queuedJobs > 0)
        return SpoolVerdict::Busy;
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

bool CupsSpooler::hasPrinter()
{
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
    result.printerMissing = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, result.jobId);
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
        result.printerMissing = !job.printer.isEmpty() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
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
    const ipp_status_t answer
        = result.jobId == 0 && created <= IPP_STATUS_OK_EVENTS_COMPLETE ? IPP_STATUS_ERROR_INTERNAL : created;
    const SpoolVerdict verdict = spoolVerdict(answer, mayMeanAFullQueue(answer) ? queuedJobs(dest) : 0);
    if (verdict != SpoolVerdict::Taken) {
        result.jobId = 0;
        result.printerMissing = verdict == SpoolVerdict::Gone;
        result.busy = verdict == SpoolVerdict::Busy;
        result.error = lastError();
        // Looked up again for the next job: the printer may have gone or changed.
        if (!result.busy)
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
    const SpoolVerdict finished = spoolVerdict(cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info), 0);
    result.accepted = finished == SpoolVerdict::Taken;
    if (!result.accepted) {
        // A queue deleted while the document was on its way answers not-found here, not at the create.
        result.printerMissing = finished == SpoolVerdict::Gone;
        result.error = lastError();
        m_destination.reset();
    }
    return result;
}

} // namespace quorvel
