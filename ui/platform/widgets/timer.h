#pragma once
// The game's tick timer: an enabled flag plus an interval in milliseconds,
// every change through one place. An interval of 0, the one it starts with,
// never fires (a bare QTimer would spin as fast as it can).

#include <QTimer>
#include <cstdint>
#include <functional>

namespace wurlo {

class Timer {
public:
    Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    uint32_t Interval() const { return interval_; }
    void setInterval(uint32_t ms);
    // True while the underlying timer is really armed.
    bool isArmed() const { return timer_.isActive(); }

    std::function<void()> OnTimer;

private:
    void apply();

    QTimer timer_;
    bool enabled_ = false;
    uint32_t interval_ = 0;
};

}  // namespace wurlo
