// SPDX-License-Identifier: GPL-3.0-or-later
#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace quorvel {

namespace {
    // Runs a callback one turn of the event loop after a window's first paint event. The watch
    // filters the window's events, takes itself off at the first Paint and queues a zero-delay
    // timer, which either runs the callback and deletes the watch or, for the probe, prints the
    // clock and ends the application.
    class FirstPaintWatch final : public QObject {
    public:
        FirstPaintWatch(QWidget* window, std::function<void()> then)
            : QObject(window)
            , m_then(std::move(then))
        {
            window->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            // Off before the timer is queued, so that a second paint cannot queue then again.
            watched->removeEventFilter(this);
            // The paint itself is still to come: act once it is done.
            QTimer::singleShot(0, this, [this] {
                if (qEnvironmentVariableIsSet("QUORVEL_FIRST_PAINT_PROBE")) {
                    timespec now {};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                    return;
                }
                m_then();
                deleteLater();
            });
            return false;
        }

    private:
        std::function<void()> m_then;
    };
}

// The watch belongs to window: if window is destroyed before the timer fires, then is not run.
void afterFirstPaint(QWidget* window, std::function<void()> then) { new FirstPaintWatch(window, std::move(then)); }

} // namespace quorvel
