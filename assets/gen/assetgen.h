// Shared helpers for the asset generator: colours, a small deterministic
// random source and the entry points of each picture and sound.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

namespace gen {

// xorshift32: the same seed always gives the same picture.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Uniform in [0, 1).
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }

private:
    std::uint32_t s_;
};

QColor mix(const QColor &a, const QColor &b, double t);
QColor shade(const QColor &c, double factor); // < 1 darker, > 1 lighter
double clamp01(double v);

// Pictures. `scale` draws the same picture at a whole multiple of its size
// for high-dpi screens (the image's devicePixelRatio); 1 is the picture the
// game has always shown.
QImage faceplate(int scale = 1);
QImage logo(bool startled, int scale = 1);
QImage checkMark(int scale = 1);
// The program icon, `size` pixels square: 32 is the window icon, the other
// sizes are drawn from the same layout for the desktop's icon theme.
QImage icon(int size = 32);
// The Windows installer's header strip and welcome panel.
QImage installerHeader();
QImage installerSide();
// Writes square pictures of at most 256 px into one Windows icon file, in
// the order given.
bool writeIco(const QString &path, const std::vector<QImage> &images);

// Sounds: 16-bit mono PCM at this rate.
constexpr int kSampleRate = 22050;
std::vector<std::int16_t> mampfSound();
std::vector<std::int16_t> crashSound();
std::vector<std::int16_t> rekordSound();
bool writeWav(const QString &path, const std::vector<std::int16_t> &samples);

} // namespace gen
