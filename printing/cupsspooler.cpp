#include "spooler.h"

#include <cups/cups.h>

#include <memory>

namespace quorvel {

namespace {
    struct DestsDeleter {
        int count;
        void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
    };

    QString lastError()
    {
        const char* message = cupsLastErrorString();
        return QString::fromUtf8(message ? message : "") + QStringLiteral(" (0x%1)").arg(cupsLastError(), 0, 16);
    }
}

bool CupsSpooler::hasPrinter()
{
    // Asking for the default printer is one short request; listing every printer takes several
    // milliseconds more, so it is only done when there is no default.
    if (std::unique_ptr<cups_dest_t, DestsDeleter> dest(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr), DestsDeleter { 1 });
        dest)
        return true;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(count, dests);
    return count > 0;
}

SpoolResult CupsSpooler::submit(const SpoolJob& job)
{
    SpoolResult result;
    QByteArray printer = job.printer.toUtf8();
    if (printer.isEmpty()) {
        std::unique_ptr<cups_dest_t, DestsDeleter> dest(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr), DestsDeleter { 1 });
        if (!dest) {
            result.error = QStringLiteral("no default printer");
            return result;
        }
        printer = dest->name;
    }
    result.printer = QString::fromUtf8(printer);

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

    result.jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (result.jobId == 0) {
        result.printerMissing = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        result.error = lastError();
        return result;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), result.jobId, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        result.error = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), result.jobId, 0);
        return result;
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.pdf.constData(), static_cast<size_t>(job.pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData());
        result.error = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), result.jobId, 0);
        return result;
    }
    const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData());
    result.accepted = status <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!result.accepted)
        result.error = lastError();
    return result;
}

} // namespace quorvel
