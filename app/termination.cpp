// SPDX-License-Identifier: GPL-3.0-or-later
#include "termination.h"

#include "form1.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

namespace {
    constexpr int Watched[] = { SIGTERM, SIGINT };

    // The write end of the watch's pipe, for the handler; -1 while there is no watch.
    volatile std::sig_atomic_t writeEnd = -1;

    extern "C" void writeSignalNumber(int signal)
    {
        // write() is one of the few calls allowed here. A full pipe drops the byte: thousands of signals
        // are then waiting to be read, and the first of them already stops the run and ends the loop.
        const int savedErrno = errno;
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
        errno = savedErrno;
    }
}

TerminationWatch::TerminationWatch(std::function<void(int signal)> onSignal, QObject* parent)
    : QObject(parent)
    , m_onSignal(std::move(onSignal))
{
    // Without the pipe the signals keep their default action, which at least ends the program.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatch::readSignals);
    writeEnd = m_pipe[1];
    struct sigaction action = {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    // The interrupted system calls of other threads (the print service's, the disk's) go on.
    action.sa_flags = SA_RESTART;
    for (const int signal : Watched)
        ::sigaction(signal, &action, nullptr);
}

TerminationWatch::~TerminationWatch()
{
    if (m_pipe[0] < 0)
        return;
    for (const int signal : Watched)
        std::signal(signal, SIG_DFL);
    writeEnd = -1;
    m_notifier->setEnabled(false);
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationWatch::readSignals()
{
    unsigned char number = 0;
    while (::read(m_pipe[0], &number, 1) == 1)
        m_onSignal(number);
}

std::unique_ptr<TerminationWatch> quitOnTermination(TForm1& window)
{
    return std::make_unique<TerminationWatch>([&window](int signal) {
        window.stopRun();
        // Every event loop ends, a dialog's too, and any opened later ends at once; a run in progress
        // is further down the stack and winds up, with its file complete, before main's loop returns.
        QCoreApplication::exit(128 + signal);
    });
}

} // namespace quorvel
