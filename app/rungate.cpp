// SPDX-License-Identifier: GPL-3.0-or-later
#include "rungate.h"

#include <QApplication>
#include <QInputEvent>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>

namespace quorvel {

namespace {
    // Keeps mouse, key and wheel input from a window while a run is going, and afterwards drops
    // what was queued up before the run ended. The filter sits on the whole application, so it
    // sees every widget's events and picks out the window's own. start() takes the time of the
    // last input let through as the run's beginning, and finish() derives the cut-off from it.
    bool isUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
}

RunGate::RunGate(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

void RunGate::start()
{
    m_running = true;
    m_runStartedAt = m_lastInput;
    m_runTime.start();
}

void RunGate::finish()
{
    m_running = false;
    // The run's length in the events' clock: whatever happened up to now, counted from the click that
    // started it, is older than the end of the run.
    const quint64 ended = m_runStartedAt + static_cast<quint64>(m_runTime.elapsed());
    const auto doubleClick = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // A click at 10000 and a run of 200 ms end at 10200; with a double-click interval of 400 the
    // cut-off is 10400, so the second click is dropped too.
    m_dropUntil = std::max(ended, m_runStartedAt + doubleClick);
    m_dropping = true;
}

bool RunGate::isAimedAtWindow(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // isAncestorOf stays within one window, so dialogs opened over this one keep their input, the
    // progress window's cancel button included.
    return widget && (widget == m_window || m_window->isAncestorOf(widget));
}

bool RunGate::eventFilter(QObject* watched, QEvent* event)
{
    if (!isUserInput(event->type()) || !isAimedAtWindow(watched))
        return false;
    const quint64 time = static_cast<QInputEvent*>(event)->timestamp();
    if (m_running)
        return true;
    // A time of 0 tells nothing about the event's age, so such input passes once the run is over.
    if (m_dropping && time != 0 && time <= m_dropUntil)
        return true;
    // The first input let through ends the dropping and becomes the possible start of the next
    // run.
    m_dropping = false;
    m_lastInput = time;
    return false;
}

} // namespace quorvel
