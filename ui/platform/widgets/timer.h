#pragma once
// The game's tick timer: an enabled flag plus an interval in milliseconds,
// every change through one place. An interval of 0 never fires (a bare
// QTimer would spin as fast as it can).

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace wurlo {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);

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
    uint32_t interval_ = 125;
};

}  // namespace wurlo
