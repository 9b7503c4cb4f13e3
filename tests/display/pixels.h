#pragma once
// Pictures of pixel regions as text, so that a test can state what it
// expects the way one would draw it on squared paper, and a failure shows
// both pictures side by side.

#include <QImage>
#include <QRect>
#include <initializer_list>
#include <string>

namespace wurlo::test {

// One character per pixel, rows separated by newlines: 'X' for `ink`,
// '.' for `paper`, '?' for any other colour.
inline std::string pictureOf(const QImage &image, const QRect &area, QRgb ink, QRgb paper)
{
    std::string s;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            s += p == ink ? 'X' : p == paper ? '.' : '?';
        }
        s += '\n';
    }
    return s;
}

inline std::string picture(std::initializer_list<const char *> rows)
{
    std::string s;
    for (const char *r : rows) {
        s += r;
        s += '\n';
    }
    return s;
}

// Pixels of `image` whose colour is neither `a` nor `b`.
inline int strayPixels(const QImage &image, QRgb a, QRgb b)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != a && image.pixel(x, y) != b)
                ++n;
    return n;
}

// Whether the two images agree on every pixel of `area`.
inline bool sameIn(const QImage &a, const QImage &b, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

}  // namespace wurlo::test
