// SPDX-License-Identifier: GPL-3.0-or-later
// Following a run's jobs after the hand-over: what the teacher is told as the print service's job and
// printer states change, driven through the follower with a scripted print service.

#include "followthread.h"
#include "followup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

// One answer of the print service: the printer, and the state of each job of the run in hand-over order
// as one letter each: P pending, H held, R processing, S stopped, X canceled, A aborted, C completed,
// G gone.
struct Look {
    PrinterStatus printer;
    // Letter i belongs to Jobs[i], by position and not by job id: "CRP" has job 17 completed, job
    // 9 processing and job 30 pending. An answering look needs a letter for every job it is asked
    // about, or at() in jobStates throws.
    std::string jobs;
    // When false, all three questions of ScriptedWatch return nullopt, and printer and jobs are
    // not read. The restarted flag still counts in such a look.
    bool answers = true;
    bool restarted = false; // the service started afresh just before this look
};

// The leading true says that the printer exists; deleted() is the one helper that passes false.
Look look(PrinterState state, QStringList reasons, std::string jobs)
{
    return { { true, state, std::move(reasons) }, std::move(jobs) };
}
Look idle(std::string jobs) { return look(PrinterState::Idle, {}, std::move(jobs)); }
Look busy(std::string jobs) { return look(PrinterState::Processing, {}, std::move(jobs)); }
// The lone reason "paused" names no cause such as paper or a jam, so the scripts expect it to be
// told as "stopped stopped".
Look disabled(std::string jobs) { return look(PrinterState::Stopped, { "paused" }, std::move(jobs)); }
Look deleted(std::string jobs) { return { { false, PrinterState::Idle, {} }, std::move(jobs) }; }
// The empty job string is harmless here, since jobStates returns before it reads a letter.
Look silent() { return { {}, {}, false }; }
// Works on its own copy, so any look can be wrapped, a silent one too.
Look afterRestart(Look look)
{
    look.restarted = true;
    return look;
}

JobState stateOf(char letter)
{
    switch (letter) {
    case 'H':
        return JobState::Held;
    case 'R':
        return JobState::Processing;
    case 'S':
        return JobState::Stopped;
    case 'X':
        return JobState::Canceled;
    case 'A':
        return JobState::Aborted;
    case 'C':
        return JobState::Completed;
    case 'G':
        return JobState::Gone;
    }
    // P ends up here, and so does any letter not listed above: a mistyped letter in a script
    // passes as a pending job.
    return JobState::Pending;
}

// The run the scripts follow: sheets 1 to 3 under job ids in no order of their own, so that a sheet
// mistaken for its job (or sorted by it) shows.
const std::vector<SheetJob> Jobs = { { 1, 17 }, { 2, 9 }, { 3, 30 } };

// A print service that answers one look of its script per round of questions (printer, then jobs),
// repeating the last. It notes questions it should not be asked: about a job it already said had ended,
// about a job not of the run, or about another printer.
class ScriptedWatch final : public JobWatch {
public:
    // The script must hold at least one look. With none, size() - 1 in printerStatus wraps round
    // and m_script[0] is out of range.
    explicit ScriptedWatch(std::vector<Look> script)
        : m_script(std::move(script))
    {
    }

    // This is the one question that moves the script on. jobStates and restarted answer from the
    // look it chose, so a round has to begin here.
    std::optional<PrinterStatus> printerStatus(const QString& printer) override
    {
        const std::lock_guard lock(m_mutex);
        // Faults are gathered as text rather than asserted, because the questions come on the
        // follower's thread; the test compares the text with "" at the end.
        if (printer != QLatin1String("Office"))
            m_faults += "asked about printer " + printer.toStdString() + "\n";
        // Kept to tell reaching a look from repeating it: without it, a last look marked as a
        // restart would report a new one every round.
        const std::size_t before = m_at;
        // m_next grows without limit while m_at stops at the last look: a script of three looks
        // gives 0, 1, 2, 2, 2. In the first round m_at is 0 before and after, so a restart marked
        // on the very first look is not heard of.
        m_at = std::min(m_next++, m_script.size() - 1);
        // A restart is heard of at the first look that gets answers, though it came before a silent one.
        m_restarted = m_restarted || (m_at != before && m_script[m_at].restarted);
        // Comes after the restart is noted, so a restart during a silent look is kept for a later
        // one.
        if (!m_script[m_at].answers)
            return std::nullopt;
        return m_script[m_at].printer;
    }

    // Answers from the look that printerStatus last chose, without moving on. Jobs that are not of
    // the run are left out of the result and noted as a fault.
    std::optional<std::map<int, JobState>> jobStates(const std::vector<int>& jobIds) override
    {
        const std::lock_guard lock(m_mutex);
        const Look& now = m_script[m_at];
        if (!now.answers)
            return std::nullopt;
        std::map<int, JobState> states;
        for (const int id : jobIds) {
            // Finds the job's place in the run, which is also the place of its letter: id 9 is at
            // place 1, so "CRP" gives it R.
            const auto job = std::find_if(Jobs.begin(), Jobs.end(), [id](const SheetJob& j) { return j.jobId == id; });
            if (job == Jobs.end()) {
                m_faults += "asked about job " + std::to_string(id) + " not of the run\n";
                // Going on would take the letter at place 3, past the end of a three-letter look.
                continue;
            }
            // Checked before this answer is added to m_ended, so the look in which a job ends is
            // no fault but the next question about it is.
            if (m_ended.count(id))
                m_faults += "asked again about ended job " + std::to_string(id) + "\n";
            const JobState state = stateOf(now.jobs.at(static_cast<std::size_t>(job - Jobs.begin())));
            // G counts as ended like X, A and C, so a job once reported gone must not be asked
            // about again either.
            if (hasEnded(state))
                m_ended.insert(id);
            states[id] = state;
        }
        return states;
    }

    std::optional<bool> restarted() override
    {
        const std::lock_guard lock(m_mutex);
        if (!m_script[m_at].answers)
            return std::nullopt;
        // Hands the restart over once and clears it. A silent look returns earlier and leaves the
        // flag set, which is how a restart outlasts the silence.
        return std::exchange(m_restarted, false);
    }

    std::string faults() const
    {
        const std::lock_guard lock(m_mutex);
        return m_faults;
    }

private:
    // Mutable because faults() is const and still has to lock: the test's thread may read while
    // the follower's thread asks.
    mutable std::mutex m_mutex;
    std::vector<Look> m_script;
    std::size_t m_next = 0;
    std::size_t m_at = 0;
    // A restart that has been reached in the script but not yet handed over by restarted().
    bool m_restarted = false;
    std::set<int> m_ended;
    std::string m_faults;
};

// Turns a notice into one short line, so that expected notices can be written as plain strings and
// a failure shows what was told. Sheets come out as ranges, such as "1-2" or "1, 3".
std::string describe(const FollowNotice& notice)
{
    // Both tables are indexed by the enumerator's number, so their order must follow that of the
    // notice's reasons and causes. A new enumerator needs its word here, or the index runs past
    // the table.
    static const char* const reasons[] = { "jam", "empty", "offline", "stopped" };
    static const char* const causes[] = { "canceled", "aborted", "gone" };
    const std::string sheets = sheetRanges(notice.sheets).toStdString();
    switch (notice.kind) {
    case FollowNotice::Kind::Printed:
        return "printed " + sheets;
    case FollowNotice::Kind::PrinterStopped:
        return std::string("stopped ") + reasons[static_cast<int>(notice.reason)] + ", waiting " + sheets;
    case FollowNotice::Kind::PrinterResumed:
        return "resumed, waiting " + sheets;
    case FollowNotice::Kind::SheetsLost:
        return std::string("lost ") + causes[static_cast<int>(notice.cause)] + " " + sheets;
    case FollowNotice::Kind::PrinterGone:
        return "printer gone, lost " + sheets;
    case FollowNotice::Kind::ServiceSilent:
        return "silent, waiting " + sheets;
    case FollowNotice::Kind::ServiceBack:
        return "answers again";
    }
    return "?";
}

// All three lists are written even when empty, so a run printed whole reads "done: printed 1-3;
// lost ; waiting " with the space at its end. Expected strings must keep that space.
std::string describeEnd(const FollowStep& end)
{
    return std::string(end.done ? "done" : "gave up") + ": printed " + sheetRanges(end.printed).toStdString()
        + "; lost " + sheetRanges(end.lost).toStdString() + "; waiting " + sheetRanges(end.waiting).toStdString();
}

// What a follower told, in the words of describe and describeEnd.
struct Heard {
    std::vector<std::string> notices;
    std::string end; // empty: no end was told
};

// Hears a follower on its thread, for the test's thread to wait on. Anything told after the end is a
// notice of its own, so that it shows.
class Recorder final : public FollowListener {
public:
    void noticed(const FollowNotice& notice) override
    {
        const std::lock_guard lock(m_mutex);
        // An empty end means that finished() has not been called yet; after it, the prefix makes
        // the late notice differ from any expected line.
        m_heard.notices.push_back((m_heard.end.empty() ? "" : "after the end: ") + describe(notice));
        m_changed.notify_all();
    }
    void finished(const FollowStep& last) override
    {
        const std::lock_guard lock(m_mutex);
        // A second end is kept among the notices, because the assignment below overwrites the
        // first one.
        if (!m_heard.end.empty())
            m_heard.notices.push_back("after the end: " + describeEnd(last));
        m_heard.end = describeEnd(last);
        m_changed.notify_all();
    }
    // What was heard once count notices or the end have been, or wait has passed.
    Heard waitFor(std::size_t count, std::chrono::milliseconds wait = 5s)
    {
        std::unique_lock lock(m_mutex);
        // The end satisfies the wait whatever the count, so a follower that finishes with fewer
        // notices does not hold the test up. After a timeout the caller gets whatever was heard so
        // far, with no sign of the timeout but the missing notices or end.
        m_changed.wait_for(lock, wait, [&] { return m_heard.notices.size() >= count || !m_heard.end.empty(); });
        return m_heard;
    }
    // No run reaches SIZE_MAX notices, so only the end or the timeout stops this wait.
    Heard waitForEnd(std::chrono::milliseconds wait = 5s) { return waitFor(SIZE_MAX, wait); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Heard m_heard;
};

// Follows run through watch until the follower ends, or for at most wait.
Heard follow(std::shared_ptr<JobWatch> watch, FollowedRun run, FollowTiming timing, std::chrono::milliseconds wait = 5s)
{
    // Declared before the follower and so destroyed after it: the listener is there for as long as
    // the follower is.
    Recorder recorder;
    FollowThread follower(std::move(watch), std::move(run), timing, recorder);
    follower.start();
    // If the wait runs out first, the end in the result is empty; a test can take that as a
    // follower still at work. The follower is destroyed on return.
    return recorder.waitForEnd(wait);
}

// The closing true says that the hand-over is complete, so the run may end as soon as its three
// jobs have.
FollowedRun officeRun() { return { QStringLiteral("Office"), Jobs, true }; }

// The second value is the patience with jobs that stand still. Ten minutes is far beyond the 5s
// that follow() waits, so no test using this ends by giving up.
constexpr FollowTiming Quick { 1ms, 10min };

// One script and all that must be heard from it: the notices in their order, and the end in the
// words of describeEnd.
struct Case {
    const char* name;
    std::vector<Look> script;
    std::vector<std::string> notices;
    std::string end;
};

} // namespace

TEST(FollowUp, TellsWhatThePrintServiceDidWithTheRunOnce)
{
    // The letter of a job that has ended is not read again, so it is only filler in later looks.
    // In the script "CRP", restart with "GGP", "GGC", sheet 1 was seen completed and stays printed
    // despite its G, sheet 2 was still processing and is lost as gone, and sheet 3 goes from P to
    // C. Hence "lost gone 2", then "printed 1, 3".
    const Case cases[] = {
        { "every job completes: one quiet line", { idle("PPP"), busy("CRP"), idle("CCC") }, { "printed 1-3" },
            "done: printed 1-3; lost ; waiting " },
        { "a disabled queue is told once however long it holds the jobs, and its restart once",
            { disabled("PPP"), disabled("PPP"), disabled("PPP"), busy("RPP"), idle("CCC") },
            { "stopped stopped, waiting 1-3", "resumed, waiting 1-3", "printed 1-3" },
            "done: printed 1-3; lost ; waiting " },
        { "out of paper on a stopped printer, as the error says",
            { look(PrinterState::Stopped, { "media-empty-error", "paused" }, "CPP"), idle("CCC") },
            { "stopped empty, waiting 2-3", "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
        { "a jam without a suffix is an error and holds the jobs though the printer says it is processing",
            { look(PrinterState::Processing, { "media-jam" }, "RPP"), idle("CCC") },
            { "stopped jam, waiting 1-3", "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
        { "a backend that cannot reach the printer reports offline-report",
            { look(PrinterState::Processing, { "offline-report" }, "RPP"), idle("CCC") },
            { "stopped offline, waiting 1-3", "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
        { "paper running low is a warning, not a stop",
            { look(PrinterState::Processing, { "media-empty-warning", "media-low-report" }, "RPP"), idle("CCC") },
            { "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
        { "a stopped printer's report still says why it stopped",
            { look(PrinterState::Stopped, { "media-empty-report" }, "PPP"), idle("CCC") },
            { "stopped empty, waiting 1-3", "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
        { "of several reasons the jam is the one to clear first",
            { look(
                  PrinterState::Stopped, { "paused", "offline-report", "media-empty-error", "media-jam-error" }, "PPP"),
                idle("CCC") },
            { "stopped jam, waiting 1-3", "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
        { "a job stopped on a printer that says nothing is a stopped printer",
            { busy("SPP"), busy("SPP"), idle("CCC") }, { "stopped stopped, waiting 1-3", "printed 1-3" },
            "done: printed 1-3; lost ; waiting " },
        { "a new reason while stopped is told again, without a restart between",
            { disabled("PPP"), look(PrinterState::Stopped, { "paused", "media-empty-error" }, "PPP"), idle("CCC") },
            { "stopped stopped, waiting 1-3", "stopped empty, waiting 1-3", "printed 1-3" },
            "done: printed 1-3; lost ; waiting " },
        { "a printer that stops again after a restart is told again",
            { disabled("PPP"), busy("CRP"), disabled("CPP"), idle("CCC") },
            { "stopped stopped, waiting 1-3", "resumed, waiting 2-3", "stopped stopped, waiting 2-3", "printed 1-3" },
            "done: printed 1-3; lost ; waiting " },
        { "a stopped printer with nothing of the run left to print is no concern of the run",
            { busy("CCR"), disabled("CCC") }, { "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
        { "a job cancelled from outside while the queue is stopped names its sheet",
            { disabled("PPP"), disabled("PXP"), idle("CXC") },
            { "stopped stopped, waiting 1-3", "lost canceled 2", "printed 1, 3" },
            "done: printed 1, 3; lost 2; waiting " },
        { "aborted jobs are told as they are found", { busy("RPP"), busy("CRA"), idle("CCA") },
            { "lost aborted 3", "printed 1-2" }, "done: printed 1-2; lost 3; waiting " },
        // CUPS forgets the oldest ended jobs once its history is full, and never one still to print.
        { "jobs the service forgot while it kept running had printed", { busy("RPP"), busy("GRP"), idle("GGG") },
            { "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
        { "a restart loses the jobs not known to have printed before it",
            { busy("CRP"), afterRestart(idle("GGP")), idle("GGC") }, { "lost gone 2", "printed 1, 3" },
            "done: printed 1, 3; lost 2; waiting " },
        { "a job forgotten before a restart stays printed", { busy("RPP"), busy("GRP"), afterRestart(idle("GGG")) },
            { "lost gone 2-3", "printed 1" }, "done: printed 1; lost 2-3; waiting " },
        { "a restart is told at the next look that gets an answer",
            { busy("RPP"), silent(), afterRestart(silent()), idle("GGC") }, { "lost gone 1-2", "printed 3" },
            "done: printed 3; lost 1-2; waiting " },
        { "a deleted printer is not found, and takes its jobs' sheets with it", { busy("CRP"), deleted("CGG") },
            { "printer gone, lost 2-3", "printed 1" }, "done: printed 1; lost 2-3; waiting " },
        { "a deleted printer after a lost sheet names only the sheets not told yet", { busy("XRP"), deleted("XGG") },
            { "lost canceled 1", "printer gone, lost 2-3" }, "done: printed ; lost 1-3; waiting " },
        { "a print service that does not answer is not taken for any verdict",
            { silent(), silent(), busy("RPP"), silent(), idle("CCC") }, { "printed 1-3" },
            "done: printed 1-3; lost ; waiting " },
        { "held jobs on a working printer wait without a word", { idle("HHH"), idle("HHH"), idle("CCC") },
            { "printed 1-3" }, "done: printed 1-3; lost ; waiting " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a watch of its own, since the place in the script and the ended jobs
        // carry over from round to round. The test keeps its share to read the faults afterwards.
        auto watch = std::make_shared<ScriptedWatch>(c.script);

        const Heard heard = follow(watch, officeRun(), Quick);

        // The whole list is compared, so a notice told twice or in another order fails as much as
        // a missing one.
        EXPECT_EQ(heard.notices, c.notices);
        EXPECT_EQ(heard.end, c.end);
        // Right notices are not enough: this fails a follower that asks again about ended jobs or
        // about jobs and printers not its own.
        EXPECT_EQ(watch->faults(), "");
    }
}

// Checks the rule behind the scripts by itself. Only the answer Gone is open to reading: it
// settles as Completed when the service kept running and the printer still exists, and stays Gone
// if either fails. Every other answer passes through unchanged.
TEST(FollowUp, AJobTheServiceNoLongerKnowsIsLostOnlyWhenItMayHaveBeenLost)
{
    const struct {
        const char* name;
        JobState answered;
        bool restarted;
        bool printerExists;
        // What the follower should take the job's state to be, given the three values before it.
        JobState settled;
    } rows[] = {
        { "forgotten by a service that kept running: it had ended, and printed", JobState::Gone, false, true,
            JobState::Completed },
        { "gone in a restart: it may have been lost", JobState::Gone, true, true, JobState::Gone },
        { "gone with its printer", JobState::Gone, false, false, JobState::Gone },
        { "known after a restart: as the service says", JobState::Pending, true, true, JobState::Pending },
        { "canceled stays canceled", JobState::Canceled, false, true, JobState::Canceled },
        { "aborted stays aborted", JobState::Aborted, true, true, JobState::Aborted },
        { "completed stays completed", JobState::Completed, true, false, JobState::Completed },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(settledState(row.answered, row.restarted, row.printerExists), row.settled);
    }
}

// Followed from its first job, a run stopped early is told at once, and told whole once handed over.
TEST(FollowUp, ARunStillBeingHandedOverIsToldAsItStandsAndAgainWhole)
{
    // Only the notices are put into words here; done is checked separately where it matters.
    const auto describeAll = [](const FollowStep& step) {
        std::vector<std::string> told;
        for (const FollowNotice& notice : step.notices)
            told.push_back(describe(notice));
        return told;
    };
    const PrinterStatus stopped { true, PrinterState::Stopped, { "paused" } };
    // Keyed by job id, in the form jobStates returns. It holds all three jobs from the start, also
    // for the step whose run knows only the first.
    const std::map<int, JobState> pending { { 17, JobState::Pending }, { 9, JobState::Pending },
        { 30, JobState::Pending } };
    // The three runs differ in two ways only: how many jobs are known, and whether the last field
    // calls the hand-over complete.
    const FollowedRun first { "Office", { Jobs[0] }, false };
    const FollowedRun handing { "Office", Jobs, false };
    const FollowedRun handed { "Office", Jobs, true };

    // followUp is called directly, without a thread. An empty memory means that nothing has been
    // told yet; each later step gets the memory of the one before, and that is what keeps a notice
    // from being repeated.
    const FollowStep atOnce = followUp(first, { stopped, pending }, {});
    EXPECT_EQ(describeAll(atOnce), std::vector<std::string> { "stopped stopped, waiting 1" });
    // The waiting sheets have grown from 1 to 1-3, but the printer is stopped for the same reason,
    // so nothing is told.
    const FollowStep more = followUp(handing, { stopped, pending }, atOnce.memory);
    EXPECT_EQ(describeAll(more), std::vector<std::string> {}) << "not once for every sheet handed over";
    // Printer and jobs are as before; only the completed hand-over is new, and it brings the
    // notice once more with all the sheets.
    const FollowStep whole = followUp(handed, { stopped, pending }, more.memory);
    EXPECT_EQ(describeAll(whole), std::vector<std::string> { "stopped stopped, waiting 1-3" });
    // With the memory of that last notice, the same state is quiet again.
    EXPECT_EQ(describeAll(followUp(handed, { stopped, pending }, whole.memory)), std::vector<std::string> {});

    const PrinterStatus deleted { false, PrinterState::Idle, {} };
    // Starts from an empty memory, so the stopped printer of the steps above plays no part.
    const FollowStep goneWhileHanding = followUp(handing, { deleted, pending }, {});
    EXPECT_EQ(describeAll(goneWhileHanding), std::vector<std::string> {}) << "the hand-over says so itself";
    // A run still being handed over must not end, even with its printer gone.
    EXPECT_FALSE(goneWhileHanding.done);
    // The jobs are still answered as pending, yet all three sheets are lost: the missing printer
    // outweighs the job states. The silent step before must not have marked the loss as told, or
    // nothing would be said here.
    const FollowStep goneAfter = followUp(handed, { deleted, pending }, goneWhileHanding.memory);
    EXPECT_EQ(describeAll(goneAfter), std::vector<std::string> { "printer gone, lost 1-3" });
    EXPECT_TRUE(goneAfter.done);
}

TEST(FollowUp, AServiceThatStopsAnsweringIsToldOnceAndAgainWhenItAnswers)
{
    const std::vector<Look> script { disabled("PPP"), silent(), silent(), silent(), silent(), silent(), silent(),
        disabled("PPP"), idle("CCC") };
    // The third value is the silence that is borne before it is told. The six silent looks of the
    // script have to outlast its 3ms; the one or two silent looks in the scripts run with Quick
    // are expected to pass without a word.
    const Heard heard = follow(std::make_shared<ScriptedWatch>(script), officeRun(), { 1ms, 10min, 3ms });
    // The stop is told a second time after the silence, although the printer's state is the same
    // as before it.
    EXPECT_EQ(heard.notices,
        (std::vector<std::string> { "stopped stopped, waiting 1-3", "silent, waiting 1-3", "answers again",
            "stopped stopped, waiting 1-3", "printed 1-3" }));
    EXPECT_EQ(heard.end, "done: printed 1-3; lost ; waiting ");
}

TEST(FollowUp, GivesUpOnJobsStandingStillButNotOnAStoppedPrinter)
{
    {
        SCOPED_TRACE("a queue that never moves");
        // A script of one look repeats for ever, so nothing moves after the first round and the
        // patience of 50ms runs out.
        const Heard heard
            = follow(std::make_shared<ScriptedWatch>(std::vector { busy("CRP") }), officeRun(), { 1ms, 50ms });
        // Giving up is told only through the end: even the printed sheet 1 gets no notice of its
        // own.
        EXPECT_EQ(heard.notices, std::vector<std::string> {});
        EXPECT_EQ(heard.end, "gave up: printed 1; lost ; waiting 2-3");
    }
    {
        SCOPED_TRACE("a printer that stays stopped far past the patience");
        // The wait of 300ms is fifteen times the patience of 20ms, so a follower that counted a
        // stopped printer as standing still would have given up well within it.
        const Heard heard = follow(
            std::make_shared<ScriptedWatch>(std::vector { disabled("CPP") }), officeRun(), { 1ms, 20ms }, 300ms);
        EXPECT_EQ(heard.notices, std::vector<std::string> { "stopped stopped, waiting 2-3" });
        // An empty end shows that the follower was still following when the wait ran out.
        EXPECT_EQ(heard.end, "");
    }
}

TEST(FollowUp, ARunStillBeingHandedOverIsNotOverWhenItsFirstJobsAre)
{
    // Begins with the first sheet alone and the hand-over open. The script already has every job
    // completed, so sheets 2 and 3 count as printed once they are known and asked about.
    FollowedRun run { QStringLiteral("Office"), { Jobs[0] }, false };
    Recorder recorder;
    FollowThread follower(
        std::make_shared<ScriptedWatch>(std::vector { idle("CCC") }), std::move(run), Quick, recorder);
    follower.start();
    // The rest of the run arrives, then its end, while the first sheet has long printed.
    std::this_thread::sleep_for(50ms);
    // The jobs are added while the follower's thread is already running, each after a pause in
    // which an early end would have shown.
    follower.addJob(Jobs[1]);
    follower.addJob(Jobs[2]);
    std::this_thread::sleep_for(50ms);
    // Without this the run stays open, and waitForEnd below would time out with an empty end.
    follower.endHandOver();

    const Heard heard = recorder.waitForEnd();

    // One notice for all three sheets: "printed 1" followed by "printed 2-3" would mean that the
    // run was taken as over too soon.
    EXPECT_EQ(heard.notices, std::vector<std::string> { "printed 1-3" });
    EXPECT_EQ(heard.end, "done: printed 1-3; lost ; waiting ");
}

namespace {

// A print service that answers nothing until the test lets it, with a printer out of paper that is
// jammed from its second answer on, so that every later answer has news. If it is never let within a few
// seconds (the caller's thread is the one waiting on it), it says so instead.
class BlockingWatch final : public JobWatch {
public:
    std::optional<PrinterStatus> printerStatus(const QString&) override
    {
        // A unique_lock, because the wait below has to release the mutex; otherwise let() and
        // isAsking() could not get in while the question is held.
        std::unique_lock lock(m_mutex);
        m_asking = true;
        m_changed.notify_all();
        // A let() given before the question arrives is not lost, since the condition is already
        // true then. After 3s the fault is noted and the answer given all the same, so the asking
        // thread cannot hang.
        if (!m_changed.wait_for(lock, 3s, [this] { return m_let; }))
            m_faults += "not let to answer\n";
        m_asking = false;
        // Uses the permission up, so one let() releases one answer and the next question blocks
        // again.
        m_let = false;
        const char* const reason = m_answers++ == 0 ? "media-empty-error" : "media-jam-error";
        return PrinterStatus { true, PrinterState::Stopped, { reason } };
    }
    // Does not block, and no job ever ends, so the run cannot finish by itself while the test
    // holds the printer's answer back.
    std::optional<std::map<int, JobState>> jobStates(const std::vector<int>& jobIds) override
    {
        std::map<int, JobState> states;
        for (const int id : jobIds)
            states[id] = JobState::Pending;
        return states;
    }
    void let()
    {
        const std::lock_guard lock(m_mutex);
        m_let = true;
        m_changed.notify_all();
    }
    // Returns false if no question comes within 3s. A true result lasts until let() is called or
    // the question's own 3s run out.
    bool waitUntilAsking()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 3s, [this] { return m_asking; });
    }
    bool isAsking()
    {
        const std::lock_guard lock(m_mutex);
        return m_asking;
    }
    // The test takes this call as the sign that the follower's thread is done with the watch.
    void endWatch() override
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    bool waitUntilEnded()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 3s, [this] { return m_ended; });
    }
    std::string faults()
    {
        const std::lock_guard lock(m_mutex);
        return m_faults;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_asking = false;
    bool m_let = false;
    bool m_ended = false;
    int m_answers = 0;
    std::string m_faults;
};

} // namespace

TEST(FollowUp, TheServiceIsAskedOffTheCallersThreadAndAFollowerGoesWithoutWaitingForIt)
{
    // Shared with the follower, so the watch outlives it and can still be let and questioned after
    // the inner block.
    auto watch = std::make_shared<BlockingWatch>();
    // Stands outside the inner block because the follower's thread may still be running when the
    // follower itself is gone.
    Recorder recorder;
    {
        FollowThread follower(watch, officeRun(), Quick, recorder);
        follower.start();
        // Only this thread lets the service answer: a follower asking on it would never be let.
        watch->let();
        ASSERT_EQ(recorder.waitFor(1).notices, std::vector<std::string> { "stopped empty, waiting 1-3" });

        // The next question is in flight when the follower goes.
        ASSERT_TRUE(watch->waitUntilAsking());
    }
    // Still asking means that the destructor returned before the answer. Had it waited for the
    // thread, the question would have timed out after 3s, leaving m_asking false and a fault
    // noted.
    EXPECT_TRUE(watch->isAsking()) << "the follower waited for the question in flight";
    // Releases the question left in flight. Its answer is the jam, which would be news if anyone
    // were still told.
    watch->let();
    ASSERT_TRUE(watch->waitUntilEnded()) << "the follower's thread never ended";
    // One notice is already there, so waitFor returns at once. The check only means something
    // after waitUntilEnded, when the thread can add no more.
    EXPECT_EQ(recorder.waitFor(1).notices, std::vector<std::string> { "stopped empty, waiting 1-3" })
        << "the jam found after the follower went was told";
    EXPECT_EQ(watch->faults(), "");
}
