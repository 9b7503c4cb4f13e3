// How regularly the game's tick timer fires: 200 ticks at the fastest speed,
// 50 ms, on a real Qt event loop. Reported as counters: the mean deviation of
// the gaps from 50 ms (drift), the mean and the 99th percentile of the
// absolute deviation (jitter). The time column is the mean gap.

#include "ui/platform/timer.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kTicks = 200;
constexpr double kIntervalMs = 50.0;

void BM_TimerRegularity(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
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

        std::vector<double> gaps, deviation;
        for (size_t i = 1; i < stamps.size(); ++i)
            gaps.push_back(std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count());
        double sum = 0, sumAbs = 0;
        for (double g : gaps) {
            sum += g - kIntervalMs;
            sumAbs += std::abs(g - kIntervalMs);
            deviation.push_back(std::abs(g - kIntervalMs));
        }
        std::sort(deviation.begin(), deviation.end());
        const auto p99 = deviation[size_t(std::ceil(0.99 * double(deviation.size()))) - 1];

        state.SetIterationTime(std::chrono::duration<double>(stamps.back() - stamps.front()).count() / kTicks);
        state.counters["mean_dev_ms"] = sum / kTicks;
        state.counters["mean_abs_dev_ms"] = sumAbs / kTicks;
        state.counters["p99_abs_dev_ms"] = p99;
        state.counters["max_abs_dev_ms"] = deviation.back();
    }
}
BENCHMARK(BM_TimerRegularity)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
