// How regularly the game's tick timer fires: 200 ticks at the fastest speed,
// 50 ms, on a real Qt event loop. Reported as counters: the mean deviation of
// the gaps from 50 ms (drift), the mean and the 99th percentile of the
// absolute deviation (jitter), the worst gap and the number of gaps more
// than 10 ms off. The time column is the mean gap.
//
// BM_SleepReference does the same with a bare thread sleeping to absolute
// deadlines, no Qt at all: on a busy or throttled machine both see the same
// stalls, and those are the machine's, not the timer's.

#include "ui/platform/widgets/timer.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicks = 200;
constexpr double kIntervalMs = 50.0;

void report(benchmark::State &state, const std::vector<Clock::time_point> &stamps)
{
    std::vector<double> deviation;
    double sum = 0, sumAbs = 0;
    int stalls = 0;
    for (size_t i = 1; i < stamps.size(); ++i) {
        const double d = std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count() - kIntervalMs;
        sum += d;
        sumAbs += std::abs(d);
        stalls += std::abs(d) > 10;
        deviation.push_back(std::abs(d));
    }
    std::sort(deviation.begin(), deviation.end());
    const double p99 = deviation[size_t(std::ceil(0.99 * double(deviation.size()))) - 1];

    state.SetIterationTime(std::chrono::duration<double>(stamps.back() - stamps.front()).count() / kTicks);
    state.counters["mean_dev_ms"] = sum / kTicks;
    state.counters["mean_abs_dev_ms"] = sumAbs / kTicks;
    state.counters["p99_abs_dev_ms"] = p99;
    state.counters["max_abs_dev_ms"] = deviation.back();
    state.counters["stalls_10ms"] = stalls;
}

void BM_TimerRegularity(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<Clock::time_point> stamps;
        stamps.reserve(kTicks + 1);
        QEventLoop loop;
        wurlo::Timer timer;
        timer.OnTimer = [&] {
            stamps.push_back(Clock::now());
            if (int(stamps.size()) == kTicks + 1) {
                timer.setEnabled(false);
                loop.quit();
            }
        };
        timer.setInterval(uint32_t(kIntervalMs));
        timer.setEnabled(true);
        loop.exec();
        report(state, stamps);
    }
}
BENCHMARK(BM_TimerRegularity)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SleepReference(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<Clock::time_point> stamps;
        stamps.reserve(kTicks + 1);
        auto deadline = Clock::now();
        for (int i = 0; i <= kTicks; ++i) {
            deadline += std::chrono::milliseconds(int(kIntervalMs));
            std::this_thread::sleep_until(deadline);
            stamps.push_back(Clock::now());
        }
        report(state, stamps);
    }
}
BENCHMARK(BM_SleepReference)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // The game runs its timer in a GUI application; no screen is needed here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
