// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace quorvel {

class TForm1;

// SIGTERM and SIGINT (a logout, a shutdown, Ctrl+C in a terminal) handled in the main thread: the handler
// itself only writes the signal's number into a pipe, which a socket notifier reads between events. One
// watch at a time; destroying it gives the signals back their default action.
class TerminationWatch final : public QObject {
public:
    // onSignal is called in the main thread with the signal's number, once per signal (but for those past the
    // thousands a full pipe holds).
    explicit TerminationWatch(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TerminationWatch() override;
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    int m_pipe[2] = { -1, -1 };
    QSocketNotifier* m_notifier = nullptr; // a child
};

// The program's answer to those signals: the run in progress stops as on 中止 (what it saved is complete,
// nothing partial is left), and the program then leaves its event loop with 128 + the signal's number,
// the exit code of a process ended by that signal. With no run going it leaves at once. Dialogs open at
// that moment, the run's message among them, close unanswered: nobody is left to read them.
// The watch is in force while it lives.
std::unique_ptr<TerminationWatch> quitOnTermination(TForm1& window);

} // namespace quorvel
