/*
 * Keeps a QTimer in step with a flag and an interval: a setter that changes its value calls
 * apply(), which restarts or stops the timer.
 */
#include "ui/platform/widgets/timer.h"

#include <algorithm>
#include <climits>

namespace wurlo {

Timer::Timer(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (enabled_ && OnTimer)
            OnTimer();
    });
}

void Timer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    apply();
}

void Timer::setInterval(uint32_t ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    apply();
}

void Timer::apply()
{
    // Starting a running timer begins its wait anew. QTimer takes an int, hence the cap.
    if (enabled_ && interval_ > 0)
        timer_.start(int(std::min<uint32_t>(interval_, INT_MAX)));
    else
        timer_.stop();
}

}  // namespace wurlo
