// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace quorvel {

// One click, one run. While a run is in progress the window neither replays nor queues what the
// teacher does: clicks, keys and wheel turns aimed at the window are dropped, whether they reach the
// event loop during the run (it lets the progress window live) or only after it. So is the second
// click of a double-click on the button that started the run. Events carry the time they happened,
// so an event is dropped when it happened before the run ended, or within the double-click interval of
// the click that started it.
class RunGate final : public QObject {
public:
    // Watches the input of window and everything inside it (other windows, such as the progress
    // window, are left alone).
    explicit RunGate(QWidget* window);

    bool isRunning() const { return m_running; }

    // Marks a run from the input event being handled now until finish().
    void start();
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isAimedAtWindow(QObject* watched) const;

    QWidget* m_window;
    bool m_running = false;
    // Timestamps in the input events' own clock, in milliseconds.
    quint64 m_lastInput = 0;
    quint64 m_runStartedAt = 0;
    quint64 m_dropUntil = 0;
    bool m_dropping = false;
    QElapsedTimer m_runTime;
};

} // namespace quorvel
