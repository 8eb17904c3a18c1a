// SPDX-License-Identifier: GPL-3.0-or-later
#include "cupsjobwatch.h"

#include <cups/cups.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>

namespace quorvel {

namespace {
    // Questions to the CUPS service are built by newRequest, sent by ask and answered from the
    // attributes of the reply. jobStates and printerStatus keep nothing between calls, while
    // restarted, subscribe and endWatch share the subscription's id, next event number and renewal
    // time. The first call of restarted makes the subscription, later ones read its events and
    // renew its lease, and endWatch cancels it. An empty optional means that no usable answer
    // came, which is not the same as a job or printer that is gone.
    struct IppDeleter {
        void operator()(ipp_t* ipp) const { ippDelete(ipp); }
    };
    using IppPointer = std::unique_ptr<ipp_t, IppDeleter>;

    // A request about what uri names (the service as a whole, or one printer), from the user the
    // hand-over's jobs belong to.
    ipp_t* newRequest(ipp_op_t operation, const char* uri)
    {
        // ippNewRequest has already put in the charset and language; IPP wants the target URI
        // straight after them, so it is added before anything else.
        ipp_t* request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        return request;
    }

    QByteArray serviceUri()
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/");
        // The conversion to QByteArray copies the text, so the result does not depend on the local
        // buffer.
        return uri;
    }

    // The service's answer, with its status; a null response carries the status of the failed exchange.
    struct Answer {
        IppPointer response;
        ipp_status_t status;
        // IPP's success codes are the lowest ones, so a reply that succeeded with a remark, such
        // as ignored attributes, counts as ok too.
        bool ok() const { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }
    };

    // Takes over request: cupsDoRequest frees it whether or not the exchange succeeds, so a caller
    // must neither use nor delete it afterwards.
    Answer ask(ipp_t* request, const char* resource)
    {
        IppPointer response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, resource));
        const ipp_status_t status = response ? ippGetStatusCode(response.get()) : cupsLastError();
        return { std::move(response), status };
    }

    // How long the service keeps a watch's subscription unrenewed: past any outage worth waiting out,
    // yet a program that died leaves it behind for an hour at most.
    constexpr int LeaseSeconds = 3600;
    // A renewal falls due after 10 of the lease's 60 minutes, which leaves about 50 in which a
    // failed one can be tried again.
    constexpr auto RenewEvery = std::chrono::minutes(10);
}

std::optional<JobState> jobStateOf(int ippState)
{
    switch (ippState) {
    case IPP_JSTATE_PENDING:
        return JobState::Pending;
    case IPP_JSTATE_HELD:
        return JobState::Held;
    case IPP_JSTATE_PROCESSING:
        return JobState::Processing;
    case IPP_JSTATE_STOPPED:
        return JobState::Stopped;
    case IPP_JSTATE_CANCELED:
        return JobState::Canceled;
    case IPP_JSTATE_ABORTED:
        return JobState::Aborted;
    case IPP_JSTATE_COMPLETED:
        return JobState::Completed;
    }
    // A missing job-state ends here as well, since ippGetInteger gives 0 for an absent attribute.
    return std::nullopt;
}

PrinterState printerStateOf(int ippState)
{
    switch (ippState) {
    case IPP_PSTATE_PROCESSING:
        return PrinterState::Processing;
    case IPP_PSTATE_STOPPED:
        return PrinterState::Stopped;
    }
    // Idle, and anything the service may add: nothing holds the jobs on that account.
    return PrinterState::Idle;
}

// The answer is all or nothing: one failed question discards the states already found. For jobs 7,
// 8 and 9 with only 7 still listed as processing, 8 and 9 are asked about singly, and may come
// back as Gone and Completed.
std::optional<std::map<int, JobState>> CupsJobWatch::jobStates(const std::vector<int>& jobIds)
{
    std::map<int, JobState> states;
    if (jobIds.empty())
        return states;
    const QByteArray uri = serviceUri();

    ipp_t* request = newRequest(IPP_OP_GET_JOBS, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    static const char* const wanted[] = { "job-id", "job-state" };
    // Without this list Get-Jobs would answer with the jobs' ids and URIs but not their states.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const Answer active = ask(request, "/");
    if (!active.ok())
        return std::nullopt;
    // Can hold other jobs of the service too; only those in jobIds are copied to states.
    std::map<int, JobState> activeStates;
    int id = 0;
    int state = 0;
    // Stores the group just read if it had both an id and a known state, then zeroes both so that
    // a half-filled group cannot lend its values to the next job.
    const auto keep = [&] {
        if (const std::optional<JobState> known = jobStateOf(state); id > 0 && known)
            activeStates[id] = *known;
        id = 0;
        state = 0;
    };
    // Each job is one group of attributes; groups are separated by an attribute without a name.
    for (ipp_attribute_t* a = ippFirstAttribute(active.response.get()); a;
         a = ippNextAttribute(active.response.get())) {
        const char* name = ippGetName(a);
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !name) {
            keep();
            continue;
        }
        if (!strcmp(name, "job-id") && ippGetValueTag(a) == IPP_TAG_INTEGER)
            id = ippGetInteger(a, 0);
        else if (!strcmp(name, "job-state") && ippGetValueTag(a) == IPP_TAG_ENUM)
            state = ippGetInteger(a, 0);
    }
    // No separator follows the last group, so its job is stored here.
    keep();

    for (const int jobId : jobIds) {
        if (const auto found = activeStates.find(jobId); found != activeStates.end()) {
            states[jobId] = found->second;
            continue;
        }
        ipp_t* jobRequest = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, uri.constData());
        ippAddInteger(jobRequest, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        ippAddString(jobRequest, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
        const Answer job = ask(jobRequest, "/");
        // Not-found is an answer about the job, so it is tested before the general check that
        // would give up the whole call.
        if (job.status == IPP_STATUS_ERROR_NOT_FOUND) {
            states[jobId] = JobState::Gone;
            continue;
        }
        if (!job.ok())
            return std::nullopt;
        const std::optional<JobState> ended
            = jobStateOf(ippGetInteger(ippFindAttribute(job.response.get(), "job-state", IPP_TAG_ENUM), 0));
        if (!ended)
            return std::nullopt;
        states[jobId] = *ended;
    }
    return states;
}

bool CupsJobWatch::subscribe()
{
    const QByteArray uri = serviceUri();
    ipp_t* request = newRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, uri.constData());
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", nullptr, "server-started");
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", LeaseSeconds);
    const Answer answer = ask(request, "/");
    if (!answer.ok())
        return false;
    // A reply without an id leaves 0, the mark for no subscription, so the next call of restarted
    // subscribes again.
    m_subscription
        = ippGetInteger(ippFindAttribute(answer.response.get(), "notify-subscription-id", IPP_TAG_INTEGER), 0);
    // IPP numbers the events of each subscription from 1.
    m_nextEvent = 1;
    m_renewAt = std::chrono::steady_clock::now() + RenewEvery;
    return m_subscription > 0;
}

std::optional<bool> CupsJobWatch::restarted()
{
    // A new subscription knows nothing of earlier restarts, so the first successful question
    // answers false and serves as the starting point.
    if (m_subscription == 0)
        return subscribe() ? std::optional(false) : std::nullopt;
    const QByteArray uri = serviceUri();
    ipp_t* request = newRequest(IPP_OP_GET_NOTIFICATIONS, uri.constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", m_subscription);
    // Asks for events from this number on, so one already read does not report the same restart
    // twice.
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", m_nextEvent);
    const Answer answer = ask(request, "/");
    if (answer.status == IPP_STATUS_ERROR_NOT_FOUND) {
        // A service killed before it wrote the subscription down started without it.
        m_subscription = 0;
        return subscribe() ? std::optional(true) : std::nullopt;
    }
    if (!answer.ok())
        return std::nullopt;
    bool started = false;
    for (ipp_attribute_t* a = ippFirstAttribute(answer.response.get()); a;
         a = ippNextAttribute(answer.response.get())) {
        const char* name = ippGetName(a);
        if (!name || ippGetGroupTag(a) != IPP_TAG_EVENT_NOTIFICATION)
            continue;
        // After events 4 and 5 the next question starts at 6; the maximum keeps the number from
        // going back, whatever order the events come in.
        if (!strcmp(name, "notify-sequence-number"))
            m_nextEvent = std::max(m_nextEvent, ippGetInteger(a, 0) + 1);
        else if (!strcmp(name, "notify-subscribed-event"))
            started = started || !strcmp(ippGetString(a, 0, nullptr), "server-started");
    }
    // Done after the events are read, and without effect on the answer. If renewal fails,
    // m_renewAt stays in the past and the next call that gets this far tries again.
    if (std::chrono::steady_clock::now() >= m_renewAt) {
        ipp_t* renew = newRequest(IPP_OP_RENEW_SUBSCRIPTION, uri.constData());
        ippAddInteger(renew, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", m_subscription);
        ippAddInteger(renew, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", LeaseSeconds);
        if (ask(renew, "/").ok())
            m_renewAt = std::chrono::steady_clock::now() + RenewEvery;
    }
    return started;
}

void CupsJobWatch::endWatch()
{
    if (m_subscription == 0)
        return;
    const QByteArray uri = serviceUri();
    ipp_t* request = newRequest(IPP_OP_CANCEL_SUBSCRIPTION, uri.constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", m_subscription);
    // The outcome is not looked at: the id is dropped either way, and a subscription that was not
    // cancelled ends with its lease.
    ask(request, "/");
    m_subscription = 0;
}

std::optional<PrinterStatus> CupsJobWatch::printerStatus(const QString& printer)
{
    const QByteArray name = printer.toUtf8();
    char uri[HTTP_MAX_URI];
    // The coding flag escapes the name inside the path, so a space in it becomes %20.
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s", name.constData());
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri);
    static const char* const wanted[] = { "printer-state", "printer-state-reasons" };
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const Answer answer = ask(request, "/");

    PrinterStatus status;
    if (answer.status == IPP_STATUS_ERROR_NOT_FOUND) {
        status.exists = false;
        return status;
    }
    if (!answer.ok())
        return std::nullopt;
    // An absent printer-state reads as 0, which printerStateOf turns into Idle.
    status.state
        = printerStateOf(ippGetInteger(ippFindAttribute(answer.response.get(), "printer-state", IPP_TAG_ENUM), 0));
    ipp_attribute_t* reasons = ippFindAttribute(answer.response.get(), "printer-state-reasons", IPP_TAG_KEYWORD);
    // If the reply has no reasons, the attribute is null, its count is 0 and the list stays empty.
    for (int i = 0; i < ippGetCount(reasons); ++i) {
        const QString reason = QString::fromUtf8(ippGetString(reasons, i, nullptr));
        // IPP sends the keyword none when there is nothing to report; leaving it out makes an
        // empty list mean just that.
        if (reason != QLatin1String("none"))
            status.reasons << reason;
    }
    return status;
}

} // namespace quorvel
