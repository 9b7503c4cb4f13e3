// The three sound effects, synthesised sample by sample. Every sound gets a
// short fade at both ends so it starts and stops without a click.
#include "assetgen.h"
#include "assets/sounds.h"
#include "ui/platform/audio/wav.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

Buffer silence(double seconds) { return Buffer(std::size_t(seconds * kSampleRate + 0.5), 0.0); }

// Band-limited enough for our purposes: a square softened by a few harmonics.
double softSquare(double phase)
{
    return std::sin(phase) + std::sin(3 * phase) / 3.0 + std::sin(5 * phase) / 6.0;
}

double saw(double phase)
{
    const double x = phase / (2 * kPi);
    return 2.0 * (x - std::floor(x + 0.5));
}

void fadeEnds(Buffer &b, double seconds)
{
    const std::size_t n = std::min(b.size() / 2, std::size_t(seconds * kSampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * double(i) / double(n));
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// Scale so the loudest sample sits at `peak` of full scale.
std::vector<std::int16_t> finish(Buffer b, double peak)
{
    fadeEnds(b, 0.006);
    double m = 1e-9;
    for (double v : b)
        m = std::max(m, std::abs(v));
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        out[i] = std::int16_t(std::lround(std::clamp(b[i] / m * peak, -1.0, 1.0) * 32767.0));
    return out;
}

// One pitched tone from f0 to f1 (exponential glide) with a percussive envelope.
void addTone(Buffer &b, double start, double length, double f0, double f1, double gain,
             double attack, double decay, double (*wave)(double))
{
    const std::size_t first = std::size_t(start * kSampleRate);
    const std::size_t n = std::size_t(length * kSampleRate);
    double phase = 0;
    for (std::size_t i = 0; i < n && first + i < b.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double f = f0 * std::pow(f1 / f0, t / length);
        phase += 2 * kPi * f / kSampleRate;
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        b[first + i] += gain * env * wave(phase);
    }
}

} // namespace

std::vector<std::int16_t> mampfSound()
{
    // Two quick bites, the second a little lower, with a puff of noise on each.
    Buffer b = silence(0.15);
    addTone(b, 0.000, 0.060, 1250, 620, 1.0, 0.002, 0.030, softSquare);
    addTone(b, 0.070, 0.075, 980, 470, 0.9, 0.002, 0.035, softSquare);
    Rng rng(0x6d616d70);
    for (double start : {0.0, 0.07}) {
        const std::size_t first = std::size_t(start * kSampleRate);
        for (std::size_t i = 0; i < 300 && first + i < b.size(); ++i)
            b[first + i] += 0.35 * std::exp(-double(i) / 80.0) * (rng.unit() * 2 - 1);
    }
    return finish(std::move(b), 0.45);
}

std::vector<std::int16_t> crashSound()
{
    // A buzzing saw that falls away, over a thud of decaying noise.
    Buffer b = silence(0.6);
    addTone(b, 0.0, 0.6, 420, 55, 0.8, 0.004, 0.35, saw);
    addTone(b, 0.0, 0.6, 428, 57, 0.5, 0.004, 0.30, softSquare);
    Rng rng(0x63726173);
    double low = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kSampleRate;
        low += 0.25 * ((rng.unit() * 2 - 1) - low); // darkened noise
        b[i] += 0.9 * std::exp(-t / 0.08) * low;
    }
    // A little tremolo makes the buzz rattle.
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kSampleRate;
        b[i] *= 0.8 + 0.2 * std::sin(2 * kPi * 28 * t);
    }
    return finish(std::move(b), 0.5);
}

std::vector<std::int16_t> rekordSound()
{
    // A rising arpeggio C5 E5 G5 C6, then C6 and E6 held together.
    Buffer b = silence(0.8);
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};
    for (int i = 0; i < 4; ++i)
        addTone(b, 0.1 * i, 0.14, notes[i], notes[i], 1.0, 0.004, 0.09, softSquare);
    addTone(b, 0.4, 0.4, 1046.50, 1046.50, 0.9, 0.006, 0.22, softSquare);
    addTone(b, 0.4, 0.4, 1318.51, 1318.51, 0.6, 0.006, 0.20, softSquare);
    return finish(std::move(b), 0.42);
}

bool writeWav(const QString &path, const std::vector<std::int16_t> &samples)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(samples.size() * 2));
    for (const std::int16_t s : samples) {
        const auto u = std::uint16_t(s);
        bytes.append(char(u & 0xff));
        bytes.append(char(u >> 8));
    }
    const QByteArray file = wurlo::pcmWavFile({.channels = 1, .sampleRate = kSampleRate, .bitsPerSample = 16, .samples = bytes});
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(file) == file.size();
}

} // namespace gen
